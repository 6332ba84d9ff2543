// The compiled-in tables in their used form, read in place for the model: the description tables
// of every block, the effect default rows, the drum kit rows and the Level 3 voice list.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "state/memory_map.h"
#include "tables/device_layout.h"

namespace state::detail {

// One description table's arrays, read in place from the compiled-in used form.
struct Description {
  std::string_view name;
  Address key = 0;  // the first address of its range
  std::span<const std::uint8_t> defaults;
  std::span<const std::uint8_t> sizes;
  std::span<const std::uint8_t> levelCategory;
  std::span<const std::uint8_t> mapping;  // 16-bit big-endian words; empty for 3-array tables

  std::size_t EntryCount() const { return defaults.size(); }
  std::uint16_t Mapping(std::size_t entry) const {
    if (2 * entry + 1 >= mapping.size()) return 0;
    return static_cast<std::uint16_t>(mapping[2 * entry] << 8 | mapping[2 * entry + 1]);
  }
};

// A row table, in place: rowCount rows of rowSize bytes behind a 4-byte head.
struct Rows {
  std::span<const std::uint8_t> bytes;
  std::size_t count = 0;
  std::size_t size = 0;
  const std::uint8_t* Row(std::size_t index) const { return bytes.data() + 4 + index * size; }
};

// The blocks of an effect: the block holding the type (its parameters from entry 2) and the
// second block (from entry 0), each with its default rows.
struct EffectBlocks {
  Address typeBlock;
  Address secondBlock;
  std::string_view typeRows;
  std::string_view secondRows;
};
inline constexpr EffectBlocks kEffectBlocks[4] = {
    {0x020100, 0x020110, "EFDF_DEFTABLE_REVERB", "EFDF_DEFTABLE_REVERB2"},
    {0x020120, 0x020130, "EFDF_DEFTABLE_CHORUS", "EFDF_DEFTABLE_CHORUS2"},
    {0x020140, 0x020170, "EFDF_DEFTABLE_VARIATION", "EFDF_DEFTABLE_VARIATION2"},
    {0x030000, 0x030020, "EFDF_DEFTABLE_DISTORTION", "EFDF_DEFTABLE_DISTORTION2"},
};
inline constexpr std::size_t kTypeBytes = 2;

inline constexpr std::uint32_t kStandardKit = tables::kStandardKit;
inline constexpr std::uint8_t kFirstKitNote = 13;

class ModelTables {
 public:
  static const ModelTables& Get();

  // The description table of a block, by its table key (e.g. 0x080900).
  const Description* DescriptionOf(Address tableKey) const;
  // The default bytes of the row for `type` in the effect default table `name`; empty when no
  // row holds that type.
  std::span<const std::uint8_t> EffectRow(std::string_view name, std::uint16_t type) const;
  // The 16 bytes of a drum note's row in `kit`'s table; empty when the kit has no table or the
  // note no row.
  std::span<const std::uint8_t> DrumKitRow(std::uint32_t kit, std::uint8_t note) const;
  bool HasKitTable(std::uint32_t kit) const;
  bool IsLevel3Voice(std::uint8_t bankMsb, std::uint8_t bankLsb, std::uint8_t program) const;

 private:
  ModelTables();

  std::vector<Description> descriptions_;
  struct NamedRows {
    std::string_view name;
    std::uint32_t kit = 0;
    Rows rows;
  };
  std::vector<NamedRows> effectRows_;
  std::vector<NamedRows> kitRows_;
  std::span<const std::uint8_t> level3List_;  // 4 bytes a voice behind a 2-byte count
  std::size_t level3Count_ = 0;
};

}  // namespace state::detail
