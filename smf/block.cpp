/*
 * Keeps memory blocks in a table of slots and hands out handles, each the address of a slot's
 * `address` field, so a block's memory can move while its handle stays the same. Allocation asks a
 * two-level bitmap for the lowest free slot, takes memory from the table's pool and marks the slot
 * taken; freeing undoes both. The other operations first turn the handle into a slot and give up
 * when there is none. A refused allocation or growth sets a flag that stays until it is cleared.
 * Helpers for byte order and variable-length numbers close the file.
 */
#include "smf/block.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <type_traits>

#include "platform/zeroed_pages.h"

using platform::MemHandle;

using block_table::SlotIndexOf;

// ---- the free slots ----

namespace block_table {
namespace {
std::uint64_t Bit(std::uint32_t index) { return std::uint64_t{1} << (index % 64); }
// The number of low bits clear in a word: 0-64, 64 for a word of none.
std::uint32_t CountTrailingZeros(std::uint64_t word) {
  return static_cast<std::uint32_t>(std::countr_zero(word));
}
}  // namespace

// A set bit in words_ is a free slot; a set bit in summary_ is a word with at least one free slot.
// For 4681 slots, 73 words are filled, word 73 gets its low 9 bits, and 74 summary bits are set.
void FreeSlots::Reset(std::int32_t count) {
  std::memset(words_, 0, sizeof words_);
  std::memset(summary_, 0, sizeof summary_);
  // A word at a time: every table is reset when it is made and again when it goes.
  const std::uint32_t free =
      count <= 0 ? 0 : std::min(static_cast<std::uint32_t>(count), kWords * 64);
  const std::uint32_t full = free / 64;
  for (std::uint32_t word = 0; word < full; ++word) words_[word] = ~std::uint64_t{0};
  // The test also guards the array: when every word is full, `full` is one past the last.
  if (free % 64 != 0) words_[full] = Bit(free) - 1;
  const std::uint32_t used = full + (free % 64 != 0 ? 1 : 0);
  for (std::uint32_t word = 0; word < used; ++word) summary_[word / 64] |= Bit(word);
}

void FreeSlots::Take(std::int32_t index) {
  const std::uint32_t word = static_cast<std::uint32_t>(index) / 64;
  words_[word] &= ~Bit(static_cast<std::uint32_t>(index));
  // The summary bit may fall only with the word's last free slot, or the others would be lost to
  // the search.
  if (words_[word] == 0) summary_[word / 64] &= ~Bit(word);
}

void FreeSlots::Release(std::int32_t index) {
  const std::uint32_t word = static_cast<std::uint32_t>(index) / 64;
  words_[word] |= Bit(static_cast<std::uint32_t>(index));
  summary_[word / 64] |= Bit(word);
}

// Looks in the word of `from` first, then lets the summary skip words without a free slot, 64 at a
// time. Gives -1 when there is none.
std::int32_t FreeSlots::FirstFrom(std::int32_t from) const {
  const std::uint32_t start = from < 0 ? 0 : static_cast<std::uint32_t>(from);
  if (start >= kWords * 64) return -1;
  const std::uint32_t word = start / 64;
  // Masks out the slots below the start: from 70, word 1 is searched from bit 6 up.
  const std::uint64_t here = words_[word] & (~std::uint64_t{0} << (start % 64));
  if (here != 0) return static_cast<std::int32_t>(word * 64 + CountTrailingZeros(here));
  const std::uint32_t next = word + 1;  // the first word with a free slot from here on
  for (std::uint32_t s = next / 64; s < kSummaryWords; ++s) {
    std::uint64_t candidates = summary_[s];
    if (s == next / 64) candidates &= ~std::uint64_t{0} << (next % 64);
    if (candidates != 0) {
      const std::uint32_t found = s * 64 + CountTrailingZeros(candidates);
      // Relies on the summary being exact: for an empty word the count would be 64, a slot of the
      // next word.
      return static_cast<std::int32_t>(found * 64 + CountTrailingZeros(words_[found]));
    }
  }
  return -1;
}

}  // namespace block_table

// ---- the tables ----

// Zero-filled memory straight from the system: the pages of slots never taken are never
// touched (a conversion takes a few dozen of the 4681 slots), so a table costs little more than
// the slots it needs, however many conversions run at once.
BlockTable::BlockTable()
    : slotArray(static_cast<BlockSlot*>(
          platform::AllocateZeroedPages(kBlockSlotCount * sizeof(BlockSlot)))) {
  static_assert(std::is_trivial_v<BlockSlot>, "a slot of zero bytes is a free slot");
  if (slotArray == nullptr) throw std::bad_alloc();
  freeSlots.Reset(slotCount);
}

// Clear must come first, since the handles of the blocks' memory are in the slots that are given
// back next.
BlockTable::~BlockTable() {
  Clear();
  platform::FreeZeroedPages(slotArray, kBlockSlotCount * sizeof(BlockSlot));
}

void BlockTable::Clear() {
  // Slots from slotsTouched on were never taken, so stopping there leaves their pages untouched.
  for (std::int32_t i = 0; i < slotsTouched; ++i) {
    if (slotArray[i].inUse != 0 && slotArray[i].memHandle != nullptr)
      platform::MemFree(slotArray[i].memHandle, pool);
    slotArray[i] = BlockSlot{};
  }
  slotsTouched = 0;
  freeSlots.Reset(slotCount);
  inUseCount = 0;
  refused = false;
}

namespace {

BlockSlot* SlotOf(BlockTable& table, BlockHandle handle) {
  const std::int32_t index = SlotIndexOf(table, handle);
  return index < 0 ? nullptr : &table.slotArray[index];
}

const BlockSlot* SlotOf(const BlockTable& table, BlockHandle handle) {
  const std::int32_t index = SlotIndexOf(table, handle);
  return index < 0 ? nullptr : &table.slotArray[index];
}

}  // namespace

std::int32_t BlockFindSlot(const BlockTable& table, BlockHandle handle) {
  return SlotIndexOf(table, handle);
}

BlockSlot* BlockSlotAt(BlockTable& table, std::int32_t index) {
  return index >= 0 && index < table.slotCount ? &table.slotArray[index] : nullptr;
}

std::int32_t BlockFirstFreeSlot(const BlockTable& table, std::int32_t from) {
  return table.freeSlots.FirstFrom(from);
}

void BlockSlotTaken(BlockTable& table, std::int32_t index) {
  if (++table.inUseCount > table.mostInUse) table.mostInUse = table.inUseCount;
  // A high-water mark that freeing does not lower: taking slot 12 first makes it 13, and Clear
  // then visits slots 0 to 12.
  if (index >= table.slotsTouched) table.slotsTouched = index + 1;
  table.freeSlots.Take(index);
}

void BlockSlotFreed(BlockTable& table, std::int32_t index) {
  --table.inUseCount;
  table.freeSlots.Release(index);
}

std::int32_t BlockSlotsInUse(const BlockTable& table) { return table.inUseCount; }

bool BlockRefused(const BlockTable& table) { return table.refused; }

void BlockClearRefusals(BlockTable& table) { table.refused = false; }

void BlockNoteRefusal(BlockTable& table) { table.refused = true; }

// A negative size gives null without counting as a refusal; a full table does count as one.
BlockHandle BlockAlloc(BlockTable& table, std::int32_t size) {
  if (size < 0) return nullptr;
  for (std::int32_t i = BlockFirstFreeSlot(table, 0); i >= 0;
       i = BlockFirstFreeSlot(table, i + 1)) {
    MemHandle memory = platform::MemAlloc(static_cast<std::uint32_t>(size), table.pool);
    if (memory == nullptr) continue;  // refused here: try the next free slot
    BlockSlot& slot = table.slotArray[i];
    slot.inUse = 1;
    slot.isResource = 0;
    slot.memHandle = memory;
    slot.size = size;
    slot.address = platform::MemAddress(memory);  // as locking once and unlocking: count 0
    BlockSlotTaken(table, i);
    return &slot.address;
  }
  table.refused = true;
  return nullptr;
}

// The slot can be taken again at once, so a handle kept after this call may come to name another
// block.
void BlockFree(BlockTable& table, BlockHandle handle) {
  const std::int32_t index = SlotIndexOf(table, handle);
  if (index < 0) return;
  BlockSlot& slot = table.slotArray[index];
  // MemFree gives the memory back whatever its lock count, so there is nothing to unlock first.
  platform::MemFree(slot.memHandle, table.pool);
  slot = BlockSlot{};
  BlockSlotFreed(table, index);
}

std::uint32_t BlockCapacity(const BlockTable& table, BlockHandle handle) {
  const BlockSlot* slot = SlotOf(table, handle);
  return slot == nullptr ? 0 : platform::MemSize(slot->memHandle);
}

// Memory only grows: a block cut from 100 bytes to 40 keeps its memory and can go back to 100
// without a new allocation.
void BlockResize(BlockTable& table, BlockHandle handle, std::int32_t size) {
  BlockSlot* slot = SlotOf(table, handle);
  if (slot == nullptr || size < 0) return;
  if (platform::MemSize(slot->memHandle) < static_cast<std::uint32_t>(size)) {
    MemHandle grown =
        platform::MemReAlloc(slot->memHandle, static_cast<std::uint32_t>(size), table.pool);
    if (grown == nullptr) {  // refused: block, address and size stay as they were
      table.refused = true;
      return;
    }
    slot->memHandle = grown;
    // Growing may have moved the memory, so the address is fetched again; pointers from an earlier
    // BlockLock must not be used after this.
    slot->address = platform::MemLock(grown);
    platform::MemUnlock(grown);
  }
  slot->size = size;
}

std::uint8_t* BlockLock(BlockTable& table, BlockHandle handle) {
  BlockSlot* slot = SlotOf(table, handle);
  if (slot == nullptr) return nullptr;
  slot->address = platform::MemLock(slot->memHandle);
  return slot->address;
}

// For an ordinary block one call drops all its locks, however often it was locked; for a resource
// it drops a single one.
void BlockUnlock(BlockTable& table, BlockHandle handle) {
  BlockSlot* slot = SlotOf(table, handle);
  if (slot == nullptr) return;
  if (slot->isResource != 0) {
    platform::MemUnlock(slot->memHandle);
    return;
  }
  while (platform::MemUnlock(slot->memHandle) > 0) {
  }
}

// The result is 0 on every path, so a caller learns of a failure from the destination's size or
// the refusal flag.
std::int16_t BlockAppend(BlockTable& table, BlockHandle source, BlockHandle destination) {
  const std::int32_t added = BlockSize(table, source);
  const std::int32_t offset = BlockSize(table, destination);
  if (SlotOf(table, destination) == nullptr) return 0;
  // Compared by subtraction, because offset + added could itself overflow.
  if (added > INT32_MAX - offset) {  // beyond the 32-bit sizes
    table.refused = true;
    return 0;
  }
  BlockResize(table, destination, offset + added);
  if (BlockSize(table, destination) != offset + added) return 0;  // could not grow
  // Locked only after the resize, which may move the memory. A block can so be appended to itself:
  // `added` still holds its old size.
  const std::uint8_t* from = BlockLock(table, source);
  std::uint8_t* to = BlockLock(table, destination);
  if (added > 0) std::memmove(to + offset, from, static_cast<std::size_t>(added));
  BlockUnlock(table, source);
  BlockUnlock(table, destination);
  return 0;
}

std::uint16_t SwapBytes16(std::uint16_t value) {
  return static_cast<std::uint16_t>(((value >> 8) & 0xFF) | ((value << 8) & 0xFF00));
}

std::uint32_t SwapBytes32(std::uint32_t value) {
  return ((value & 0xFF) << 24) | ((value & 0xFF00) << 8) | ((value >> 8) & 0xFF00) |
         ((value >> 24) & 0xFF);
}

// Gives the number of bytes used, or 0 when no byte without the top bit turns up in time. 83 60
// gives 3 * 128 + 96 = 480 and a count of 2.
std::uint16_t ReadVarLen(const std::uint8_t* bytes, std::uint32_t available, std::uint32_t* value) {
  std::uint32_t result = 0;
  // Bits shifted out beyond 32 are lost; the count is bounded by the bytes available.
  for (std::uint32_t count = 0; count < available && count < 0xFFFF; ++count) {
    const std::uint8_t byte = bytes[count];
    result = (result << 7) + (byte & 0x7F);
    if ((byte & 0x80) == 0) {
      *value = result;
      return static_cast<std::uint16_t>(count + 1);
    }
  }
  *value = 0;
  return 0;
}

// Writes the lowest 7 bits first and shifts them back for each higher group: 480 starts as 60 and
// becomes 83 60. The shifting reaches buffer[3] even then, so the buffer needs room for four
// bytes. A value out of range writes nothing and gives 0.
std::uint16_t WriteVarLen(std::uint8_t* buffer, std::int32_t value) {
  if (value < 0 || value > kVarLenMax) return 0;
  buffer[0] = static_cast<std::uint8_t>(value & 0x7F);
  std::uint16_t count = 1;
  while ((value >>= 7) > 0) {
    buffer[3] = buffer[2];
    buffer[2] = buffer[1];
    buffer[1] = buffer[0];
    buffer[0] = static_cast<std::uint8_t>((value & 0x7F) | 0x80);
    ++count;
  }
  return count;
}
