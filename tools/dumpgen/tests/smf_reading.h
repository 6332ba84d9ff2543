// A small, strict reader of Standard MIDI Files for the generator's tests, written apart from
// the project's own reader so that each checks the other. It refuses any fault it meets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace dumpgen_testing {

using Bytes = std::vector<std::uint8_t>;

struct ReadEvent {
  std::uint32_t tick = 0;  // absolute
  std::uint32_t delta = 0;
  bool statusLeftOut = false;  // running status
  Bytes bytes;                 // status byte always present; F0/FF with their length bytes
};

struct ReadTrack {
  std::vector<ReadEvent> events;  // the end-of-track event included
};

struct ReadFile {
  unsigned format = 0;
  // The number the header states, kept as read; tracks holds the chunks really found, so a caller
  // can compare the two.
  unsigned trackCount = 0;
  unsigned division = 0;
  std::vector<ReadTrack> tracks;
};

// Highest byte first: 01 E0 gives 1 * 256 + 224 = 480. A read past the end of b throws
// std::out_of_range from at().
inline unsigned Big(const Bytes& b, std::size_t at, int bytes) {
  unsigned v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | b.at(at + static_cast<std::size_t>(i));
  return v;
}

// Leaves i on the byte after the number, which is how callers learn its size. Each byte adds seven
// bits and a clear top bit ends it: 81 48 gives 1 * 128 + 72 = 200.
inline std::uint32_t ReadVarLen(const Bytes& d, std::size_t& i, std::size_t end) {
  std::uint32_t v = 0;
  for (int n = 0; n < 4; ++n) {
    if (i >= end) throw std::runtime_error("variable-length number runs past the track");
    const std::uint8_t c = d[i++];
    v = v << 7 | (c & 0x7F);
    if ((c & 0x80) == 0) return v;
  }
  throw std::runtime_error("variable-length number of more than four bytes");
}

// Parses the whole file; throws std::runtime_error with the reason on any fault.
inline ReadFile ParseSmf(const Bytes& file) {
  ReadFile out;
  // The size test comes first so that the Big calls here and for the three fields below stay
  // inside the file.
  if (file.size() < 14 || Big(file, 0, 4) != 0x4D546864 || Big(file, 4, 4) != 6) {
    throw std::runtime_error("no 6-byte MThd chunk at the start");
  }
  out.format = Big(file, 8, 2);
  out.trackCount = Big(file, 10, 2);
  out.division = Big(file, 12, 2);
  std::size_t p = 14;
  while (p < file.size()) {
    if (p + 8 > file.size()) throw std::runtime_error("chunk header cut off");
    const unsigned tag = Big(file, p, 4);
    const std::size_t end = p + 8 + Big(file, p + 4, 4);
    if (end > file.size()) throw std::runtime_error("chunk runs past the file");
    if (tag != 0x4D54726B) throw std::runtime_error("a chunk that is not MTrk");
    ReadTrack track;
    std::size_t i = p + 8;
    // Zero means that no running status is in force; a real status byte has its top bit set and
    // cannot be zero.
    std::uint8_t running = 0;
    std::uint32_t tick = 0;
    bool ended = false;
    while (i < end) {
      if (ended) throw std::runtime_error("events after the end-of-track event");
      ReadEvent e;
      e.delta = ReadVarLen(file, i, end);
      tick += e.delta;
      e.tick = tick;
      if (i >= end) throw std::runtime_error("event cut off");
      std::uint8_t status = file[i];
      if (status & 0x80) {
        ++i;
      } else {
        if (running == 0) throw std::runtime_error("data byte without running status");
        // i stays where it is, since the byte just looked at is the event's first data byte.
        status = running;
        e.statusLeftOut = true;
      }
      e.bytes.push_back(status);
      std::size_t length = 0;
      if (status == 0xFF || status == 0xF0 || status == 0xF7) {
        // The length is read to measure the event, then i goes back so that the copy below
        // includes the type and length bytes. For FF 51 03 07 A1 20, two bytes plus l = 3 give
        // length 5.
        const std::size_t start = i;
        if (status == 0xFF) ++i;
        const std::uint32_t l = ReadVarLen(file, i, end);
        length = (i - start) + l;
        i = start;
        running = 0;
      } else if (status >= 0xF0) {
        throw std::runtime_error("system common or real-time status in a track");
      } else {
        // Statuses C0 to DF, program change and channel pressure, carry one data byte; the other
        // channel messages carry two.
        length = ((status & 0xE0) == 0xC0) ? 1 : 2;
        running = status;
      }
      if (i + length > end) throw std::runtime_error("event runs past the track");
      e.bytes.insert(e.bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(i),
                     file.begin() + static_cast<std::ptrdiff_t>(i + length));
      for (std::size_t k = 1; status < 0xF0 && k < e.bytes.size(); ++k) {
        if (e.bytes[k] & 0x80) throw std::runtime_error("channel data byte above 7F");
      }
      i += length;
      ended = e.bytes.size() == 3 && e.bytes[0] == 0xFF && e.bytes[1] == 0x2F && e.bytes[2] == 0;
      track.events.push_back(std::move(e));
    }
    // An empty track ends here too, as the loop never runs for it.
    if (!ended) throw std::runtime_error("track without end-of-track event at its end");
    out.tracks.push_back(std::move(track));
    p = end;
  }
  return out;
}

// The body (after F0 and its length) of a System Exclusive event.
inline Bytes SysExBody(const ReadEvent& e) {
  // Starts behind F0; ReadVarLen then moves i past the length. A closing F7 stays in the result.
  std::size_t i = 1;
  ReadVarLen(e.bytes, i, e.bytes.size());
  return Bytes(e.bytes.begin() + static_cast<std::ptrdiff_t>(i), e.bytes.end());
}

}  // namespace dumpgen_testing
