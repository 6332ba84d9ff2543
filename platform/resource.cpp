/*
 * Copies a resource's compiled-in bytes into a pool block the caller frees.
 */
#include "platform/resource.h"

#include <cstring>

namespace platform {

MemHandle LoadResource(const ResourceEntry& entry, MemPool& pool) {
  MemHandle copy = MemAlloc(static_cast<std::uint32_t>(entry.stored.size()), pool);
  if (copy == nullptr) return nullptr;
  // An empty span's data may be null, which memcpy forbids.
  if (!entry.stored.empty())
    std::memcpy(MemAddress(copy), entry.stored.data(), entry.stored.size());
  return copy;
}

}  // namespace platform
