// Reads the project's compiled-in tables (tables::CompiledResources)
// in their used form: the stored bytes with the two bytes of every pair exchanged back.
//
// Only what the generator needs: the description tables' arrays, the rows of the effect
// default tables and the rows of the drum kit default tables. Every function gives an empty
// result when the table is missing or too short for its own header, so a broken table shows
// up as a failed check in the caller rather than a crash.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/dumpgen/smf_writer.h"

namespace dumpgen {

// The named table's used form, padding included; empty when there is no such table.
Bytes UsedTable(std::string_view name);

// A description table: one entry per parameter byte of its block.
struct DescriptionTable {
  int arrayCount = 0;                  // 3, or 4 with `mapping`
  Bytes defaults;                      // power-on values; 0xFF "always sent", 0xFE "never sent"
  Bytes sizes;                         // bytes of the parameter starting here, 0 on following bytes
  Bytes levelCategory;                 // low nibble lowest level, high nibble category
  std::vector<std::uint16_t> mapping;  // 4-array tables only

  std::size_t entryCount() const { return defaults.size(); }
};
std::optional<DescriptionTable> LoadDescriptionTable(std::string_view name);

// The default bytes of the row for `typeWord` (effect type MSB * 256 + LSB) in the effect
// default table `name` (EFDF_...): rowSize - 2 bytes; nothing when no row has that type.
std::optional<Bytes> EffectDefaultRow(std::string_view name, std::uint16_t typeWord);
// The types (MSB * 256 + LSB) that have a row in the effect default table `name`, in its order.
std::vector<std::uint16_t> EffectTypesWithRows(std::string_view name);

// A drum kit as bank MSB * 65536 + bank LSB * 256 + program, e.g. 0x7F0000.
using Kit = std::uint32_t;
inline constexpr Kit kStandardKit = 0x7F0000;

// The name of the drum kit default table of `kit` (DRDF_...); empty when there is none.
std::string_view DrumKitTableName(Kit kit);

// The 16 power-on bytes of drum set-up `note` (13-91) for `kit`; nothing when the kit has no
// table or the note no row.
std::optional<Bytes> DrumKitRow(Kit kit, std::uint8_t note);

inline constexpr std::uint8_t kFirstDrumNote = 13;
inline constexpr std::uint8_t kLastDrumNote = 91;

}  // namespace dumpgen
