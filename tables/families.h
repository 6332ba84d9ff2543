// The compiled-in tables of each family, in the stored form, under their resource names.
#pragma once

#include <cstddef>
#include <span>

#include "platform/resource.h"

namespace tables {

// The five start events and the time resolution (start_events.cpp).
std::span<const platform::ResourceEntry> StartEventTables();
// The list of voices that need Level 3 (level3_programs.cpp).
std::span<const platform::ResourceEntry> Level3ProgramTables();
// The address ranges that choose a description table (table_list.cpp).
std::span<const platform::ResourceEntry> TableListTables();
// The 17 description tables of the bulk-dump parameter blocks (description_tables.cpp).
std::span<const platform::ResourceEntry> DescriptionTables();
// The 8 effect default tables (effect_defaults.cpp).
std::span<const platform::ResourceEntry> EffectDefaultTables();
// The 11 drum kit default tables (drum_kit_defaults.cpp).
std::span<const platform::ResourceEntry> DrumKitDefaultTables();

inline constexpr std::size_t kStartEventTableCount = 6;
inline constexpr std::size_t kLevel3ProgramTableCount = 1;
inline constexpr std::size_t kTableListTableCount = 1;
inline constexpr std::size_t kDescriptionTableCount = 17;
inline constexpr std::size_t kEffectDefaultTableCount = 8;
inline constexpr std::size_t kDrumKitDefaultTableCount = 11;

}  // namespace tables
