// Compiled-in raw-data resources, each with its name and its stored bytes (the table library,
// tables/resources.h, holds the program's own).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/memory.h"

namespace platform {

struct ResourceEntry {
  std::string_view name;
  std::span<const std::uint8_t> stored;  // the stored form, size = the stored size
  // The same bytes in their used form, where the program compiles that in as well, to read it
  // in place; empty otherwise. Loading a resource always starts from the stored form.
  std::span<const std::uint8_t> used = {};
};

// Loads a private, writable copy of the resource's stored bytes from the pool; null when
// memory is refused. The copy is a memory block of its own: lock, unlock and free it with the
// Mem* calls and the same pool.
MemHandle LoadResource(const ResourceEntry& entry, MemPool& pool);

// As LoadResource, but the copy is in the resource's used form, which `prepare` makes of a copy
// of the stored bytes in place. The pool keeps the used form of each resource it has prepared,
// so that a resource loaded again and again (a conversion's tables, for every bulk block) is
// prepared once and then copied. Each load is one request of the pool's memory, as with
// LoadResource.
MemHandle LoadPreparedResource(const ResourceEntry& entry, MemPool& pool,
                               void (*prepare)(MemHandle copy, std::uint32_t size));

}  // namespace platform
