// Every compiled-in table, gathered from the table families.
#include "tables/resources.h"

#include <span>

namespace tables {
namespace {

static_assert(kTableCount == 44);  // 5 start events, 1 resolution, 1 + 1 lists, 17 + 8 + 11

// This order decides the order of CompiledResources and which entry FindResource meets first.
std::array<std::span<const platform::ResourceEntry>, 6> Families() {
  return {StartEventTables(),  Level3ProgramTables(), TableListTables(),
          DescriptionTables(), EffectDefaultTables(), DrumKitDefaultTables()};
}

}  // namespace

std::array<platform::ResourceEntry, kTableCount> CompiledResources() {
  std::array<platform::ResourceEntry, kTableCount> all{};
  std::size_t next = 0;
  for (std::span<const platform::ResourceEntry> family : Families()) {
    // at() throws if the families hold more entries than kTableCount, rather than writing past the
    // array.
    for (const platform::ResourceEntry& entry : family) all.at(next++) = entry;
  }
  return all;
}

const platform::ResourceEntry* FindResource(std::string_view name) {
  for (std::span<const platform::ResourceEntry> family : Families()) {
    for (const platform::ResourceEntry& entry : family) {
      // `entry` refers to the element the span views, so the returned pointer does not depend on
      // the temporary array from Families().
      if (entry.name == name) return &entry;
    }
  }
  return nullptr;
}

}  // namespace tables
