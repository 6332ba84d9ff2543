#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace platform {

struct MemBlock {
  std::uint32_t capacity;
  int lockCount;
  std::uint8_t* data;
  std::size_t mappedLength = 0;  // a mapping of its own (see MapZeroed); 0 for heap memory
};

namespace {

// Freed blocks of up to kPooledCapacity bytes are kept in the owner's pool and handed out
// again, so that the many small event blocks of a track cost no heap traffic after the first
// few.
constexpr std::uint32_t kPooledCapacity = MemPool::kPooledCapacity;

// Blocks of kMappedSize bytes and more (file images, whole tracks) are mappings of their own.
// The system hands them out zero-filled, so nothing is cleared twice; mremap grows them by
// moving page tables instead of copying bytes; and they are offered 2 MB pages, which cut the
// page faults of first touching a large image by up to 512 times.
constexpr std::uint64_t kMappedSize = 1 << 20;

std::size_t PageRounded(std::uint64_t size) {
  const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  return static_cast<std::size_t>((size + page - 1) / page * page);
}

std::uint32_t CapacityOf(std::size_t length) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(length, 0xFFFFFFFFu));
}

void OfferLargePages([[maybe_unused]] std::uint8_t* data, [[maybe_unused]] std::size_t length) {
#ifdef MADV_HUGEPAGE
  ::madvise(data, length, MADV_HUGEPAGE);  // advice only: the block works without it
#endif
}

// `length` zero-filled bytes of a new mapping that starts on a 2 MB boundary, or null. Only
// whole, aligned 2 MB pieces of a mapping can get a large page, so the mapping is made 2 MB
// longer than asked and the unaligned part in front and the excess behind are given back.
std::uint8_t* MapZeroed(std::size_t length) {
  constexpr std::size_t kLargePage = std::size_t{2} << 20;
  const std::size_t reserved = length + kLargePage;
  void* mapped =
      ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  auto* start = static_cast<std::uint8_t*>(mapped);
  const auto address = reinterpret_cast<std::uintptr_t>(start);
  const std::size_t front = (kLargePage - address % kLargePage) % kLargePage;
  if (front > 0) ::munmap(start, front);
  ::munmap(start + front + length, reserved - front - length);
  OfferLargePages(start + front, length);
  return start + front;
}

// Grows the block's memory to at least `size` bytes as a mapping (moving it out of the heap
// if it was there). False when the system refuses; the block is then untouched.
bool GrowMapped(MemBlock* block, std::uint64_t size) {
  const std::size_t length = PageRounded(size);
  if (block->mappedLength != 0) {
    void* data = ::mremap(block->data, block->mappedLength, length, MREMAP_MAYMOVE);
    if (data == MAP_FAILED) return false;
    block->data = static_cast<std::uint8_t*>(data);
    OfferLargePages(block->data, length);
  } else {
    std::uint8_t* data = MapZeroed(length);
    if (data == nullptr) return false;
    std::memcpy(data, block->data, block->capacity);
    std::free(block->data);
    block->data = data;
  }
  block->mappedLength = length;
  block->capacity = CapacityOf(length);
  return true;
}

void Release(MemBlock* block) {
  if (block->mappedLength != 0) {
    ::munmap(block->data, block->mappedLength);
  } else {
    std::free(block->data);
  }
  delete block;
}

}  // namespace

MemPool::~MemPool() {
  while (keptCount > 0) Release(kept[--keptCount]);
  while (keptLargeCount > 0) Release(keptLarge[--keptLargeCount]);
}

MemHandle MemAlloc(std::uint32_t size, MemPool& pool) {
  if (pool.Refuses(size)) return nullptr;
  if (size <= kPooledCapacity && pool.keptCount > 0) {
    MemBlock* block = pool.kept[--pool.keptCount];
    std::memset(block->data, 0, kPooledCapacity);  // a constant size: a few stores, no call
    block->lockCount = 0;
    return block;
  }
  if (size > kPooledCapacity && size <= MemPool::kKeptLargeCapacity && pool.keptLargeCount > 0) {
    // The smallest kept block that holds it.
    int best = -1;
    for (int i = 0; i < pool.keptLargeCount; ++i) {
      const std::uint32_t capacity = pool.keptLarge[i]->capacity;
      if (capacity >= size && (best < 0 || capacity < pool.keptLarge[best]->capacity)) best = i;
    }
    if (best >= 0) {
      MemBlock* block = pool.keptLarge[best];
      pool.keptLarge[best] = pool.keptLarge[--pool.keptLargeCount];
      std::memset(block->data, 0, block->capacity);
      block->lockCount = 0;
      return block;
    }
  }
  if (size >= kMappedSize) {
    const std::size_t length = PageRounded(size);
    std::uint8_t* data = MapZeroed(length);
    if (data == nullptr) return nullptr;
    auto* block = new (std::nothrow) MemBlock{CapacityOf(length), 0, data, length};
    if (block == nullptr) ::munmap(data, length);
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

MemHandle MemReAlloc(MemHandle block, std::uint32_t size, MemPool& pool) {
  if (size <= block->capacity) return block;
  if (pool.Refuses(size)) return nullptr;
  std::uint64_t grown = static_cast<std::uint64_t>(block->capacity) * 2;
  if (grown < size) grown = size;
  if (grown > 0xFFFFFFFFu) grown = 0xFFFFFFFFu;
  if (grown >= kMappedSize) {
    // No room for the headroom: ask for exactly what is needed.
    if (!GrowMapped(block, grown) && (grown == size || !GrowMapped(block, size))) return nullptr;
    return block;
  }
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

void MemFree(MemHandle block, MemPool& pool) {
  if (block == nullptr) return;
  if (block->capacity == kPooledCapacity && pool.keptCount < MemPool::kLimit) {
    pool.kept[pool.keptCount++] = block;
    return;
  }
  if (block->mappedLength == 0 && block->capacity > kPooledCapacity &&
      block->capacity <= MemPool::kKeptLargeCapacity &&
      pool.keptLargeCount < MemPool::kLargeLimit) {
    pool.keptLarge[pool.keptLargeCount++] = block;
    return;
  }
  Release(block);
}

}  // namespace platform
