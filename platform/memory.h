// Movable heap memory with a lock count: the memory service that the block table is built on.
#pragma once

#include <cstdint>

namespace platform {

struct MemBlock;
using MemHandle = MemBlock*;

// A zero-filled block of at least `size` bytes, or null when memory is refused.
MemHandle MemAlloc(std::uint32_t size);
// Adds one to the lock count and gives the data address (stable until MemReAlloc or MemFree).
std::uint8_t* MemLock(MemHandle block);
// Takes one from the lock count (never below 0) and gives the count that remains.
int MemUnlock(MemHandle block);
// The data address without touching the lock count.
std::uint8_t* MemAddress(MemHandle block);
// Grows the block to at least `size` bytes; may move it. Capacity grows geometrically, so a
// block that is grown a little at a time is copied O(log n) times. Bytes added are not
// zero-filled. Gives the (possibly new) handle, or null when memory is refused, in which
// case the old block is untouched.
MemHandle MemReAlloc(MemHandle block, std::uint32_t size);
// The actual size of the block, which may be larger than was asked for.
std::uint32_t MemSize(MemHandle block);
// Releases the block. Small blocks are kept for reuse by the next MemAlloc.
void MemFree(MemHandle block);
// The current lock count.
int MemLockCount(MemHandle block);

// Test seam: make every MemAlloc/MemReAlloc asking for more than `limit` bytes fail.
// 0 removes the limit.
void SetAllocationLimitForTesting(std::uint32_t limit);

}  // namespace platform
