// Chunk objects: one chunk of a Standard MIDI File held in a block, tag and length included.
// TrackChunk is the event reader and writer of the system.
#pragma once

#include <cstdint>

#include "platform/cobject.h"
#include "smf/block.h"

inline constexpr std::uint32_t kTagMThd = 0x4D546864;  // "MThd"
inline constexpr std::uint32_t kTagMTrk = 0x4D54726B;  // "MTrk"

// Every chunk works within one block table, given when it is made: its own block and every
// event block it reads or writes come from that table.
class Chunk : public CObject {
 public:
  explicit Chunk(BlockTable& table) : blocks(table) {}

  // Tag 0, length 0, a new 8-byte block of zeros (a block the chunk has already is not freed).
  virtual void Clear();
  // A new block holding a copy of all the chunk's bytes, or null when it holds none.
  virtual BlockHandle CopyImage();
  // Replaces the chunk's bytes by a copy of `image`, then reads tag and length from them.
  virtual void LoadImage(BlockHandle image);
  // Tag from the block; length = recorded size - 8, written big-endian into bytes 4-7.
  virtual void UpdateLength();
  // Frees the block, then deletes the object.
  virtual void Destroy();

  BlockTable& blocks;
  std::uint32_t tag = 0;
  std::uint32_t length = 0;
  BlockHandle data = nullptr;
};

class HeaderChunk : public Chunk {
 public:
  using Chunk::Chunk;
  // "MThd", length 6, format 0, one track, division 480.
  virtual void Initialize();
  // Selector 0 format, 1 track count, 2 division; any other selector gives 0.
  virtual std::uint16_t GetField(std::int16_t selector);
  virtual void SetField(std::int16_t selector, std::uint16_t value);
};

class TrackChunk : public Chunk {
 public:
  using Chunk::Chunk;
  // "MTrk" holding only the end-of-track event at delta 0; position 8, counters 0.
  virtual void Initialize();
  // Frees the block, then Initialize.
  virtual void Reset();
  // Position 8, eventCount 0, runningStatus 0.
  virtual void Rewind();
  // Rewind, then read (and free) events up to and including the end-of-track event.
  virtual void SkipToEnd();
  // Rewind, then read (and free) `eventNumber` events; gives eventCount, or -1 when the
  // track ends first.
  virtual std::int32_t SeekToEvent(std::int32_t eventNumber);
  // The next event as a new event block (the caller frees it) and its delta time; null at the
  // end of the track's data.
  virtual BlockHandle ReadEvent(std::uint32_t* deltaTime);
  // Inserts the delta time and the event's bytes at position; the event (a block of the
  // chunk's table) stays the caller's.
  virtual void WriteEvent(std::uint32_t deltaTime, BlockHandle event);
  virtual std::uint32_t GetWrittenCount();
  virtual std::uint32_t GetWrittenTime();

  std::uint32_t position = 8;
  std::uint32_t eventCount = 0;
  std::uint32_t writtenCount = 0;
  std::uint8_t runningStatus = 0;
  std::uint32_t writtenTime = 0;
};

// True when the event block holds the end-of-track event FF 2F 00.
bool IsEndOfTrack(const BlockTable& table, BlockHandle event);
