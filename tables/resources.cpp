// Every compiled-in table, gathered from the table families.
#include "tables/resources.h"

#include <algorithm>
#include <span>

namespace tables {
namespace {

static_assert(kTableCount == 44);  // 5 start events, 1 resolution, 1 + 1 lists, 17 + 8 + 11

std::array<std::span<const platform::ResourceEntry>, 6> Families() {
  return {StartEventTables(),  Level3ProgramTables(), TableListTables(),
          DescriptionTables(), EffectDefaultTables(), DrumKitDefaultTables()};
}

}  // namespace

std::array<platform::ResourceEntry, kTableCount> CompiledResources() {
  std::array<platform::ResourceEntry, kTableCount> all{};
  std::size_t next = 0;
  for (std::span<const platform::ResourceEntry> family : Families()) {
    for (const platform::ResourceEntry& entry : family) all.at(next++) = entry;
  }
  return all;
}

namespace {

// Shorter names first, names of one length in their order: most steps of a search are then
// decided by the length alone.
bool Before(std::string_view a, std::string_view b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// Every table, in that order, made once: a conversion looks a table up for every bulk block.
const std::array<const platform::ResourceEntry*, kTableCount>& SortedResources() {
  static const std::array<const platform::ResourceEntry*, kTableCount> sorted = [] {
    std::array<const platform::ResourceEntry*, kTableCount> all{};
    std::size_t next = 0;
    for (std::span<const platform::ResourceEntry> family : Families()) {
      for (const platform::ResourceEntry& entry : family) all.at(next++) = &entry;
    }
    std::sort(all.begin(), all.end(),
              [](const platform::ResourceEntry* a, const platform::ResourceEntry* b) {
                return Before(a->name, b->name);
              });
    return all;
  }();
  return sorted;
}

}  // namespace

const platform::ResourceEntry* FindResource(std::string_view name) {
  const auto& sorted = SortedResources();
  const auto found = std::lower_bound(sorted.begin(), sorted.end(), name,
                                      [](const platform::ResourceEntry* entry, std::string_view n) {
                                        return Before(entry->name, n);
                                      });
  return found != sorted.end() && (*found)->name == name ? *found : nullptr;
}

}  // namespace tables
