// The output level of a set-up: what parameters and voices it may send. The profile stores it
// as 0-2 (Output_VQ_Level), the tables count it 1-3 (a parameter's lowest level), the command
// line names it "standard", "2" or "3"; everything between those edges holds a VqLevel.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class VqLevel : std::uint8_t { kStandard = 1, kLevel2 = 2, kLevel3 = 3 };

inline constexpr VqLevel kLevels[] = {VqLevel::kStandard, VqLevel::kLevel2, VqLevel::kLevel3};

// 1, 2 or 3, as the tables count a parameter's lowest level.
constexpr int LevelNumber(VqLevel level) { return static_cast<int>(level); }

// True when a set-up at `level` carries what the tables give lowest level `lowest` (1-3).
constexpr bool Carries(VqLevel level, int lowest) { return lowest <= LevelNumber(level); }

// The level the tables' number 1-3 counts (out of range: the nearest).
constexpr VqLevel LevelOfNumber(int number) {
  return static_cast<VqLevel>(number < 1 ? 1 : number > 3 ? 3 : number);
}

// "STANDARD", "Level 2", "Level 3".
std::string_view LevelName(VqLevel level);
// The level as --level takes it: "standard", "2", "3".
std::string_view LevelArgument(VqLevel level);
// --level: "standard" in any case, "2" or "3"; nothing for anything else.
std::optional<VqLevel> ParseLevel(std::string_view text);

// The profile's value: 0 STANDARD, 1 Level 2, 2 Level 3.
std::int16_t StoredLevel(VqLevel level);
// The level of a stored value; nothing when it is out of range.
std::optional<VqLevel> LevelFromStored(int stored);
// The level of a stored value, out of range taken to the nearest (below 0 STANDARD, above 2
// Level 3).
VqLevel NearestLevel(int stored);
