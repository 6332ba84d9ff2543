#include "smf/block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "smf/chunk.h"

namespace {

class BlockTableTest : public ::testing::Test {
 protected:
  void SetUp() override { BlockTableInit(); }
  void TearDown() override { BlockTableRelease(); }
};

TEST_F(BlockTableTest, SizeZeroBlockIsValidAndTakesAnAppendedBlockAtOffsetZero) {
  BlockHandle empty = BlockAlloc(0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(BlockSize(empty), 0);
  EXPECT_GE(BlockFindSlot(empty), 0);

  BlockHandle ten = BlockAlloc(10);
  for (int i = 0; i < 10; ++i) (*ten)[i] = static_cast<std::uint8_t>(i + 1);
  EXPECT_EQ(BlockAppend(ten, empty), 0);
  ASSERT_EQ(BlockSize(empty), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ((*empty)[i], i + 1);
  EXPECT_EQ(BlockSize(ten), 10) << "the source is not changed";
}

TEST_F(BlockTableTest, NewBlocksAreZeroFilled) {
  BlockHandle first = BlockAlloc(40);
  std::memset(*first, 0xAB, 40);
  BlockFree(first);
  BlockHandle again = BlockAlloc(40);
  for (int i = 0; i < 40; ++i) ASSERT_EQ((*again)[i], 0) << "byte " << i;
}

TEST_F(BlockTableTest, ShrinkingKeepsTheMemoryAndGrowingAgainShowsTheOldBytes) {
  BlockHandle block = BlockAlloc(100);
  for (int i = 0; i < 100; ++i) (*block)[i] = static_cast<std::uint8_t>(i);
  BlockResize(block, 4);
  EXPECT_EQ(BlockSize(block), 4);
  BlockResize(block, 100);
  for (int i = 0; i < 100; ++i) ASSERT_EQ((*block)[i], i);
  BlockResize(block, 0);
  EXPECT_EQ(BlockSize(block), 0);
}

TEST_F(BlockTableTest, GrowthMovesDataButKeepsTheHandle) {
  BlockHandle block = BlockAlloc(8);
  std::memcpy(*block, "abcdefgh", 8);
  const BlockHandle before = block;
  BlockResize(block, 1 << 20);
  EXPECT_EQ(block, before);
  EXPECT_EQ(std::memcmp(*block, "abcdefgh", 8), 0);
  EXPECT_EQ(BlockSize(block), 1 << 20);
}

TEST_F(BlockTableTest, FreedHandleIsUnmatchedEverywhere) {
  BlockHandle block = BlockAlloc(16);
  BlockHandle other = BlockAlloc(16);
  BlockFree(block);
  EXPECT_EQ(BlockFindSlot(block), -1);
  EXPECT_EQ(BlockSize(block), 0);
  EXPECT_EQ(BlockLock(block), nullptr);
  BlockResize(block, 100);  // does nothing
  BlockUnlock(block);
  BlockFree(block);
  EXPECT_EQ(BlockSize(block), 0);
  EXPECT_EQ(BlockAppend(other, block), 0);
  EXPECT_EQ(BlockSize(block), 0);
  EXPECT_EQ(BlockFindSlot(nullptr), -1);
  EXPECT_EQ(BlockSize(nullptr), 0);
  // A pointer into the table that is not a slot's address field names no block.
  EXPECT_EQ(BlockFindSlot(reinterpret_cast<BlockHandle>(reinterpret_cast<char*>(other) + 1)), -1);
}

TEST_F(BlockTableTest, FullTableRefusesThenReusesTheFreedSlotWithTheSameHandle) {
  std::vector<BlockHandle> blocks;
  for (int i = 0; i < kBlockSlotCount; ++i) {
    BlockHandle block = BlockAlloc(1);
    ASSERT_NE(block, nullptr) << "slot " << i;
    blocks.push_back(block);
  }
  EXPECT_EQ(BlockAlloc(1), nullptr);
  EXPECT_EQ(BlockSlotsInUse(), kBlockSlotCount);

  const BlockHandle freed = blocks[1234];
  BlockFree(freed);
  BlockHandle reused = BlockAlloc(5);
  EXPECT_EQ(reused, freed);
  EXPECT_EQ(BlockFindSlot(reused), 1234);
  EXPECT_EQ(BlockSize(reused), 5);
}

TEST_F(BlockTableTest, AllocationIsFirstFit) {
  BlockHandle a = BlockAlloc(1);
  BlockHandle b = BlockAlloc(1);
  BlockHandle c = BlockAlloc(1);
  EXPECT_EQ(BlockFindSlot(a), 0);
  EXPECT_EQ(BlockFindSlot(b), 1);
  EXPECT_EQ(BlockFindSlot(c), 2);
  BlockFree(c);
  BlockFree(a);
  EXPECT_EQ(BlockAlloc(1), a) << "the lowest free slot first";
  EXPECT_EQ(BlockAlloc(1), c);
}

TEST_F(BlockTableTest, RefusedMemoryLeavesTheBlockAsItWas) {
  BlockHandle block = BlockAlloc(10);
  std::memcpy(*block, "0123456789", 10);
  CurrentBlockTable()->pool.RefuseAbove(1000);
  BlockResize(block, 5000);
  EXPECT_EQ(BlockSize(block), 10);
  EXPECT_EQ(std::memcmp(*block, "0123456789", 10), 0);
  EXPECT_EQ(BlockAlloc(5000), nullptr);
  CurrentBlockTable()->pool.RefuseAbove(0);
}

TEST_F(BlockTableTest, OneUnlockUndoesAnyNumberOfLocks) {
  BlockHandle block = BlockAlloc(4);
  const int slot = BlockFindSlot(block);
  EXPECT_EQ(BlockLock(block), *block);
  BlockLock(block);
  EXPECT_EQ(platform::MemLockCount(BlockSlotAt(slot)->memHandle), 2);
  BlockUnlock(block);
  EXPECT_EQ(platform::MemLockCount(BlockSlotAt(slot)->memHandle), 0);
}

TEST_F(BlockTableTest, AppendCopiesBlocksLargerThan64K) {
  BlockHandle big = BlockAlloc(200000);
  for (int i = 0; i < 200000; ++i) (*big)[i] = static_cast<std::uint8_t>(i * 7);
  BlockHandle target = BlockAlloc(3);
  BlockAppend(big, target);
  ASSERT_EQ(BlockSize(target), 200003);
  for (int i = 0; i < 200000; ++i) ASSERT_EQ((*target)[3 + i], static_cast<std::uint8_t>(i * 7));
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
  auto* track = new TrackChunk;
  track->Initialize();
  BlockHandle event = BlockAlloc(2);
  (*event)[0] = 0xC0;
  track->WriteEvent(5, nullptr);
  EXPECT_FALSE(BlockRefused());
  track->WriteEvent(0x10000000, event);
  EXPECT_TRUE(BlockRefused());
  EXPECT_EQ(BlockSize(track->data), 12) << "still only the end of track";
  EXPECT_EQ(track->GetWrittenCount(), 0u);
  track->WriteEvent(0x0FFFFFFF, event);
  EXPECT_EQ(BlockSize(track->data), 12 + 4 + 2);
  BlockFree(event);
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
