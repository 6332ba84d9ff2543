#include "platform/memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace platform {

struct MemBlock {
  std::uint32_t capacity;
  int lockCount;
  std::uint8_t* data;
};

namespace {

// Freed blocks of up to kPooledCapacity bytes are kept and handed out again, so that the
// many small event blocks of a track cost no heap traffic after the first few.
constexpr std::uint32_t kPooledCapacity = 64;
constexpr int kPoolLimit = 256;
MemBlock* pool[kPoolLimit];
int pooled = 0;

std::uint32_t allocationLimit = 0;

bool Refused(std::uint32_t size) { return allocationLimit != 0 && size > allocationLimit; }

}  // namespace

void SetAllocationLimitForTesting(std::uint32_t limit) { allocationLimit = limit; }

MemHandle MemAlloc(std::uint32_t size) {
  if (Refused(size)) return nullptr;
  if (size <= kPooledCapacity && pooled > 0) {
    MemBlock* block = pool[--pooled];
    std::memset(block->data, 0, kPooledCapacity);  // a constant size: a few stores, no call
    block->lockCount = 0;
    return block;
  }
  const std::uint32_t capacity = size <= kPooledCapacity ? kPooledCapacity : size;
  auto* block = new (std::nothrow) MemBlock{capacity, 0, nullptr};
  if (block == nullptr) return nullptr;
  block->data = static_cast<std::uint8_t*>(std::calloc(capacity, 1));
  if (block->data == nullptr) {
    delete block;
    return nullptr;
  }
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

MemHandle MemReAlloc(MemHandle block, std::uint32_t size) {
  if (size <= block->capacity) return block;
  if (Refused(size)) return nullptr;
  std::uint64_t grown = static_cast<std::uint64_t>(block->capacity) * 2;
  if (grown < size) grown = size;
  if (grown > 0xFFFFFFFFu) grown = 0xFFFFFFFFu;
  auto* data = static_cast<std::uint8_t*>(std::realloc(block->data, grown));
  if (data == nullptr && grown > size) {
    grown = size;  // no room for the headroom: ask for exactly what is needed
    data = static_cast<std::uint8_t*>(std::realloc(block->data, grown));
  }
  if (data == nullptr) return nullptr;
  block->data = data;
  block->capacity = static_cast<std::uint32_t>(grown);
  return block;
}

std::uint32_t MemSize(MemHandle block) { return block->capacity; }

void MemFree(MemHandle block) {
  if (block == nullptr) return;
  if (block->capacity == kPooledCapacity && pooled < kPoolLimit) {
    pool[pooled++] = block;
    return;
  }
  std::free(block->data);
  delete block;
}

}  // namespace platform
