/*
 * Turns the compiled-in tables into lookups for the model, once, and then answers from them
 * without changing them. The constructor finds the resources by name, checks their heads and keeps
 * spans into the resource bytes, so nothing is copied and the results stay valid as long as the
 * program runs. The lookups are linear scans over short lists. A table that is absent or too short
 * becomes an empty entry, so a lookup in it gives an empty result instead of failing.
 */
#include "state/model_tables.h"

#include <algorithm>
#include <utility>

#include "tables/description_layout.h"
#include "tables/resources.h"

namespace state::detail {
namespace {

// The key is a device address for a description table and a packed voice for a kit: 0x7F0019 is
// bank MSB 127, bank LSB 0, program 25.
struct KeyedName {
  std::uint32_t key;
  std::string_view name;
};

// Keys are compared for equality, so a lookup needs the block's tableKey, not an address within
// the block. The tenth part has tables of its own at 080900 and 080930.
constexpr KeyedName kDescriptionTables[] = {
    {0x000000, "EX4C_SYSTEM"},          {0x020100, "EX4C_EFFECT1"},
    {0x020110, "EX4C_EFFECT12"},        {0x020120, "EX4C_EFFECT13"},
    {0x020130, "EX4C_EFFECT14"},        {0x020140, "EX4C_EFFECT15"},
    {0x020170, "EX4C_EFFECT16"},        {0x024000, "EX4C_MULTI_EQ"},
    {0x030000, "EX4C_EFFECT2"},         {0x030020, "EX4C_EFFECT22"},
    {0x080000, "EX4C_MULTI_PART"},      {0x080030, "EX4C_MULTI_PART2"},
    {0x080900, "EX4C_MULTI_PART_TR10"}, {0x080930, "EX4C_MULTI_PART2_TR10"},
    {0x100000, "EX4C_AD_PART"},         {0x100030, "EX4C_AD_PART2"},
    {0x300000, "EX4C_DRUM_SETUP"},
};

// The kits that have a default table of their own (bank MSB, bank LSB, program).
constexpr KeyedName kKitTables[] = {
    {0x7F0000, "DRDF_STANDARD"}, {0x7F0001, "DRDF_STANDARD2"}, {0x7F0008, "DRDF_ROOM"},
    {0x7F0010, "DRDF_ROCK"},     {0x7F0018, "DRDF_ELECTRO"},   {0x7F0019, "DRDF_ANALOG"},
    {0x7F0020, "DRDF_JAZZ"},     {0x7F0028, "DRDF_BRUSH"},     {0x7F0030, "DRDF_CLASSIC"},
    {0x7E0000, "DRDF_SFX1"},     {0x7E0001, "DRDF_SFX2"},
};

// The caller makes sure that at + 1 lies within the bytes; nothing is checked here.
std::uint16_t BigEndian16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

// The used form of a compiled-in table, in place.
std::span<const std::uint8_t> UsedTable(std::string_view name) {
  const platform::ResourceEntry* entry = tables::FindResource(name);
  return entry == nullptr ? std::span<const std::uint8_t>{} : entry->used;
}

// When the layout cannot be read, the name and key stay set and the arrays stay empty.
// DescriptionOf then still finds the entry, with an EntryCount of 0.
Description LoadDescription(const KeyedName& keyed) {
  Description out;
  out.name = keyed.name;
  out.key = keyed.key;
  const std::span<const std::uint8_t> table = UsedTable(keyed.name);
  const auto layout = tables::ReadDescriptionLayout(table);
  if (!layout) return out;
  out.defaults = table.subspan(layout->defaultsAt, layout->entryCount);
  out.sizes = table.subspan(layout->sizesAt, layout->entryCount);
  out.levelCategory = table.subspan(layout->levelCategoryAt, layout->entryCount);
  // Mapping entries are two bytes wide, hence twice the entry count; without them Mapping() gives
  // 0.
  if (layout->HasMapping()) out.mapping = table.subspan(layout->mappingAt, 2 * layout->entryCount);
  return out;
}

Rows LoadRows(std::string_view name) {
  Rows rows{UsedTable(name)};
  // The head takes four bytes, the row count and then the row size, and Row() skips it.
  if (rows.bytes.size() < 4) return Rows{};
  rows.count = BigEndian16(rows.bytes, 0);
  rows.size = BigEndian16(rows.bytes, 2);
  // Only the rows that lie within the table count.
  const std::size_t room = rows.size == 0 ? 0 : (rows.bytes.size() - 4) / rows.size;
  // A head that claims 10 rows of 16 bytes in a table of 100 bytes gives (100 - 4) / 16 = 6 rows,
  // so Row() stays in bounds for an index below count.
  rows.count = std::min(rows.count, room);
  return rows;
}

}  // namespace

const ModelTables& ModelTables::Get() {
  static const ModelTables tables;
  return tables;
}

ModelTables::ModelTables() {
  descriptions_.reserve(std::size(kDescriptionTables));
  effectRows_.reserve(2 * std::size(kEffectBlocks));
  kitRows_.reserve(std::size(kKitTables));
  for (const KeyedName& keyed : kDescriptionTables) descriptions_.push_back(LoadDescription(keyed));
  for (const EffectBlocks& effect : kEffectBlocks) {
    for (std::string_view name : {effect.typeRows, effect.secondRows}) {
      // Effect rows are found by name, so their kit field stays 0 and is not looked at.
      effectRows_.push_back({name, 0, LoadRows(name)});
    }
  }
  for (const KeyedName& kit : kKitTables)
    kitRows_.push_back({kit.name, kit.key, LoadRows(kit.name)});

  level3List_ = UsedTable("L3PR_LEVEL3_PROGLIST");
  // The count is held to the whole 4-byte entries behind the 2-byte head, which keeps
  // IsLevel3Voice within the list.
  level3Count_ = level3List_.size() < 2 ? 0
                                        : std::min<std::size_t>(BigEndian16(level3List_, 0),
                                                                (level3List_.size() - 2) / 4);
}

const Description* ModelTables::DescriptionOf(Address tableKey) const {
  for (const Description& description : descriptions_) {
    if (description.key == tableKey) return &description;
  }
  return nullptr;
}

std::span<const std::uint8_t> ModelTables::EffectRow(std::string_view name,
                                                     std::uint16_t type) const {
  for (const NamedRows& table : effectRows_) {
    // The size check also keeps the type bytes readable and the subtraction of 2 below from
    // wrapping.
    if (table.name != name || table.rows.size < 2) continue;
    for (std::size_t r = 0; r < table.rows.count; ++r) {
      const std::uint8_t* row = table.rows.Row(r);
      // The two type bytes are left out of the result, so its index 0 is the first default after
      // the type.
      if ((row[0] << 8 | row[1]) == type) return {row + 2, table.rows.size - 2};
    }
    return {};
  }
  return {};
}

std::span<const std::uint8_t> ModelTables::DrumKitRow(std::uint32_t kit, std::uint8_t note) const {
  for (const NamedRows& table : kitRows_) {
    if (table.kit != kit) continue;
    // Rows start at note 13, so note 36 is row 23. Lower notes are refused first, as their row
    // index would be negative.
    if (note < kFirstKitNote || note - kFirstKitNote >= static_cast<int>(table.rows.count))
      return {};
    return {table.rows.Row(note - kFirstKitNote), table.rows.size};
  }
  return {};
}

bool ModelTables::HasKitTable(std::uint32_t kit) const {
  // Only the key counts: a listed kit whose table loaded empty still gives true, while DrumKitRow
  // gives nothing for it.
  return std::any_of(kitRows_.begin(), kitRows_.end(),
                     [&](const NamedRows& table) { return table.kit == kit; });
}

bool ModelTables::IsLevel3Voice(std::uint8_t bankMsb, std::uint8_t bankLsb,
                                std::uint8_t program) const {
  // A voice whose fourth byte is not 0 is not one of them.
  for (std::size_t i = 0; i < level3Count_; ++i) {
    const std::uint8_t* entry = level3List_.data() + 2 + 4 * i;
    if (entry[0] == bankMsb && entry[1] == bankLsb && entry[2] == program && entry[3] == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace state::detail
