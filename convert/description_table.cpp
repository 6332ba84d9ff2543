/*
 * Interprets loaded table blocks, whose numbers are big-endian, for the bulk dump conversion. The
 * two Attach methods copy nothing: they keep pointers into the block they are given, so an
 * attached table lasts only as long as that block stays loaded. The free functions turn an address
 * into a table key, test a voice against the Level 3 list and load a table by address.
 */
#include "convert/description_table.h"

#include <algorithm>
#include <optional>

#include "convert/table_store.h"
#include "tables/description_layout.h"

bool DescriptionTable::Attach(const BlockTable& blocks, BlockHandle loaded) {
  table = loaded;
  const auto size = static_cast<std::size_t>(BlockSize(blocks, loaded));
  if (size < tables::kDescriptionHeaderSize) return false;
  std::uint8_t* bytes = *loaded;
  const std::optional<tables::DescriptionLayout> layout =
      tables::ReadDescriptionLayout({bytes, size});
  if (!layout) return false;
  arrayCount = layout->arrayCount;
  entryCount = layout->entryCount;
  defaults = bytes + layout->defaultsAt;
  sizes = bytes + layout->sizesAt;
  levelCategory = bytes + layout->levelCategoryAt;
  // With a null mapping, Mapping gives 0 for each entry, which SendChangedParameter takes as
  // having no channel message.
  mapping = layout->HasMapping() ? bytes + layout->mappingAt : nullptr;
  return true;
}

bool RowTable::Attach(const BlockTable& blocks, BlockHandle loaded) {
  const auto size = static_cast<std::uint32_t>(BlockSize(blocks, loaded));
  if (size < 4) return false;
  const std::uint8_t* bytes = *loaded;
  rowCount = LoadBigEndian16(bytes);
  rowSize = LoadBigEndian16(bytes + 2);
  rows = bytes + 4;
  // Only the rows that lie within the table count.
  const std::uint32_t room = rowSize == 0 ? 0 : (size - 4) / rowSize;
  // A 24-byte table with 10-byte rows has room for (24 - 4) / 10 = 2, so a header count of 5
  // becomes 2. A row size of 0 leaves no rows, and Row then gives null.
  if (rowCount > room) rowCount = static_cast<std::uint16_t>(room);
  return true;
}

TableRange FindTableRange(const BlockTable& blocks, BlockHandle tableList,
                          std::uint32_t keyAddress) {
  const auto size = static_cast<std::uint32_t>(BlockSize(blocks, tableList));
  if (size < 2) return {};
  const std::uint8_t* bytes = *tableList;
  std::uint32_t count = LoadBigEndian16(bytes);
  count = std::min(count, (size - 2) / 4 - 1);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t first = LoadBigEndian32(bytes + 2 + 4 * i);
    const std::uint32_t next = LoadBigEndian32(bytes + 2 + 4 * (i + 1));
    // Each range ends where the next address begins: with 0x020100 followed by 0x020140, key
    // 0x020110 gives index 0 and first 0x020100, while 0x020140 belongs to the next range.
    if (first <= keyAddress && keyAddress < next) return {static_cast<int>(i), first};
  }
  return {};
}

bool IsLevel3Program(BlockTable& blocks, std::uint8_t bankMsb, std::uint8_t bankLsb,
                     std::uint8_t program) {
  BlockHandle list = TableStore::LoadTable(blocks, kClassLevel3Programs, "Level3ProgList");
  bool found = false;
  if (list != nullptr) {
    const std::uint8_t* bytes = BlockLock(blocks, list);
    const auto size = static_cast<std::uint32_t>(BlockSize(blocks, list));
    const std::uint32_t count =
        size < 2 ? 0 : std::min<std::uint32_t>(LoadBigEndian16(bytes), (size - 2) / 4);
    for (std::uint32_t i = 0; i < count && !found; ++i) {
      const std::uint8_t* entry = bytes + 2 + 4 * i;
      // The fourth byte of an entry must be 0 for it to match.
      found = entry[0] == bankMsb && entry[1] == bankLsb && entry[2] == program && entry[3] == 0;
    }
    BlockUnlock(blocks, list);
    TableStore::ReleaseTable(blocks, list);
  }
  return found;
}

BlockHandle LoadByAddress(BlockTable& blocks, std::uint32_t tableClass, std::uint32_t value) {
  AddressKey key;
  // The shift puts a 24-bit value in the upper three bytes: 0x020100 becomes 0x02010000, whose
  // first six hex digits are the value's own.
  TableStore::MakeAddressKey(value << 8, key);
  key.text[0] = 6;
  return TableStore::LoadTable(blocks, tableClass, key.c_str());
}
