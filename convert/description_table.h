// Reading the tables that drive the bulk dump conversion (Converter::ConvertBulkDump): the
// description tables, the rows of defaults, the table list and the Level 3 voice list.
#pragma once

#include <cstdint>

#include "convert/table_store.h"
#include "smf/block.h"

// A loaded description table: per parameter byte its default, size, lowest level and category,
// and for part and drum tables the channel message it maps to.
struct DescriptionTable {
  BlockHandle table = nullptr;
  std::uint8_t arrayCount = 0;
  std::uint32_t entryCount = 0;
  // Patched by the effect and drum-kit defaults; in a conversion, the block's own copy.
  std::uint8_t* defaults = nullptr;
  const std::uint8_t* sizes = nullptr;
  const std::uint8_t* levelCategory = nullptr;
  const std::uint8_t* mapping = nullptr;  // entryCount big-endian words, or null

  // Reads the header of a table loaded into `blocks`; false when its offsets do not fit it.
  bool Attach(const BlockTable& blocks, BlockHandle loaded);
  std::uint16_t Mapping(std::uint32_t entry) const {
    return mapping == nullptr ? 0 : LoadBigEndian16(mapping + 2 * entry);
  }
};

// A loaded table of rows (the effect and drum-kit defaults): rowCount rows of rowSize bytes.
struct RowTable {
  std::uint16_t rowCount = 0;
  std::uint16_t rowSize = 0;
  const std::uint8_t* rows = nullptr;

  bool Attach(const BlockTable& blocks, BlockHandle loaded);
  const std::uint8_t* Row(std::uint32_t index) const {
    return index < rowCount ? rows + std::uint32_t{rowSize} * index : nullptr;
  }
};

// The description-table range of a key address: index and first address, or -1.
struct TableRange {
  int index = -1;
  std::uint32_t first = 0;
};
TableRange FindTableRange(const BlockTable& blocks, BlockHandle tableList,
                          std::uint32_t keyAddress);

// True when the Level 3 voice list holds bank MSB, bank LSB and program.
// The list is loaded into `blocks` for the time of the call.
bool IsLevel3Program(BlockTable& blocks, std::uint8_t bankMsb, std::uint8_t bankLsb,
                     std::uint8_t program);

// Loads a table for the time of one block and gives it back at the end of the scope.
class LoadedTable {
 public:
  LoadedTable(BlockTable& blocks, BlockHandle table) : blocks_(blocks), table_(table) {
    if (table_ != nullptr) BlockLock(blocks_, table_);
  }
  LoadedTable(const LoadedTable&) = delete;
  LoadedTable& operator=(const LoadedTable&) = delete;
  ~LoadedTable() {
    if (table_ == nullptr) return;
    BlockUnlock(blocks_, table_);
    TableStore::ReleaseTable(blocks_, table_);
  }
  BlockHandle get() const { return table_; }

 private:
  BlockTable& blocks_;
  BlockHandle table_;
};

// The table of class `tableClass` whose name is the address key of `value` (six digits).
BlockHandle LoadByAddress(BlockTable& blocks, std::uint32_t tableClass, std::uint32_t value);
