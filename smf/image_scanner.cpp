#include "smf/image_scanner.h"

#include <algorithm>

#include "smf/block.h"
#include "smf/byte_cursor.h"

namespace {

// The data bytes of a channel message by the high nibble of its status byte; 0 for the
// nibbles that are no channel message.
constexpr std::uint8_t kChannelDataBytes[16] = {
    0, 0, 0, 0, 0, 0, 0, 0,  // 0n-7n: data bytes
    2,                       // 8n note off
    2,                       // 9n note on
    2,                       // An polyphonic key pressure
    2,                       // Bn control change
    1,                       // Cn program change
    1,                       // Dn channel pressure
    2,                       // En pitch bend
    0,                       // Fn: system messages, which carry their own length
};

// The bytes ReadVarLen may read at `at`: what is left of the data (it reads no more than
// 0xFFFF of them in any case).
std::uint32_t Available(std::size_t at, std::size_t end) {
  return static_cast<std::uint32_t>(std::min<std::size_t>(end - at, 0xFFFF));
}

}  // namespace

bool ChunkScanner::Next(std::uint32_t tag, std::span<const std::uint8_t>& data) {
  for (;;) {
    ByteCursor cursor(image_.subspan(offset_));
    const std::optional<std::uint32_t> chunkTag = cursor.Next32();
    const std::optional<std::uint32_t> declared = cursor.Next32();
    if (!declared) return false;  // fewer than the 8 bytes of a chunk's head remain
    const std::size_t length = std::min<std::size_t>(*declared, cursor.Remaining());
    const std::size_t at = offset_ + cursor.Position();
    offset_ = at + length;
    if (*chunkTag == tag) {
      data = image_.subspan(at, length);
      return true;
    }
  }
  return false;
}

// Damaged data: the track ends where the event that makes no sense starts.
bool EventScanner::EndTrack() {
  stoppedAt_ = position_;
  position_ = data_.size();
  return false;
}

// The end of the data, or a data byte with no running status: the track ends at `position_`.
bool EventScanner::Stop() {
  if (!endOfTrack_) stoppedAt_ = std::min(position_, data_.size());
  return false;
}

bool EventScanner::Next(ScannedEvent& event) {
  const std::uint8_t* bytes = data_.data();
  const std::size_t end = data_.size();
  if (position_ >= end) return Stop();

  // The delta time: most are a single byte.
  std::uint32_t delta = bytes[position_];
  std::size_t at = position_ + 1;
  if (delta >= 0x80) {
    std::uint32_t value = 0;
    const std::uint16_t deltaBytes =
        ReadVarLen(bytes + position_, Available(position_, end), &value);
    if (deltaBytes == 0) return EndTrack();
    delta = value;
    at = position_ + deltaBytes;
  }
  if (at >= end) return EndTrack();

  // A status byte is taken as the running status; a data byte goes with the one before.
  const std::uint8_t first = bytes[at];
  const bool statusByte = (first & 0x80) != 0;
  const std::uint8_t status = statusByte ? first : runningStatus_;
  runningStatus_ = status;
  at += statusByte ? 1 : 0;

  std::size_t size = 0;  // the event's bytes behind the status byte
  if (status < 0x80) {
    // A data byte with no running status: the reader stays behind the delta time.
    stoppedAt_ = position_;
    position_ = at;
    return false;
  } else if (status < 0xF0) {
    size = kChannelDataBytes[status >> 4];
    if (end - at < size) return EndTrack();
  } else {
    // System Exclusive (F0, F7) and meta events (FF, with its type byte first) carry their
    // length; the other system messages have no place in a file and end the track.
    std::size_t lengthAt = at;
    if (status == 0xFF) {
      if (at >= end) return EndTrack();
      lengthAt = at + 1;
    } else if (status != 0xF0 && status != 0xF7) {
      return EndTrack();
    }
    std::uint32_t length = 0;
    const std::uint16_t lengthBytes =
        ReadVarLen(bytes + lengthAt, Available(lengthAt, end), &length);
    if (lengthBytes == 0 || length > end - lengthAt - lengthBytes) return EndTrack();
    size = lengthAt - at + lengthBytes + length;
  }

  event.delta = delta;
  event.status = status;
  event.data = data_.subspan(at, size);
  position_ = at + size;
  if (IsEndOfTrack(event)) endOfTrack_ = true;
  return true;
}

bool EventScanner::NextSystemExclusive(ScannedEvent& event) {
  // The steps go through a copy of the scanner and a local event, which the compiler can keep
  // in registers while it steps over the other events: this is the run's inner loop.
  EventScanner scanner = *this;
  ScannedEvent next;
  bool found = false;
  std::uint64_t ticks = 0;  // not asked for here
  for (;;) {
    scanner.StepChannelMessages(scanner.data_.size(), ticks);
    if (!scanner.Next(next)) break;
    if (next.status == 0xF0) {
      event = next;
      found = true;
      break;
    }
    if (IsEndOfTrack(next)) {
      scanner.position_ = scanner.data_.size();  // for this search the track ends there
      break;
    }
  }
  *this = scanner;
  return found;
}
