// Writes Standard MIDI Files byte for byte, for test fixtures and benchmark inputs.
//
// Two ways to make a track:
//   - a `Track`: a list of (delta time, event bytes), turned into a file by `BuildSmf`;
//   - a `TrackBuilder`: appends events straight into the track's bytes (for large files).
// Both write what they are given: events are not checked beyond their status byte, so a
// caller can build broken files on purpose (a missing end-of-track, a wrong track count).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace dumpgen {

using Bytes = std::vector<std::uint8_t>;

// The largest number a variable-length quantity holds (four bytes of seven bits).
inline constexpr std::uint32_t kVarLenMax = 0x0FFFFFFF;

// Appends `value` (at most kVarLenMax) as a variable-length number: seven bits a byte, the
// highest group first, the top bit set on every byte but the last. 0 -> 00, 0x80 -> 81 00.
void AppendVarLen(Bytes& out, std::uint32_t value);
Bytes VarLen(std::uint32_t value);

// Appends `value` as 2 or 4 big-endian bytes.
void AppendBigEndian16(Bytes& out, std::uint16_t value);
void AppendBigEndian32(Bytes& out, std::uint32_t value);

// One event of a track: the delta time in ticks before it and its bytes with the status byte
// always present:
//   channel message     status, one or two data bytes (C0-DF take one)
//   System Exclusive    F0 or F7, variable-length length L, L bytes (for F0 ending in F7)
//   meta event          FF, type, variable-length length L, L bytes
// Bytes that do not start with a status byte are written as they are, after the delta time
// (a data byte where no running status is in force, a cut-off event: broken on purpose).
struct Event {
  std::uint32_t delta = 0;
  Bytes bytes;
};

// A track as a list of events. Unless `endOfTrack` is false, the writer closes the track
// with FF 2F 00 at delta `endDelta` after the last event.
struct Track {
  std::vector<Event> events;
  bool endOfTrack = true;
  std::uint32_t endDelta = 0;
};

// A whole file: the header chunk, then one track chunk per track in order.
struct SmfSpec {
  std::uint16_t format = 1;
  std::uint16_t division = 480;             // ticks per quarter note
  std::optional<std::uint16_t> trackCount;  // the header's count; by default tracks.size()
  bool runningStatus = false;               // leave out repeated channel status bytes
  std::vector<Track> tracks;
};

// The file's bytes.
Bytes BuildSmf(const SmfSpec& spec);

// Appends one chunk: the four-character tag, the data length (32-bit big-endian), the data.
void AppendChunk(Bytes& out, std::string_view tag, std::span<const std::uint8_t> data);
// Appends the 14-byte "MThd" chunk.
void AppendHeaderChunk(Bytes& out, std::uint16_t format, std::uint16_t trackCount,
                       std::uint16_t division);

// Builds the data of one track chunk event by event.
//
// With running status, the status byte of a channel message (80-EF) is left out when it
// equals the status of the channel message before it. System Exclusive and meta events
// cancel running status, so the channel message after them carries its status again.
class TrackBuilder {
 public:
  explicit TrackBuilder(bool runningStatus = false) : runningStatus_(runningStatus) {}

  // Appends the delta time and the event (see `Event` for the forms).
  void Add(std::uint32_t delta, std::span<const std::uint8_t> event);
  // Appends a channel message of two data bytes (80-BF, E0-EF) or one (C0-DF, `data2` unused).
  void AddChannel(std::uint32_t delta, std::uint8_t status, std::uint8_t data1,
                  std::uint8_t data2 = 0);
  // Appends FF 2F 00.
  void AddEndOfTrack(std::uint32_t delta = 0);

  // The track data so far (without the chunk header).
  const Bytes& data() const { return data_; }
  std::size_t size() const { return data_.size(); }
  void Reserve(std::size_t bytes) { data_.reserve(bytes); }
  // Gives the track data away; the builder is empty afterwards.
  Bytes Take();

 private:
  bool runningStatus_;
  std::uint8_t lastStatus_ = 0;  // 0: none in force
  Bytes data_;
};

// Event bytes for the common meta events.
Bytes MetaEvent(std::uint8_t type, std::span<const std::uint8_t> data);
Bytes TextMetaEvent(std::uint8_t type, std::string_view text);  // FF 01..0F, e.g. 03 track name
Bytes TrackNameEvent(std::string_view name);                    // FF 03
Bytes TempoEvent(std::uint32_t microsecondsPerQuarter);         // FF 51 03 tt tt tt
// FF 58 04 nn dd cc bb: numerator, denominator as a power of two, MIDI clocks per click,
// thirty-second notes per quarter note.
Bytes TimeSignatureEvent(std::uint8_t numerator, std::uint8_t denominatorPower,
                         std::uint8_t clocksPerClick = 24,
                         std::uint8_t thirtySecondsPerQuarter = 8);
// F0, variable-length length, `body` (which, for a complete message, ends in F7).
Bytes SysExEvent(std::span<const std::uint8_t> body);

}  // namespace dumpgen
