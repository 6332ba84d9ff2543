/*
 * Copies resource bytes into pool blocks that the caller then owns. The prepared route searches
 * the pool's cache first; a miss loads the stored bytes, transforms them in place and caches the
 * result.
 */
#include "platform/resource.h"

#include <cstring>
#include <new>

namespace platform {

MemHandle LoadResource(const ResourceEntry& entry, MemPool& pool) {
  MemHandle copy = MemAlloc(static_cast<std::uint32_t>(entry.stored.size()), pool);
  if (copy == nullptr) return nullptr;
  if (!entry.stored.empty())
    std::memcpy(MemAddress(copy), entry.stored.data(), entry.stored.size());
  return copy;
}

MemHandle LoadPreparedResource(const ResourceEntry& entry, MemPool& pool,
                               void (*prepare)(MemHandle copy, std::uint32_t size)) {
  const auto size = static_cast<std::uint32_t>(entry.stored.size());
  for (const MemPool::PreparedResource& prepared : pool.prepared) {
    // The key is the entry's address, so entries must stay put for the pool's life; once cached,
    // prepare is not called.
    if (prepared.resource != &entry) continue;
    MemHandle copy = MemAlloc(size, pool);
    if (copy == nullptr) return nullptr;
    if (size != 0) std::memcpy(MemAddress(copy), prepared.bytes.data(), size);
    return copy;
  }
  MemHandle copy = LoadResource(entry, pool);
  if (copy == nullptr) return nullptr;
  prepare(copy, size);
  // Kept when memory allows; otherwise the next load prepares it again.
  try {
    const std::uint8_t* bytes = MemAddress(copy);
    // Saved before the caller gets the copy, so its later writes cannot reach the cache.
    pool.prepared.push_back({&entry, std::vector<std::uint8_t>(bytes, bytes + size)});
  } catch (const std::bad_alloc&) {
  }
  return copy;
}

}  // namespace platform
