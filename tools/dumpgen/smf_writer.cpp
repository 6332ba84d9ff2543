/*
 * Turns events into the bytes of a Standard MIDI File by appending to byte vectors. BuildSmf
 * writes the header chunk, then runs each track through its own TrackBuilder and wraps the result
 * in a chunk, whose length is known only once the track is complete. TrackBuilder remembers the
 * last channel status to decide whether the next one may be left out. The event functions at the
 * end return bytes without a delta time, which the caller supplies when adding them.
 */
#include "tools/dumpgen/smf_writer.h"

#include <cassert>

namespace dumpgen {

void AppendVarLen(Bytes& out, std::uint32_t value) {
  assert(value <= kVarLenMax);
  std::uint8_t groups[4];
  int count = 0;
  // Collects the groups lowest first; they are then written in reverse. 300 gives 2C, then 02, and
  // is written as 82 2C. The body runs once even for 0, which needs one byte, and the count limit
  // keeps the loop inside groups when assert is compiled out.
  do {
    groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0 && count < 4);
  while (count > 1) out.push_back(groups[--count] | 0x80);
  out.push_back(groups[0]);
}

Bytes VarLen(std::uint32_t value) {
  Bytes out;
  AppendVarLen(out, value);
  return out;
}

void AppendBigEndian16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

void AppendBigEndian32(Bytes& out, std::uint32_t value) {
  AppendBigEndian16(out, static_cast<std::uint16_t>(value >> 16));
  AppendBigEndian16(out, static_cast<std::uint16_t>(value));
}

// The length counts the data alone, without the 8 bytes of tag and length. The data must not be a
// view into out, because growing out can move its bytes.
void AppendChunk(Bytes& out, std::string_view tag, std::span<const std::uint8_t> data) {
  assert(tag.size() == 4);
  assert(data.size() <= 0xFFFFFFFFu);
  out.insert(out.end(), tag.begin(), tag.end());
  AppendBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
}

void AppendHeaderChunk(Bytes& out, std::uint16_t format, std::uint16_t trackCount,
                       std::uint16_t division) {
  Bytes fields;
  AppendBigEndian16(fields, format);
  AppendBigEndian16(fields, trackCount);
  AppendBigEndian16(fields, division);
  AppendChunk(out, "MThd", fields);
}

Bytes BuildSmf(const SmfSpec& spec) {
  Bytes out;
  AppendHeaderChunk(out, spec.format,
                    spec.trackCount.value_or(static_cast<std::uint16_t>(spec.tracks.size())),
                    spec.division);
  for (const Track& track : spec.tracks) {
    TrackBuilder builder(spec.runningStatus);
    for (const Event& event : track.events) builder.Add(event.delta, event.bytes);
    if (track.endOfTrack) builder.AddEndOfTrack(track.endDelta);
    AppendChunk(out, "MTrk", builder.data());
  }
  return out;
}

void TrackBuilder::Add(std::uint32_t delta, std::span<const std::uint8_t> event) {
  AppendVarLen(data_, delta);
  if (event.empty() || (event[0] & 0x80) == 0) {
    data_.insert(data_.end(), event.begin(), event.end());
    return;
  }
  const std::uint8_t status = event[0];
  // 0 equals no status byte, so the next channel message is written with its status.
  if (status >= 0xF0) {
    lastStatus_ = 0;
    data_.insert(data_.end(), event.begin(), event.end());
    return;
  }
  // Compared before lastStatus_ is updated. With running status, 90 3C 64 followed by 90 3C 00 at
  // delta 96 adds only 60 3C 00 for the second event.
  const bool omit = runningStatus_ && status == lastStatus_;
  lastStatus_ = status;
  data_.insert(data_.end(), event.begin() + (omit ? 1 : 0), event.end());
}

// Follows the same running status rule as Add and shares lastStatus_ with it, so calls to the two
// can be mixed within a track.
void TrackBuilder::AddChannel(std::uint32_t delta, std::uint8_t status, std::uint8_t data1,
                              std::uint8_t data2) {
  assert(status >= 0x80 && status < 0xF0);
  AppendVarLen(data_, delta);
  if (!(runningStatus_ && status == lastStatus_)) data_.push_back(status);
  lastStatus_ = status;
  data_.push_back(data1);
  const std::uint8_t kind = status & 0xF0;
  if (kind != 0xC0 && kind != 0xD0) data_.push_back(data2);
}

void TrackBuilder::AddEndOfTrack(std::uint32_t delta) {
  static constexpr std::uint8_t kEndOfTrack[] = {0xFF, 0x2F, 0x00};
  Add(delta, kEndOfTrack);
}

Bytes TrackBuilder::Take() {
  Bytes out = std::move(data_);
  // A moved-from vector has no guaranteed content, so it is cleared explicitly; resetting the
  // status makes the next track's first channel message carry its own.
  data_.clear();
  lastStatus_ = 0;
  return out;
}

Bytes MetaEvent(std::uint8_t type, std::span<const std::uint8_t> data) {
  Bytes out = {0xFF, type};
  AppendVarLen(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Bytes TextMetaEvent(std::uint8_t type, std::string_view text) {
  const Bytes bytes(text.begin(), text.end());
  return MetaEvent(type, bytes);
}

Bytes TrackNameEvent(std::string_view name) { return TextMetaEvent(0x03, name); }

// Keeps the low 24 bits: 500000 is 0x07A120 and is written as 07 A1 20.
Bytes TempoEvent(std::uint32_t microsecondsPerQuarter) {
  const std::uint8_t data[] = {static_cast<std::uint8_t>(microsecondsPerQuarter >> 16),
                               static_cast<std::uint8_t>(microsecondsPerQuarter >> 8),
                               static_cast<std::uint8_t>(microsecondsPerQuarter)};
  return MetaEvent(0x51, data);
}

Bytes TimeSignatureEvent(std::uint8_t numerator, std::uint8_t denominatorPower,
                         std::uint8_t clocksPerClick, std::uint8_t thirtySecondsPerQuarter) {
  const std::uint8_t data[] = {numerator, denominatorPower, clocksPerClick,
                               thirtySecondsPerQuarter};
  return MetaEvent(0x58, data);
}

Bytes SysExEvent(std::span<const std::uint8_t> body) {
  Bytes out = {0xF0};
  AppendVarLen(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace dumpgen
