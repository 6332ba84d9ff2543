/*
 * Stored tables become usable values here: UsedTable copies a resource and swaps its byte pairs,
 * and every reader starts from that copy because 16-bit values are big-endian only after the swap.
 * LoadRows then checks a row table's header against its length, and the effect functions search
 * its rows by type while the drum function indexes them by note. Nothing is cached, so each call
 * rebuilds its table and returns bytes the caller owns.
 */
#include "tools/dumpgen/tone_tables.h"

#include <utility>

#include "tables/description_layout.h"
#include "tables/resources.h"

namespace dumpgen {
namespace {

// Does no bounds check: the caller must know that `at + 1` is inside. Bytes 01 2C give 300.
unsigned BigEndian16(const Bytes& bytes, std::size_t at) {
  return static_cast<unsigned>(bytes[at] << 8 | bytes[at + 1]);
}

struct KitTable {
  Kit kit;
  std::string_view name;
};

// Matching is exact on all three bytes: 0x7F0019 is MSB 7F, LSB 00, program 25, and another LSB
// finds nothing.
constexpr KitTable kKitTables[] = {
    {0x7F0000, "DRDF_STANDARD"}, {0x7F0001, "DRDF_STANDARD2"}, {0x7F0008, "DRDF_ROOM"},
    {0x7F0010, "DRDF_ROCK"},     {0x7F0018, "DRDF_ELECTRO"},   {0x7F0019, "DRDF_ANALOG"},
    {0x7F0020, "DRDF_JAZZ"},     {0x7F0028, "DRDF_BRUSH"},     {0x7F0030, "DRDF_CLASSIC"},
    {0x7E0000, "DRDF_SFX1"},     {0x7E0001, "DRDF_SFX2"},
};

// A row table (EFDF and DRDF families): row count and row size (16 bits each), then the rows.
struct Rows {
  Bytes table;
  std::size_t count = 0;
  std::size_t size = 0;

  // Points into `table`, so it is valid only while this Rows lives; callers copy the bytes out.
  const std::uint8_t* Row(std::size_t index) const { return table.data() + 4 + index * size; }
};

std::optional<Rows> LoadRows(std::string_view name) {
  Rows rows{UsedTable(name)};
  if (rows.table.size() < 4) return std::nullopt;
  rows.count = BigEndian16(rows.table, 0);
  rows.size = BigEndian16(rows.table, 2);
  // Extra bytes at the end are accepted: 3 rows of 18 bytes need 58, so 60 pass and 57 fail. Two
  // 16-bit factors cannot overflow even a 32-bit size_t here.
  if (4 + rows.count * rows.size > rows.table.size()) return std::nullopt;
  return rows;
}

}  // namespace

Bytes UsedTable(std::string_view name) {
  const platform::ResourceEntry* entry = tables::FindResource(name);
  if (entry == nullptr) return {};
  Bytes bytes(entry->stored.begin(), entry->stored.end());
  // Stored 34 12 becomes 12 34; an odd last byte stays in place.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  return bytes;
}

std::optional<DescriptionTable> LoadDescriptionTable(std::string_view name) {
  const Bytes table = UsedTable(name);
  const std::optional<tables::DescriptionLayout> layout = tables::ReadDescriptionLayout(table);
  if (!layout) return std::nullopt;
  auto slice = [&](std::size_t at) {
    return Bytes(table.begin() + static_cast<std::ptrdiff_t>(at),
                 table.begin() + static_cast<std::ptrdiff_t>(at + layout->entryCount));
  };
  DescriptionTable out;
  out.arrayCount = layout->arrayCount;
  out.defaults = slice(layout->defaultsAt);
  out.sizes = slice(layout->sizesAt);
  out.levelCategory = slice(layout->levelCategoryAt);
  if (layout->HasMapping()) {
    for (std::size_t k = 0; k < layout->entryCount; ++k) {
      out.mapping.push_back(
          static_cast<std::uint16_t>(BigEndian16(table, layout->mappingAt + 2 * k)));
    }
  }
  return out;
}

std::optional<Bytes> EffectDefaultRow(std::string_view name, std::uint16_t typeWord) {
  const std::optional<Rows> rows = LoadRows(name);
  // A row must hold its two type bytes, or `row + 2` would pass the row's end below.
  if (!rows || rows->size < 2) return std::nullopt;
  for (std::size_t r = 0; r < rows->count; ++r) {
    const std::uint8_t* row = rows->Row(r);
    // The first matching row wins; the type bytes are left out of the result.
    if ((row[0] << 8 | row[1]) == typeWord) return Bytes(row + 2, row + rows->size);
  }
  return std::nullopt;
}

std::vector<std::uint16_t> EffectTypesWithRows(std::string_view name) {
  std::vector<std::uint16_t> types;
  const std::optional<Rows> rows = LoadRows(name);
  if (!rows || rows->size < 2) return types;
  for (std::size_t r = 0; r < rows->count; ++r) {
    types.push_back(static_cast<std::uint16_t>(rows->Row(r)[0] << 8 | rows->Row(r)[1]));
  }
  return types;
}

std::string_view DrumKitTableName(Kit kit) {
  for (const KitTable& entry : kKitTables) {
    if (entry.kit == kit) return entry.name;
  }
  return {};
}

std::optional<Bytes> DrumKitRow(Kit kit, std::uint8_t note) {
  const std::string_view name = DrumKitTableName(kit);
  // Rejecting lower notes first keeps the unsigned subtraction below from wrapping; note 13 is row
  // 0 and note 91 row 78.
  if (name.empty() || note < kFirstDrumNote) return std::nullopt;
  const std::optional<Rows> rows = LoadRows(name);
  const std::size_t index = note - kFirstDrumNote;
  if (!rows || index >= rows->count) return std::nullopt;
  return Bytes(rows->Row(index), rows->Row(index) + rows->size);
}

}  // namespace dumpgen
