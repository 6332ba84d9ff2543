// The pool's kept blocks: a block given back is handed out again zero-filled, only for a size
// it holds, and the pool's test seam refuses a request whether or not a block is kept.
#include "platform/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

bool AllZero(platform::MemHandle block) {
  const std::uint8_t* bytes = platform::MemAddress(block);
  return std::all_of(bytes, bytes + platform::MemSize(block),
                     [](std::uint8_t b) { return b == 0; });
}

TEST(MemPool, AGivenBackBlockIsHandedOutAgainZeroFilledForASizeItHolds) {
  struct Case {
    std::uint32_t first;  // the block given back
    std::uint32_t then;   // the size asked for next
    bool same;            // the kept block is handed out (else any block that holds it)
  };
  for (const Case c : {Case{40, 10, true}, Case{1000, 900, true}, Case{1000, 1000, true},
                       Case{1000, 3000, false}, Case{4096, 200, true}, Case{9000, 9000, false}}) {
    SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.then));
    platform::MemPool pool;
    platform::MemHandle block = platform::MemAlloc(c.first, pool);
    ASSERT_NE(block, nullptr);
    std::memset(platform::MemAddress(block), 0xAB, platform::MemSize(block));
    platform::MemLock(block);
    platform::MemFree(block, pool);
    platform::MemHandle again = platform::MemAlloc(c.then, pool);
    ASSERT_NE(again, nullptr);
    if (c.same) {
      EXPECT_EQ(again, block);
    }
    EXPECT_GE(platform::MemSize(again), c.then);
    EXPECT_TRUE(AllZero(again));
    EXPECT_EQ(platform::MemLockCount(again), 0);
    platform::MemFree(again, pool);
  }

  // The seam refuses a request that a kept block could have answered.
  platform::MemPool pool;
  platform::MemFree(platform::MemAlloc(1000, pool), pool);
  pool.RefuseRequests(pool.Requests() + 1, pool.Requests() + 1);
  EXPECT_EQ(platform::MemAlloc(500, pool), nullptr);
  platform::MemHandle next = platform::MemAlloc(500, pool);
  ASSERT_NE(next, nullptr);
  platform::MemFree(next, pool);
}

}  // namespace
