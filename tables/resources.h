// Every compiled-in table of the program, under its resource name.
#pragma once

#include <array>
#include <string_view>

#include "platform/resource.h"
#include "tables/families.h"

namespace tables {

inline constexpr std::size_t kTableCount = kStartEventTableCount + kLevel3ProgramTableCount +
                                           kTableListTableCount + kDescriptionTableCount +
                                           kEffectDefaultTableCount + kDrumKitDefaultTableCount;

// All of them, family by family.
std::array<platform::ResourceEntry, kTableCount> CompiledResources();

// The table of that name, or null.
const platform::ResourceEntry* FindResource(std::string_view name);

}  // namespace tables
