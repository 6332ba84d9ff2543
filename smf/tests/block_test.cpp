#include "smf/block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "smf/chunk.h"

namespace {

class BlockTableTest : public ::testing::Test {
 protected:
  BlockTable blocks;
};

TEST_F(BlockTableTest, SizeZeroBlockIsValidAndTakesAnAppendedBlockAtOffsetZero) {
  BlockHandle empty = BlockAlloc(blocks, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(BlockSize(blocks, empty), 0);
  EXPECT_GE(BlockFindSlot(blocks, empty), 0);

  BlockHandle ten = BlockAlloc(blocks, 10);
  for (int i = 0; i < 10; ++i) (*ten)[i] = static_cast<std::uint8_t>(i + 1);
  EXPECT_EQ(BlockAppend(blocks, ten, empty), 0);
  ASSERT_EQ(BlockSize(blocks, empty), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ((*empty)[i], i + 1);
  EXPECT_EQ(BlockSize(blocks, ten), 10) << "the source is not changed";
}

TEST_F(BlockTableTest, NewBlocksAreZeroFilled) {
  BlockHandle first = BlockAlloc(blocks, 40);
  std::memset(*first, 0xAB, 40);
  BlockFree(blocks, first);
  BlockHandle again = BlockAlloc(blocks, 40);
  for (int i = 0; i < 40; ++i) ASSERT_EQ((*again)[i], 0) << "byte " << i;
}

TEST_F(BlockTableTest, ShrinkingKeepsTheMemoryAndGrowingAgainShowsTheOldBytes) {
  BlockHandle block = BlockAlloc(blocks, 100);
  for (int i = 0; i < 100; ++i) (*block)[i] = static_cast<std::uint8_t>(i);
  BlockResize(blocks, block, 4);
  EXPECT_EQ(BlockSize(blocks, block), 4);
  BlockResize(blocks, block, 100);
  for (int i = 0; i < 100; ++i) ASSERT_EQ((*block)[i], i);
  BlockResize(blocks, block, 0);
  EXPECT_EQ(BlockSize(blocks, block), 0);
}

TEST_F(BlockTableTest, GrowthMovesDataButKeepsTheHandle) {
  BlockHandle block = BlockAlloc(blocks, 8);
  std::memcpy(*block, "abcdefgh", 8);
  const BlockHandle before = block;
  BlockResize(blocks, block, 1 << 20);
  EXPECT_EQ(block, before);
  EXPECT_EQ(std::memcmp(*block, "abcdefgh", 8), 0);
  EXPECT_EQ(BlockSize(blocks, block), 1 << 20);
}

TEST_F(BlockTableTest, FreedHandleIsUnmatchedEverywhere) {
  BlockHandle block = BlockAlloc(blocks, 16);
  BlockHandle other = BlockAlloc(blocks, 16);
  BlockFree(blocks, block);
  EXPECT_EQ(BlockFindSlot(blocks, block), -1);
  EXPECT_EQ(BlockSize(blocks, block), 0);
  EXPECT_EQ(BlockLock(blocks, block), nullptr);
  BlockResize(blocks, block, 100);  // does nothing
  BlockUnlock(blocks, block);
  BlockFree(blocks, block);
  EXPECT_EQ(BlockSize(blocks, block), 0);
  EXPECT_EQ(BlockAppend(blocks, other, block), 0);
  EXPECT_EQ(BlockSize(blocks, block), 0);
  EXPECT_EQ(BlockFindSlot(blocks, nullptr), -1);
  EXPECT_EQ(BlockSize(blocks, nullptr), 0);
  // A pointer into the table that is not a slot's address field names no block.
  EXPECT_EQ(
      BlockFindSlot(blocks, reinterpret_cast<BlockHandle>(reinterpret_cast<char*>(other) + 1)), -1);
}

TEST_F(BlockTableTest, FullTableRefusesThenReusesTheFreedSlotWithTheSameHandle) {
  std::vector<BlockHandle> taken;
  for (int i = 0; i < kBlockSlotCount; ++i) {
    BlockHandle block = BlockAlloc(blocks, 1);
    ASSERT_NE(block, nullptr) << "slot " << i;
    taken.push_back(block);
  }
  EXPECT_EQ(BlockAlloc(blocks, 1), nullptr);
  EXPECT_EQ(BlockSlotsInUse(blocks), kBlockSlotCount);

  const BlockHandle freed = taken[1234];
  BlockFree(blocks, freed);
  BlockHandle reused = BlockAlloc(blocks, 5);
  EXPECT_EQ(reused, freed);
  EXPECT_EQ(BlockFindSlot(blocks, reused), 1234);
  EXPECT_EQ(BlockSize(blocks, reused), 5);
}

// The table remembers how far its slots have been used, so that clearing it visits no more:
// every block below that is given back, and the table is as new afterwards.
TEST_F(BlockTableTest, ClearingGivesBackEveryBlockAndLeavesTheTableAsNew) {
  std::vector<BlockHandle> taken;
  for (int i = 0; i < 300; ++i) taken.push_back(BlockAlloc(blocks, 100 + i));
  for (int i = 0; i < 299; ++i) BlockFree(blocks, taken[i]);  // only the highest is left
  const BlockHandle high = taken[299];
  blocks.Clear();
  EXPECT_EQ(BlockSlotsInUse(blocks), 0);
  EXPECT_EQ(BlockFindSlot(blocks, high), -1);
  BlockHandle again = BlockAlloc(blocks, 4);
  EXPECT_EQ(BlockFindSlot(blocks, again), 0);
  EXPECT_EQ(BlockSize(blocks, again), 4);
  for (int i = 1; i < 300; ++i) {
    EXPECT_EQ(BlockFindSlot(blocks, taken[i]), -1) << i;
  }
}

TEST_F(BlockTableTest, AllocationIsFirstFit) {
  BlockHandle a = BlockAlloc(blocks, 1);
  BlockHandle b = BlockAlloc(blocks, 1);
  BlockHandle c = BlockAlloc(blocks, 1);
  EXPECT_EQ(BlockFindSlot(blocks, a), 0);
  EXPECT_EQ(BlockFindSlot(blocks, b), 1);
  EXPECT_EQ(BlockFindSlot(blocks, c), 2);
  BlockFree(blocks, c);
  BlockFree(blocks, a);
  EXPECT_EQ(BlockAlloc(blocks, 1), a) << "the lowest free slot first";
  EXPECT_EQ(BlockAlloc(blocks, 1), c);
}

TEST_F(BlockTableTest, RefusedMemoryLeavesTheBlockAsItWas) {
  BlockHandle block = BlockAlloc(blocks, 10);
  std::memcpy(*block, "0123456789", 10);
  blocks.pool.RefuseAbove(1000);
  BlockResize(blocks, block, 5000);
  EXPECT_EQ(BlockSize(blocks, block), 10);
  EXPECT_EQ(std::memcmp(*block, "0123456789", 10), 0);
  EXPECT_EQ(BlockAlloc(blocks, 5000), nullptr);
  blocks.pool.RefuseAbove(0);
}

TEST_F(BlockTableTest, OneUnlockUndoesAnyNumberOfLocks) {
  BlockHandle block = BlockAlloc(blocks, 4);
  const int slot = BlockFindSlot(blocks, block);
  EXPECT_EQ(BlockLock(blocks, block), *block);
  BlockLock(blocks, block);
  EXPECT_EQ(platform::MemLockCount(BlockSlotAt(blocks, slot)->memHandle), 2);
  BlockUnlock(blocks, block);
  EXPECT_EQ(platform::MemLockCount(BlockSlotAt(blocks, slot)->memHandle), 0);
}

TEST_F(BlockTableTest, AppendCopiesBlocksLargerThan64K) {
  BlockHandle big = BlockAlloc(blocks, 200000);
  for (int i = 0; i < 200000; ++i) (*big)[i] = static_cast<std::uint8_t>(i * 7);
  BlockHandle target = BlockAlloc(blocks, 3);
  BlockAppend(blocks, big, target);
  ASSERT_EQ(BlockSize(blocks, target), 200003);
  for (int i = 0; i < 200000; ++i) ASSERT_EQ((*target)[3 + i], static_cast<std::uint8_t>(i * 7));
}

// Every operation works on the table it is given and on no other: a handle of one table names
// no block of another, on whatever thread the work is done.
TEST_F(BlockTableTest, BlocksBelongToTheTableTheyCameFrom) {
  BlockTable other;
  BlockHandle mine = BlockAlloc(blocks, 4);
  std::memcpy(*mine, "abcd", 4);
  EXPECT_EQ(BlockFindSlot(other, mine), -1);
  EXPECT_EQ(BlockSize(other, mine), 0);
  BlockFree(other, mine);  // not other's: nothing happens
  BlockResize(other, mine, 100);
  EXPECT_EQ(BlockSlotsInUse(other), 0);
  EXPECT_EQ(BlockSize(blocks, mine), 4);
  EXPECT_EQ(std::memcmp(*mine, "abcd", 4), 0);

  BlockHandle made = nullptr;
  std::thread([&] { made = BlockAlloc(other, 8); }).join();
  EXPECT_EQ(BlockFindSlot(other, made), 0);
  EXPECT_EQ(BlockSize(other, made), 8);
  BlockFree(other, made);
  EXPECT_EQ(BlockSlotsInUse(other), 0);
  BlockFree(blocks, mine);
  EXPECT_EQ(BlockSlotsInUse(blocks), 0);
}

// Reset frees exactly the first `count` slots, at the edges of a word and of a summary word too.
TEST(FreeSlots, ResetFreesExactlyTheFirstSlots) {
  for (const std::int32_t count : {0, 1, 63, 64, 65, 4095, 4096, 4097, kBlockSlotCount}) {
    block_table::FreeSlots slots;
    slots.Reset(count);
    std::int32_t found = 0;
    for (std::int32_t index = slots.FirstFrom(0); index >= 0; index = slots.FirstFrom(index + 1)) {
      EXPECT_EQ(index, found) << "count " << count;
      ++found;
    }
    EXPECT_EQ(found, count);
    if (count == 0) continue;
    slots.Take(count - 1);  // the last free one: the summary follows the word
    EXPECT_EQ(slots.FirstFrom(count - 1), -1) << "count " << count;
    slots.Release(count - 1);
    EXPECT_EQ(slots.FirstFrom(count - 1), count - 1) << "count " << count;
  }
}

TEST(ByteOrder, SwapsExchangeBytes) {
  EXPECT_EQ(SwapBytes16(0x1234), 0x3412);
  EXPECT_EQ(SwapBytes16(0x00FF), 0xFF00);
  EXPECT_EQ(SwapBytes32(0x12345678u), 0x78563412u);
  const std::uint8_t bytes[4] = {0x4D, 0x54, 0x72, 0x6B};
  EXPECT_EQ(LoadBigEndian32(bytes), 0x4D54726Bu);
  EXPECT_EQ(LoadBigEndian16(bytes), 0x4D54);
}

struct VarLenCase {
  std::uint32_t value;
  std::vector<std::uint8_t> bytes;
};

TEST(VarLen, WritesAndReadsTheFormatsNumbers) {
  const VarLenCase cases[] = {
      {0, {0x00}},
      {0x7F, {0x7F}},
      {0x80, {0x81, 0x00}},
      {480, {0x83, 0x60}},
      {0x3FFF, {0xFF, 0x7F}},
      {0x4000, {0x81, 0x80, 0x00}},
      {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& c : cases) {
    std::uint8_t buffer[4] = {};
    const std::uint16_t written = WriteVarLen(buffer, static_cast<std::int32_t>(c.value));
    ASSERT_EQ(written, c.bytes.size()) << c.value;
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + written), c.bytes) << c.value;
    std::uint32_t read = 12345;
    EXPECT_EQ(ReadVarLen(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()), &read),
              c.bytes.size());
    EXPECT_EQ(read, c.value);
  }
}

// What four bytes cannot hold is refused (in every build), not cut to its low bits: the reader
// takes a 5-byte delta as 0xFFFFFFFF, and writing that back as 7F would move every later event.
TEST(VarLen, ValuesFourBytesCannotHoldAreNotWritten) {
  for (const std::int32_t value : {-1, INT32_MIN, 0x10000000, INT32_MAX}) {
    std::uint8_t buffer[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(WriteVarLen(buffer, value), 0) << value;
    EXPECT_EQ(buffer[0], 0xAA) << "nothing is written";
  }
}

// A track writes nothing for an event it cannot hold: neither a delta time alone (no event
// block) nor an event behind a delta time a variable-length number cannot hold; the second is
// a refusal, so the conversion reports it instead of writing a different file.
TEST_F(BlockTableTest, WriteEventWritesNothingItCannotWriteWhole) {
  auto* track = new TrackChunk(blocks);
  track->Initialize();
  BlockHandle event = BlockAlloc(blocks, 2);
  (*event)[0] = 0xC0;
  track->WriteEvent(5, nullptr);
  EXPECT_FALSE(BlockRefused(blocks));
  track->WriteEvent(0x10000000, event);
  EXPECT_TRUE(BlockRefused(blocks));
  EXPECT_EQ(BlockSize(blocks, track->data), 12) << "still only the end of track";
  EXPECT_EQ(track->GetWrittenCount(), 0u);
  track->WriteEvent(0x0FFFFFFF, event);
  EXPECT_EQ(BlockSize(blocks, track->data), 12 + 4 + 2);
  BlockFree(blocks, event);
  track->Destroy();
}

TEST(VarLen, ReadStopsAtTheEndOfTheData) {
  const std::uint8_t unterminated[] = {0x81, 0x82, 0x83};
  std::uint32_t value = 99;
  EXPECT_EQ(ReadVarLen(unterminated, 3, &value), 0);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(ReadVarLen(unterminated, 0, &value), 0);
  // More than four bytes: bits beyond 32 are lost, the count is the bytes taken.
  const std::uint8_t five[] = {0x8F, 0xFF, 0xFF, 0xFF, 0x7F};
  EXPECT_EQ(ReadVarLen(five, 5, &value), 5);
  EXPECT_EQ(value, 0xFFFFFFFFu);
}

}  // namespace
