// The platform memory service for sanitizer builds of the fuzz targets: every block is its own
// heap allocation of exactly the size asked for, and freed blocks are given back at once, so
// that AddressSanitizer sees a read behind the end of a block and the use of a freed one.
// (The ordinary service keeps small blocks in a pool and rounds them up to 64 bytes, which
// hides both.) Growth still keeps geometric headroom, poisoned until it is asked for, so
// appending stays cheap; bytes added by growth are not zero, as the interface allows.
//
// Linked into the fuzz programs ahead of pellum_platform, it takes the place of
// platform/memory.cpp; the interface is platform/memory.h.
#include <sanitizer/asan_interface.h>

#include <cstdlib>
#include <cstring>

#include "platform/memory.h"

namespace platform {

struct MemBlock {
  std::uint32_t capacity;  // what MemSize gives: the largest size asked for
  std::uint32_t reserved;  // what is allocated; the bytes beyond capacity are poisoned
  int lockCount;
  std::uint8_t* data;
};

namespace {

constexpr std::uint8_t kGrowthFill = 0xBE;  // what grown bytes hold, the same on every run

void Poison(MemBlock* block) {
  ASAN_POISON_MEMORY_REGION(block->data + block->capacity, block->reserved - block->capacity);
}

}  // namespace

// Nothing is kept: MemFree gives every block back at once.
MemPool::~MemPool() = default;

MemHandle MemAlloc(std::uint32_t size, MemPool& pool) {
  if (pool.Refuses(size)) return nullptr;
  auto* data = static_cast<std::uint8_t*>(std::calloc(size == 0 ? 1 : size, 1));
  if (data == nullptr) return nullptr;
  auto* block = static_cast<MemBlock*>(std::malloc(sizeof(MemBlock)));
  if (block == nullptr) {
    std::free(data);
    return nullptr;
  }
  *block = MemBlock{size, size == 0 ? 1 : size, 0, data};
  Poison(block);
  return block;
}

std::uint8_t* MemLock(MemHandle block) {
  ++block->lockCount;
  return block->data;
}

int MemUnlock(MemHandle block) {
  if (block->lockCount > 0) --block->lockCount;
  return block->lockCount;
}

std::uint8_t* MemAddress(MemHandle block) { return block->data; }

int MemLockCount(MemHandle block) { return block->lockCount; }

MemHandle MemReAlloc(MemHandle block, std::uint32_t size, MemPool& pool) {
  if (size <= block->capacity) return block;
  if (pool.Refuses(size)) return nullptr;
  if (size > block->reserved) {
    std::uint64_t reserve = std::uint64_t{block->reserved} * 2;
    if (reserve < size) reserve = size;
    if (reserve > 0xFFFFFFFFu) reserve = 0xFFFFFFFFu;
    auto* data = static_cast<std::uint8_t*>(std::malloc(reserve));
    if (data == nullptr) return nullptr;
    std::memcpy(data, block->data, block->capacity);
    std::free(block->data);
    block->data = data;
    block->reserved = static_cast<std::uint32_t>(reserve);
  }
  ASAN_UNPOISON_MEMORY_REGION(block->data + block->capacity, size - block->capacity);
  std::memset(block->data + block->capacity, kGrowthFill, size - block->capacity);
  block->capacity = size;
  Poison(block);
  return block;
}

std::uint32_t MemSize(MemHandle block) { return block->capacity; }

void MemFree(MemHandle block, MemPool& /*pool*/) {
  if (block == nullptr) return;
  ASAN_UNPOISON_MEMORY_REGION(block->data, block->reserved);
  std::free(block->data);
  std::free(block);
}

// Zeroed pages are an ordinary allocation of exactly the size asked for here, so that a read
// behind their end is seen too.
void* AllocateZeroedPages(std::size_t size) { return std::calloc(size == 0 ? 1 : size, 1); }

void FreeZeroedPages(void* data, std::size_t /*size*/) { std::free(data); }

}  // namespace platform
