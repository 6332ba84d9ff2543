#include "convert/vq_level.h"

#include <algorithm>

std::string_view LevelName(VqLevel level) {
  switch (level) {
    case VqLevel::kStandard:
      return "STANDARD";
    case VqLevel::kLevel2:
      return "Level 2";
    case VqLevel::kLevel3:
      break;
  }
  return "Level 3";
}

std::string_view LevelArgument(VqLevel level) {
  switch (level) {
    case VqLevel::kStandard:
      return "standard";
    case VqLevel::kLevel2:
      return "2";
    case VqLevel::kLevel3:
      break;
  }
  return "3";
}

std::optional<VqLevel> ParseLevel(std::string_view text) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  constexpr std::string_view kStandard = "standard";
  if (text.size() == kStandard.size() &&
      std::equal(text.begin(), text.end(), kStandard.begin(),
                 [&](char a, char b) { return lower(a) == b; })) {
    return VqLevel::kStandard;
  }
  if (text == "2") return VqLevel::kLevel2;
  if (text == "3") return VqLevel::kLevel3;
  return std::nullopt;
}

std::int16_t StoredLevel(VqLevel level) {
  return static_cast<std::int16_t>(LevelNumber(level) - 1);
}

std::optional<VqLevel> LevelFromStored(int stored) {
  if (stored < 0 || stored > 2) return std::nullopt;
  return static_cast<VqLevel>(stored + 1);
}

VqLevel NearestLevel(int stored) { return static_cast<VqLevel>(std::clamp(stored, 0, 2) + 1); }
