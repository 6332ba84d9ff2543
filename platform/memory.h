// Movable heap memory with a lock count: the memory service that the block table is built on.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct MemBlock;
using MemHandle = MemBlock*;

// What one owner of memory (one block table, so one conversion) keeps to itself: the small
// freed blocks it hands out again, and the test seam that refuses requests. A pool is used by
// one thread at a time; two conversions on two threads each have their own.
class MemPool {
 public:
  MemPool() = default;
  MemPool(const MemPool&) = delete;
  MemPool& operator=(const MemPool&) = delete;
  ~MemPool();  // gives the kept blocks back

  // Test seam: refuse every MemAlloc or MemReAlloc that asks for more than `limit` bytes
  // (0 removes the limit).
  void RefuseAbove(std::uint32_t limit) { limit_ = limit; }
  // Test seam: refuse the requests numbered `first` to `last` (counted from 1 over the pool's
  // life; first 0 refuses none). Every MemAlloc and every MemReAlloc that needs more memory is
  // a request.
  void RefuseRequests(std::uint64_t first, std::uint64_t last) {
    refuseFirst_ = first;
    refuseLast_ = last;
  }
  // Requests seen so far, refused ones included.
  std::uint64_t Requests() const { return requests_; }

  // Counts a request of `size` bytes and tells whether the seam refuses it.
  bool Refuses(std::uint32_t size) {
    ++requests_;
    if (refuseFirst_ != 0 && requests_ >= refuseFirst_ && requests_ <= refuseLast_) return true;
    return limit_ != 0 && size > limit_;
  }

  // Blocks of up to kPooledCapacity bytes are kept on MemFree and handed out again.
  static constexpr std::uint32_t kPooledCapacity = 64;
  static constexpr int kLimit = 256;
  MemBlock* kept[kLimit] = {};
  int keptCount = 0;
  // And a few larger heap blocks, of up to kKeptLargeCapacity bytes: the tables a conversion
  // loads and gives back again for every bulk block.
  static constexpr std::uint32_t kKeptLargeCapacity = 4096;
  static constexpr int kLargeLimit = 4;
  MemBlock* keptLarge[kLargeLimit] = {};
  int keptLargeCount = 0;

  // The resources loaded from this pool in their used form (LoadPreparedResource), each made
  // once and kept for the pool's life, by the resource they were made from.
  struct PreparedResource {
    const void* resource;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<PreparedResource> prepared;

 private:
  std::uint32_t limit_ = 0;
  std::uint64_t refuseFirst_ = 0;
  std::uint64_t refuseLast_ = 0;
  std::uint64_t requests_ = 0;
};

// A zero-filled block of at least `size` bytes, or null when memory is refused.
MemHandle MemAlloc(std::uint32_t size, MemPool& pool);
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
MemHandle MemReAlloc(MemHandle block, std::uint32_t size, MemPool& pool);
// The actual size of the block, which may be larger than was asked for.
std::uint32_t MemSize(MemHandle block);
// Releases the block. Small blocks, and a few of up to 4 KB, are kept in the pool for the
// pool's next MemAlloc.
void MemFree(MemHandle block, MemPool& pool);
// The current lock count.
int MemLockCount(MemHandle block);

}  // namespace platform
