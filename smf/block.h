// The block table: every variable-size piece of data lives in a block named by a BlockHandle.
// Also the byte-order and variable-length number codecs of the Standard MIDI File format.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/memory.h"

// A handle points at the `address` field of its block's slot: *handle is the data address.
// It stays the same for the block's whole life, also when growth moves the data.
using BlockHandle = std::uint8_t**;

struct BlockSlot {
  std::uint16_t inUse;
  std::uint16_t isResource;
  platform::MemHandle memHandle;
  std::int32_t size;
  std::uint8_t* address;
};

constexpr std::int32_t kBlockSlotCount = 4681;

namespace block_table {

// The free slots, one bit per slot (set = free), with one summary bit per word of them (set =
// that word has a free slot). The lowest free slot at or after any index is then found with a
// few word operations, where a walk over the slots would pass every taken one.
class FreeSlots {
 public:
  void Reset(std::int32_t count);
  void Take(std::int32_t index);
  void Release(std::int32_t index);
  // The lowest free slot at or after `from`, or -1.
  std::int32_t FirstFrom(std::int32_t from) const;

 private:
  static constexpr std::uint32_t kWords = (kBlockSlotCount + 63) / 64;
  static constexpr std::uint32_t kSummaryWords = (kWords + 63) / 64;

  std::uint64_t words_[kWords] = {};
  std::uint64_t summary_[kSummaryWords] = {};
};

}  // namespace block_table

// One block table: the 4681 slots, which of them are free, and the memory pool its blocks come
// from. Every block operation is given the table it works on; each conversion has a table of
// its own (ConversionContext), so that conversions on different threads share nothing.
class BlockTable {
 public:
  BlockTable();   // 4681 free slots, as a fresh table has them
  ~BlockTable();  // gives back every block still in the table
  BlockTable(const BlockTable&) = delete;
  BlockTable& operator=(const BlockTable&) = delete;

  // Frees every block still in the table, leaving all slots free; the refusal is cleared.
  void Clear();

  BlockSlot* slotArray;  // kBlockSlotCount slots, on the heap
  std::int32_t slotCount = kBlockSlotCount;
  // Slots 0 to slotsTouched - 1 have been taken at some time; the others are as made, so that
  // a table's memory is only that of the slots a conversion needs.
  std::int32_t slotsTouched = 0;
  block_table::FreeSlots freeSlots;
  std::int32_t inUseCount = 0;
  std::int32_t mostInUse = 0;  // the most slots taken at once since the table was made
  bool refused = false;        // see BlockRefused
  platform::MemPool pool;
};

namespace block_table {
// A handle points at a slot's `address` field, so its slot follows from the pointer alone.
// Unsigned arithmetic: a handle below the table (the null handle too) wraps around to an offset
// far beyond it, so the one range check refuses it. -1 when the handle names no taken slot of
// `table`.
inline std::int32_t SlotIndexOf(const BlockTable& table, BlockHandle handle) {
  const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(handle) -
                                reinterpret_cast<std::uintptr_t>(&table.slotArray[0].address);
  const std::uintptr_t index = offset / sizeof(BlockSlot);
  if (index >= static_cast<std::uintptr_t>(table.slotCount) || offset % sizeof(BlockSlot) != 0)
    return -1;
  return table.slotArray[index].inUse != 0 ? static_cast<std::int32_t>(index) : -1;
}
}  // namespace block_table

// The slot index of a handle in `table`, or -1 when it names no taken slot there.
std::int32_t BlockFindSlot(const BlockTable& table, BlockHandle handle);
BlockHandle BlockAlloc(BlockTable& table, std::int32_t size);
void BlockFree(BlockTable& table, BlockHandle handle);
// The recorded size, 0 for an unmatched handle.
inline std::int32_t BlockSize(const BlockTable& table, BlockHandle handle) {
  const std::int32_t index = block_table::SlotIndexOf(table, handle);
  return index < 0 ? 0 : table.slotArray[index].size;
}
void BlockResize(BlockTable& table, BlockHandle handle, std::int32_t size);
std::uint8_t* BlockLock(BlockTable& table, BlockHandle handle);
void BlockUnlock(BlockTable& table, BlockHandle handle);
std::int16_t BlockAppend(BlockTable& table, BlockHandle source, BlockHandle destination);

// The slot itself, for the table store that registers resources in it; null when out of range.
BlockSlot* BlockSlotAt(BlockTable& table, std::int32_t index);
// The first slot index whose inUse is 0 at or after `from`, or -1.
std::int32_t BlockFirstFreeSlot(const BlockTable& table, std::int32_t from);
// Marks a slot taken or freed outside BlockAlloc/BlockFree (the table store does so).
void BlockSlotTaken(BlockTable& table, std::int32_t index);
void BlockSlotFreed(BlockTable& table, std::int32_t index);
// The number of slots in use (for tests and limits).
std::int32_t BlockSlotsInUse(const BlockTable& table);
// True once a BlockAlloc or a growth by BlockResize/BlockAppend has been refused since the last
// BlockClearRefusals: the data that needed the memory is then incomplete.
bool BlockRefused(const BlockTable& table);
void BlockClearRefusals(BlockTable& table);
// Records a refusal that happened outside the block table (a size beyond 32 bits, a table
// that could not be loaded).
void BlockNoteRefusal(BlockTable& table);
// The platform's actual size of the block's memory (at least BlockSize), 0 when unmatched.
std::uint32_t BlockCapacity(const BlockTable& table, BlockHandle handle);

std::uint16_t SwapBytes16(std::uint16_t value);
std::uint32_t SwapBytes32(std::uint32_t value);

// Big-endian numbers in block data, read and stored byte by byte.
inline std::uint16_t LoadBigEndian16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
inline std::uint32_t LoadBigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}
inline void StoreBigEndian16(std::uint8_t* p, std::uint16_t value) {
  p[0] = static_cast<std::uint8_t>(value >> 8);
  p[1] = static_cast<std::uint8_t>(value);
}
inline void StoreBigEndian32(std::uint8_t* p, std::uint32_t value) {
  p[0] = static_cast<std::uint8_t>(value >> 24);
  p[1] = static_cast<std::uint8_t>(value >> 16);
  p[2] = static_cast<std::uint8_t>(value >> 8);
  p[3] = static_cast<std::uint8_t>(value);
}

// Reads a variable-length number from at most `available` bytes at `bytes`. Gives the number
// of bytes read; 0 when the number does not end within the bytes available (value 0 then).
std::uint16_t ReadVarLen(const std::uint8_t* bytes, std::uint32_t available, std::uint32_t* value);
// The largest value a variable-length number of four bytes holds.
inline constexpr std::int32_t kVarLenMax = 0x0FFFFFFF;
// Writes `value` into the 4-byte buffer, most significant group first, and gives the number of
// bytes written. A value below 0 or above kVarLenMax cannot be written: nothing is, and 0 is
// given.
std::uint16_t WriteVarLen(std::uint8_t* buffer, std::int32_t value);
// Appends `value` to `out` as a variable-length number: the one writer of them for byte
// vectors. A value WriteVarLen cannot write (2^28 and more) appends nothing and gives false.
inline bool AppendVarLen(std::vector<std::uint8_t>& out, std::uint64_t value) {
  if (value > static_cast<std::uint64_t>(kVarLenMax)) return false;
  std::uint8_t buffer[4];
  const std::uint16_t size = WriteVarLen(buffer, static_cast<std::int32_t>(value));
  out.insert(out.end(), buffer, buffer + size);
  return size > 0;
}
