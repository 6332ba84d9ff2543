// Every compiled-in table, gathered from the table families.
#include <array>
#include <cassert>
#include <cstddef>

#include "platform/resource.h"
#include "tables/families.h"

namespace platform {
namespace {

constexpr std::size_t kTableCount =
    tables::kStartEventTableCount + tables::kLevel3ProgramTableCount +
    tables::kTableListTableCount + tables::kDescriptionTableCount +
    tables::kEffectDefaultTableCount + tables::kDrumKitDefaultTableCount;
static_assert(kTableCount == 44);  // 5 start events, 1 resolution, 1 + 1 lists, 17 + 8 + 11

std::array<ResourceEntry, kTableCount> GatherTables() {
  std::array<ResourceEntry, kTableCount> all{};
  std::size_t next = 0;
  for (std::span<const ResourceEntry> family :
       {tables::StartEventTables(), tables::Level3ProgramTables(), tables::TableListTables(),
        tables::DescriptionTables(), tables::EffectDefaultTables(),
        tables::DrumKitDefaultTables()}) {
    for (const ResourceEntry& entry : family) all.at(next++) = entry;
  }
  assert(next == kTableCount);
  return all;
}

}  // namespace

std::span<const ResourceEntry> CompiledResources() {
  static const std::array<ResourceEntry, kTableCount> all = GatherTables();
  return all;
}

}  // namespace platform
