/*
 * Overwrites a description table's defaults with the row for the effect type in force or for the
 * drum note, before parameters are compared with them. It writes through table.defaults, which
 * must already point at the block's own copy.
 */
#include "convert/loaded_defaults.h"

#include <algorithm>
#include <cstring>

#include "convert/table_store.h"

namespace bulk_dump {

int ApplyEffectDefaults(BlockTable& blocks, std::uint16_t effectType[4], const BulkBlock& block,
                        std::uint32_t keyAddress, DescriptionTable& table) {
  for (const EffectCase& effect : kEffectCases) {
    if ((keyAddress & 0xFFFFF0) != effect.keyBase) continue;
    // Both type bytes must be present: data 01 00 records 0x0100. Otherwise the type recorded
    // earlier chooses the row.
    if (block.blockAddress == effect.typeAddress && block.walked >= 2) {
      effectType[effect.effect] = static_cast<std::uint16_t>(block.data[0] * 256 + block.data[1]);
    }
    LoadedTable defaults(
        blocks, TableStore::LoadTableByIndex(blocks, kClassEffectDefaults, effect.tableNumber));
    RowTable rows;
    if (defaults.get() != nullptr && rows.Attach(blocks, defaults.get()) && rows.rowSize >= 2) {
      for (std::uint32_t r = 0; r < rows.rowCount; ++r) {
        const std::uint8_t* row = rows.Row(r);
        if (LoadBigEndian16(row) != effectType[effect.effect]) continue;
        // A row's first two bytes are its type, so a 14-byte row offers 12 defaults; with 10
        // entries and firstEntry 2, only 8 are copied. The inner min keeps the unsigned
        // subtraction from wrapping.
        const std::uint32_t room = table.entryCount - std::min(effect.firstEntry, table.entryCount);
        std::memcpy(table.defaults + effect.firstEntry, row + 2,
                    std::min<std::uint32_t>(rows.rowSize - 2, room));
        break;
      }
    }
    return effect.effect;
  }
  return -1;
}

void ApplyDrumKitDefaults(const BlockTable& blocks, BlockHandle kitTable, std::uint8_t note,
                          DescriptionTable& table) {
  RowTable rows;
  if (kitTable != nullptr && rows.Attach(blocks, kitTable) && note >= kFirstDrumNote) {
    // Rows start at note 13, so note 36 reads row 23. Unlike an effect row, a kit row has no type
    // bytes and replaces defaults from entry 0.
    if (const std::uint8_t* row = rows.Row(note - kFirstDrumNote)) {
      std::memcpy(table.defaults, row, std::min<std::uint32_t>(rows.rowSize, table.entryCount));
    }
  }
}

}  // namespace bulk_dump
