/*
 * Gives each fuzz input a fresh starting state, turns raw bytes into table blocks and back, and
 * judges MIDI bytes with a parser of its own. StartInput and FinishInput frame an input and share
 * one static context, whose block table has to be empty again when FinishInput counts it.
 * ParseMidiFile checks the header, walks the chunks and hands each track's data to ParseTrack; the
 * first problem ends the walk and is kept as text, next to what was parsed before it.
 */
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

namespace {
ConversionContext& InputContext() {
  static ConversionContext context;
  return context;
}
}  // namespace

ConversionContext& StartInput() {
  ConversionContext& context = InputContext();
  context.StartRun();
  context.preferences = Preferences{};
  return context;
}

void FinishInput(const char* target) {
  // Whatever owns a block, such as an OwnedBlock, must have gone out of scope before this count,
  // or its block is reported as a leak.
  const std::int32_t inUse = BlockSlotsInUse(InputContext().blocks);
  if (inUse != 0) Fail(target, std::to_string(inUse) + " blocks still in use after the input");
}

void Fail(const char* target, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", target, what.c_str());
  std::abort();
}

BlockHandle BlockWith(BlockTable& blocks, std::span<const std::uint8_t> bytes) {
  BlockHandle block = BlockAlloc(blocks, static_cast<std::int32_t>(bytes.size()));
  // An empty span may carry a null data pointer, which memcpy does not accept even for zero bytes.
  if (block != nullptr && !bytes.empty()) std::memcpy(*block, bytes.data(), bytes.size());
  return block;
}

Bytes BytesOf(const BlockTable& blocks, BlockHandle block) {
  const std::int32_t size = BlockSize(blocks, block);
  // Leaving here for sizes of zero and below means the handle is dereferenced only when there are
  // bytes to copy.
  if (size <= 0) return {};
  return Bytes(*block, *block + size);
}

namespace {

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// A variable-length number of at most four bytes; false when it does not end in time.
bool ReadNumber(std::span<const std::uint8_t> data, std::size_t& at, std::uint32_t& value) {
  // Each byte adds seven bits, the high ones first: 81 00 gives (1 << 7) | 0 = 128. Four bytes
  // reach 0x0FFFFFFF at most, and `at` stays behind the bytes read even on failure.
  value = 0;
  for (int n = 0; n < 4 && at < data.size(); ++n) {
    const std::uint8_t byte = data[at++];
    value = (value << 7) | (byte & 0x7F);
    if ((byte & 0x80) == 0) return true;
  }
  return false;
}

// The data bytes that follow a channel status byte.
int ChannelDataBytes(std::uint8_t status) {
  const std::uint8_t kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

std::string Hex(const Bytes& bytes) {
  std::string text;
  char digits[4];
  for (std::uint8_t byte : bytes) {
    std::snprintf(digits, sizeof digits, text.empty() ? "%02X" : " %02X", byte);
    text += digits;
  }
  return text;
}

// An empty result means success. Events are stored only when whole, so after a failure `events`
// still holds those that came before it.
std::string ParseTrack(std::span<const std::uint8_t> data, std::vector<TrackEvent>& events,
                       std::string& eightBitData) {
  std::size_t at = 0;
  std::uint8_t running = 0;
  while (at < data.size()) {
    TrackEvent event;
    if (!ReadNumber(data, at, event.delta)) return "a delta time runs past the track's end";
    if (at >= data.size()) return "the track ends after a delta time";
    std::uint8_t status = data[at];
    if (status & 0x80) {
      // Only a real status byte is consumed. Under running status the byte here is data and stays
      // for the reads below: 3C 40 after a 90 message is stored as 90 3C 40.
      ++at;
    } else if (running != 0) {
      status = running;
    } else {
      return "an event without a status byte";
    }
    event.bytes.push_back(status);
    if (status < 0xF0) {
      running = status;
      const int n = ChannelDataBytes(status);
      if (data.size() - at < static_cast<std::size_t>(n)) return "a channel message is cut off";
      for (int k = 0; k < n; ++k) event.bytes.push_back(data[at++]);
      const bool sevenBit = event.bytes[1] < 0x80 && (n == 1 || event.bytes[2] < 0x80);
      if (!sevenBit && eightBitData.empty()) eightBitData = Hex(event.bytes);
    } else if (status == 0xF0 || status == 0xF7 || status == 0xFF) {
      running = 0;
      if (status == 0xFF) {
        if (at >= data.size()) return "a meta event is cut off";
        event.bytes.push_back(data[at++]);
      }
      const std::size_t lengthAt = at;
      std::uint32_t length = 0;
      if (!ReadNumber(data, at, length)) return "an event length runs past the track's end";
      if (data.size() - at < length) return "an event runs past the track's end";
      // The copy starts at the length's own bytes, so events with equal data but differently coded
      // lengths compare as different.
      for (std::size_t k = lengthAt; k < at + length; ++k) event.bytes.push_back(data[k]);
      // Testing for a length above zero first keeps `length - 1` from wrapping round.
      if (status == 0xF0 && length > 0 && eightBitData.empty()) {
        const auto body = data.subspan(at, length - 1);  // the F7 at the end aside
        const bool sevenBit =
            std::all_of(body.begin(), body.end(), [](auto b) { return b < 0x80; });
        if (!sevenBit) eightBitData = Hex(event.bytes);
      }
      at += length;
    } else {
      return "status byte " + std::to_string(status) + " inside a track";
    }
    events.push_back(std::move(event));
    const Bytes& last = events.back().bytes;
    const bool endOfTrack = last.size() == 3 && last[0] == 0xFF && last[1] == 0x2F && last[2] == 0;
    // Fails in both directions: an end marker with bytes behind it, and data that runs out on some
    // other event.
    if (endOfTrack != (at == data.size())) {
      return endOfTrack ? "events after the end-of-track event"
                        : "no end-of-track event at the end";
    }
  }
  return events.empty() ? "a track without events" : "";
}

}  // namespace

ParsedFile ParseMidiFile(std::span<const std::uint8_t> bytes) {
  ParsedFile file;
  if (bytes.size() < 14 || std::memcmp(bytes.data(), "MThd\0\0\0\x06", 8) != 0) {
    file.problem = "no 6-byte header chunk at the start";
    return file;
  }
  file.format = static_cast<std::uint16_t>((bytes[8] << 8) | bytes[9]);
  file.trackCount = static_cast<std::uint16_t>((bytes[10] << 8) | bytes[11]);
  file.division = static_cast<std::uint16_t>((bytes[12] << 8) | bytes[13]);
  std::size_t at = 14;
  while (at < bytes.size()) {
    if (bytes.size() - at < 8) {
      file.problem = "a chunk header is cut off";
      return file;
    }
    const std::uint32_t length = BigEndian32(bytes.data() + at + 4);
    if (std::memcmp(bytes.data() + at, "MTrk", 4) != 0) {
      file.problem = "a chunk that is not a track";
      return file;
    }
    // Comparing with the bytes left, not adding the length to `at`, cannot overflow; the eight
    // header bytes were checked above.
    if (bytes.size() - at - 8 < length) {
      file.problem = "a track chunk runs past the end of the file";
      return file;
    }
    file.tracks.emplace_back();
    const std::string problem =
        ParseTrack(bytes.subspan(at + 8, length), file.tracks.back(), file.eightBitData);
    if (!problem.empty()) {
      file.problem = "track " + std::to_string(file.tracks.size() - 1) + ": " + problem;
      return file;
    }
    at += 8 + length;
  }
  if (file.tracks.size() != file.trackCount) file.problem = "the header's track count is wrong";
  return file;
}

}  // namespace fuzz
