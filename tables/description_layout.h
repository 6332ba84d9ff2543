// The one reader of a description table's layout, for the converter, the generator and the
// tests. A loaded table (pairs exchanged back) starts with a header:
//   arrayCount (8 bits: 3, or 4 with the mapping), then four 16-bit big-endian offsets from
//   the table start: defaults, sizes, levelCategory, mapping (with 3 arrays: the table's end).
// The entry count n is offset(sizes) - offset(defaults); the arrays hold n bytes each, the
// mapping n big-endian words.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace tables {

struct DescriptionLayout {
  std::uint8_t arrayCount = 0;
  std::uint32_t entryCount = 0;
  std::uint32_t defaultsAt = 0;
  std::uint32_t sizesAt = 0;
  std::uint32_t levelCategoryAt = 0;
  std::uint32_t mappingAt = 0;  // read only when HasMapping()

  bool HasMapping() const { return arrayCount == 4; }
};

inline constexpr std::uint32_t kDescriptionHeaderSize = 9;

// The layout of a loaded table; nothing when the header is cut short or an array it names
// does not lie within the table.
constexpr std::optional<DescriptionLayout> ReadDescriptionLayout(
    std::span<const std::uint8_t> table) {
  if (table.size() < kDescriptionHeaderSize) return std::nullopt;
  auto offset = [&](std::size_t at) -> std::uint32_t {
    return std::uint32_t{table[at]} << 8 | table[at + 1];
  };
  DescriptionLayout layout;
  layout.arrayCount = table[0];
  layout.defaultsAt = offset(1);
  layout.sizesAt = offset(3);
  layout.levelCategoryAt = offset(5);
  layout.mappingAt = offset(7);
  if (layout.sizesAt < layout.defaultsAt) return std::nullopt;
  layout.entryCount = layout.sizesAt - layout.defaultsAt;
  const std::size_t size = table.size();
  if (layout.sizesAt + layout.entryCount > size) return std::nullopt;
  if (layout.levelCategoryAt + layout.entryCount > size) return std::nullopt;
  if (layout.HasMapping() && layout.mappingAt + 2 * layout.entryCount > size) return std::nullopt;
  return layout;
}

}  // namespace tables
