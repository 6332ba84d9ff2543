// The effect and drum defaults: the rows of an effect type or a drum kit that replace a
// description table's own defaults for the block being converted.
#pragma once

#include <cstdint>

#include "convert/bulk_block.h"
#include "convert/description_table.h"

namespace bulk_dump {

// Which effect default table serves a block, by keyAddress & 0xFFFFF0.
struct EffectCase {
  std::uint32_t keyBase;
  std::uint16_t tableNumber;  // class "EfDf"
  int effect;                 // index into effectType
  std::uint32_t typeAddress;  // a block starting here records the type; 0 = none
  std::uint32_t firstEntry;   // first defaults entry replaced
};

inline constexpr EffectCase kEffectCases[] = {
    {0x020100, 128, 0, 0x020100, 2}, {0x020110, 129, 0, 0, 0},
    {0x020120, 130, 1, 0x020120, 2}, {0x020130, 131, 1, 0, 0},
    {0x020140, 132, 2, 0x020140, 2}, {0x020150, 132, 2, 0x020140, 2},
    {0x020160, 132, 2, 0x020140, 2}, {0x020170, 133, 2, 0, 0},
    {0x030000, 134, 3, 0x030000, 2}, {0x030010, 134, 3, 0x030000, 2},
    {0x030020, 135, 3, 0, 0},
};

inline constexpr std::uint32_t kStandardKit = tables::kStandardKit;
inline constexpr std::uint8_t kFirstDrumNote = 13;

// An effect block that starts at its effect's type address records the type, before any
// parameter is tested and at every level; then the default row of the type in force replaces
// the defaults of the effect's parameters. A type without a row keeps the table's own. Gives the
// effect's index into effectType, or -1 for a block of no effect.
int ApplyEffectDefaults(BlockTable& blocks, std::uint16_t effectType[4], const BulkBlock& block,
                        std::uint32_t keyAddress, DescriptionTable& table);

// A drum set-up block takes the defaults of its kit's row for its note, from the kit's loaded
// table (HeldTables::DrumKit: a kit without a table takes the standard kit's); a note without a
// row, or a kit table that could not be loaded (null), keeps the description table's own.
void ApplyDrumKitDefaults(const BlockTable& blocks, BlockHandle kitTable, std::uint8_t note,
                          DescriptionTable& table);

}  // namespace bulk_dump
