/*
 * Converts a level to its words and its stored number and back, resting throughout on the
 * enumerators being 1 to 3, one above both the stored value and the row in the word table.
 */
#include "convert/vq_level.h"

#include <algorithm>
#include <cstddef>

namespace {

struct LevelWords {
  std::string_view name;      // as the dialogs and reports name the level
  std::string_view argument;  // as --level takes it
};
// Rows stand in level order, because WordsOf takes the level number less one as index: Level 2
// reads row 1.
constexpr LevelWords kWords[] = {{"STANDARD", "standard"}, {"Level 2", "2"}, {"Level 3", "3"}};

const LevelWords& WordsOf(VqLevel level) {
  return kWords[static_cast<std::size_t>(std::clamp(LevelNumber(level), 1, 3) - 1)];
}

}  // namespace

std::string_view LevelName(VqLevel level) { return WordsOf(level).name; }

std::string_view LevelArgument(VqLevel level) { return WordsOf(level).argument; }

std::optional<VqLevel> ParseLevel(std::string_view text) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  constexpr std::string_view kStandard = "standard";
  // Sizes are compared first, since this form of std::equal reads as many characters of the second
  // text as the first one has.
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
  // Checked before the cast, so 3 gives nothing instead of a fourth, unnamed level.
  if (stored < 0 || stored > 2) return std::nullopt;
  return static_cast<VqLevel>(stored + 1);
}

VqLevel NearestLevel(int stored) { return static_cast<VqLevel>(std::clamp(stored, 0, 2) + 1); }
