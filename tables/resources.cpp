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

namespace {

// The families name their tables with a prefix of their own: a name is looked for in the
// family of its prefix first (a conversion looks a table up for every bulk block), then in all
// of them, so that a table named otherwise is found all the same.
struct FamilyPrefix {
  std::string_view prefix;
  std::size_t family;  // in Families()
};
constexpr FamilyPrefix kFamilyPrefixes[] = {
    {"EX4C_", 3}, {"DRDF_", 5}, {"EFDF_", 4},  {"VQEX_", 0},
    {"STR_", 0},  {"L3PR_", 1}, {"_4CTB_", 2},
};

const platform::ResourceEntry* FindIn(std::span<const platform::ResourceEntry> family,
                                      std::string_view name) {
  for (const platform::ResourceEntry& entry : family) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

}  // namespace

const platform::ResourceEntry* FindResource(std::string_view name) {
  const auto families = Families();
  for (const FamilyPrefix& named : kFamilyPrefixes) {
    if (!name.starts_with(named.prefix)) continue;
    if (const platform::ResourceEntry* found = FindIn(families[named.family], name)) return found;
    break;
  }
  for (std::span<const platform::ResourceEntry> family : families) {
    if (const platform::ResourceEntry* found = FindIn(family, name)) return found;
  }
  return nullptr;
}

}  // namespace tables
