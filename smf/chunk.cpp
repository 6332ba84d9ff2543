#include "smf/chunk.h"

#include <algorithm>
#include <cstring>

#include "smf/byte_cursor.h"

namespace {

// The bytes of a fresh header chunk: format 0, one track, 480 ticks per quarter note.
constexpr std::uint8_t kFreshHeader[14] = {0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00,
                                           0x06, 0x00, 0x00, 0x00, 0x01, 0x01, 0xE0};
// The bytes of a fresh track chunk: only the end-of-track event at delta time 0.
constexpr std::uint8_t kFreshTrack[12] = {0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00,
                                          0x00, 0x04, 0x00, 0xFF, 0x2F, 0x00};

BlockHandle NewBlockWith(BlockTable& table, const std::uint8_t* bytes, std::int32_t size) {
  BlockHandle block = BlockAlloc(table, size);
  if (block != nullptr) std::memcpy(*block, bytes, static_cast<std::size_t>(size));
  return block;
}

// Offset of the header chunk's field for a selector, or -1.
int FieldOffset(std::int16_t selector) {
  switch (selector) {
    case 0:
      return 8;  // format
    case 1:
      return 10;  // track count
    case 2:
      return 12;  // division
    default:
      return -1;
  }
}

// A chunk's memory up to the block's capacity: past the block's size lie the bytes it held
// before (its memory is never given back), which the head and the header's fields read.
ByteCursor MemoryOf(const BlockTable& table, BlockHandle block) {
  const std::uint32_t capacity = BlockCapacity(table, block);
  if (capacity == 0) return ByteCursor({});
  return ByteCursor(std::span<const std::uint8_t>(*block, capacity));
}

}  // namespace

// ---- Chunk ----

void Chunk::Clear() {
  tag = 0;
  length = 0;
  data = BlockAlloc(blocks, 8);
}

BlockHandle Chunk::CopyImage() {
  const std::int32_t size = BlockSize(blocks, data);
  if (size == 0) return nullptr;
  return NewBlockWith(blocks, *data, size);
}

void Chunk::LoadImage(BlockHandle image) {
  // Memory is never given back, so where the new image is shorter than eight bytes the tag
  // and length read back what the block held before.
  BlockResize(blocks, data, 0);
  BlockAppend(blocks, image, data);
  ByteCursor head = MemoryOf(blocks, data);
  const std::optional<std::uint32_t> newTag = head.Next32();
  const std::optional<std::uint32_t> newLength = head.Next32();
  if (!newLength) return;
  tag = *newTag;
  length = *newLength;
}

void Chunk::UpdateLength() {
  if (BlockCapacity(blocks, data) < 8) return;
  const std::int32_t size = BlockSize(blocks, data);
  tag = MemoryOf(blocks, data).Next32().value_or(tag);
  length = size >= 8 ? static_cast<std::uint32_t>(size - 8) : 0;
  StoreBigEndian32(*data + 4, length);
}

void Chunk::Destroy() {
  if (data != nullptr) BlockFree(blocks, data);
  delete this;
}

// ---- HeaderChunk ----

void HeaderChunk::Initialize() {
  tag = kTagMThd;
  length = 6;
  data = NewBlockWith(blocks, kFreshHeader, sizeof kFreshHeader);
}

std::uint16_t HeaderChunk::GetField(std::int16_t selector) {
  const int offset = FieldOffset(selector);
  // The field is read from the block's memory even where a short header's recorded size ends
  // before it: those bytes are still the fresh header's.
  ByteCursor header = MemoryOf(blocks, data);
  if (offset < 0 || !header.NextBytes(static_cast<std::size_t>(offset))) return 0;
  return header.Next16().value_or(0);
}

void HeaderChunk::SetField(std::int16_t selector, std::uint16_t value) {
  const int offset = FieldOffset(selector);
  if (offset < 0 || BlockCapacity(blocks, data) < static_cast<std::uint32_t>(offset + 2)) return;
  StoreBigEndian16(*data + offset, value);
}

// ---- TrackChunk ----

void TrackChunk::Initialize() {
  tag = kTagMTrk;
  length = 4;
  data = NewBlockWith(blocks, kFreshTrack, sizeof kFreshTrack);
  position = 8;
  eventCount = 0;
  writtenCount = 0;
  runningStatus = 0;
  writtenTime = 0;
}

void TrackChunk::Reset() {
  BlockFree(blocks, data);
  Initialize();
}

void TrackChunk::Rewind() {
  position = 8;
  eventCount = 0;
  runningStatus = 0;
}

void TrackChunk::SkipToEnd() {
  Rewind();
  std::uint32_t delta = 0;
  while (BlockHandle event = ReadEvent(&delta)) {
    const bool end = IsEndOfTrack(blocks, event);
    BlockFree(blocks, event);
    if (end) break;
  }
}

std::int32_t TrackChunk::SeekToEvent(std::int32_t eventNumber) {
  Rewind();
  std::uint32_t delta = 0;
  while (static_cast<std::int32_t>(eventCount) < eventNumber) {
    BlockHandle event = ReadEvent(&delta);
    if (event == nullptr) return -1;
    BlockFree(blocks, event);
  }
  return static_cast<std::int32_t>(eventCount);
}

// How the reader treats damaged data. Every read is bounded by the end of the track's data,
// which is `length` + 8 or the block's size, whichever is smaller:
// - a delta time, a length or an event that runs past the end ends the track there;
// - status bytes F1-F6 and F8-FE (which have no place in a file) end the track;
// - a data byte with no status byte since Rewind gives null and leaves position behind the
//   delta time;
// - running status is taken from every status byte read, F0, F7 and FF included, and the
//   end-of-track event is given like any other meta event: only the end of the data stops it.
// Once the track has ended, ReadEvent gives null with delta time 0.
BlockHandle TrackChunk::ReadEvent(std::uint32_t* deltaTime) {
  *deltaTime = 0;
  const std::uint32_t end = static_cast<std::uint32_t>(std::min<std::uint64_t>(
      std::uint64_t{length} + 8, static_cast<std::uint32_t>(BlockSize(blocks, data))));
  if (position >= end) return nullptr;

  // A lock neither pins nor moves a block's memory, and nothing here can grow the block, so
  // the reader takes the current address without locking (which would cost two calls into the
  // block table for every event).
  const std::uint8_t* bytes = *data;
  auto endTrack = [&]() -> BlockHandle {
    position = end;
    *deltaTime = 0;
    return nullptr;
  };

  // Most delta times of a dense track are a single byte: read those in place.
  std::uint32_t delta = bytes[position];
  std::uint16_t deltaBytes = 1;
  if (delta >= 0x80) deltaBytes = ReadVarLen(bytes + position, end - position, &delta);
  if (deltaBytes == 0) return endTrack();
  std::uint32_t at = position + deltaBytes;
  if (at >= end) return endTrack();

  std::uint8_t status = bytes[at];
  if ((status & 0x80) != 0) {
    runningStatus = status;
    ++at;
  } else {
    status = runningStatus;
  }
  const std::uint32_t remaining = end - at;

  BlockHandle event = nullptr;
  switch (status & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xA0:
    case 0xB0:
    case 0xE0: {
      if (remaining < 2) return endTrack();
      event = BlockAlloc(blocks, 3);
      if (event == nullptr) return endTrack();  // every slot taken
      std::uint8_t* out = *event;
      out[0] = status;
      out[1] = bytes[at];
      out[2] = bytes[at + 1];
      at += 2;
      break;
    }
    case 0xC0:
    case 0xD0: {
      if (remaining < 1) return endTrack();
      event = BlockAlloc(blocks, 2);
      if (event == nullptr) return endTrack();  // every slot taken
      std::uint8_t* out = *event;
      out[0] = status;
      out[1] = bytes[at];
      at += 1;
      break;
    }
    case 0xF0: {
      std::uint32_t head = 1;  // the status byte, then for meta events the type byte
      if (status == 0xFF) {
        if (remaining < 1) return endTrack();
        head = 2;
      } else if (status != 0xF0 && status != 0xF7) {
        return endTrack();
      }
      const std::uint32_t lengthAt = at + (head - 1);
      std::uint32_t dataLength = 0;
      const std::uint16_t lengthBytes = ReadVarLen(bytes + lengthAt, end - lengthAt, &dataLength);
      if (lengthBytes == 0 || dataLength > end - lengthAt - lengthBytes) return endTrack();
      const std::uint32_t copied = lengthBytes + dataLength;
      event = BlockAlloc(blocks, static_cast<std::int32_t>(1 + copied + (head - 1)));
      if (event == nullptr) return endTrack();
      std::uint8_t* out = *event;
      out[0] = status;
      if (head == 2) out[1] = bytes[at];
      std::memcpy(out + head, bytes + lengthAt, copied);
      at = lengthAt + copied;
      break;
    }
    default:
      // A data byte with no running status since Rewind.
      position = at;
      return nullptr;
  }
  position = at;
  *deltaTime = delta;
  ++eventCount;
  return event;
}

void TrackChunk::WriteEvent(std::uint32_t deltaTime, BlockHandle event) {
  // No event (a block that could not be had) writes nothing, not a delta time without one.
  if (BlockFindSlot(blocks, event) < 0) return;
  std::uint8_t delta[4];
  const std::uint16_t deltaBytes = WriteVarLen(delta, static_cast<std::int32_t>(deltaTime));
  if (deltaBytes == 0) {  // beyond what a variable-length number holds: nothing is written
    BlockNoteRefusal(blocks);
    return;
  }
  const std::int32_t eventBytes = BlockSize(blocks, event);
  const std::int32_t oldSize = BlockSize(blocks, data);
  const std::int64_t newSize = std::int64_t{oldSize} + deltaBytes + eventBytes;
  if (newSize > INT32_MAX) {  // beyond the 32-bit sizes: nothing is written
    BlockNoteRefusal(blocks);
    return;
  }
  BlockResize(blocks, data, static_cast<std::int32_t>(newSize));
  if (BlockSize(blocks, data) != newSize) return;  // could not grow: nothing is written

  writtenTime += deltaTime;
  if (position > static_cast<std::uint32_t>(oldSize))
    position = static_cast<std::uint32_t>(oldSize);
  std::uint8_t* bytes = BlockLock(blocks, data);
  const std::uint8_t* eventData = BlockLock(blocks, event);
  const std::uint32_t inserted = deltaBytes + static_cast<std::uint32_t>(eventBytes);
  std::memmove(bytes + position + inserted, bytes + position,
               static_cast<std::uint32_t>(oldSize) - position);
  std::memcpy(bytes + position, delta, deltaBytes);
  if (eventBytes > 0) {
    std::memcpy(bytes + position + deltaBytes, eventData, static_cast<std::size_t>(eventBytes));
  }
  position += inserted;
  ++eventCount;
  ++writtenCount;
  UpdateLength();
  BlockUnlock(blocks, data);
  BlockUnlock(blocks, event);
}

std::uint32_t TrackChunk::GetWrittenCount() { return writtenCount; }

std::uint32_t TrackChunk::GetWrittenTime() { return writtenTime; }

bool IsEndOfTrack(const BlockTable& table, BlockHandle event) {
  if (BlockSize(table, event) < 3) return false;
  const std::uint8_t* bytes = *event;
  return bytes[0] == 0xFF && bytes[1] == 0x2F && bytes[2] == 0x00;
}
