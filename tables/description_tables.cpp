// The description tables of the bulk-dump parameter blocks: for every parameter byte of a
// block its power-on default, its size, the lowest output level and the category with which
// it is sent, and (in the part and drum set-up blocks) the channel messages that carry it.
//
// Layout: arrayCount (8 bits, 3 or 4), four 16-bit offsets from the table start (defaults,
// sizes, levelCategory, then mapping or, with 3 arrays, the end of the table), then
// defaults[n], sizes[n], levelCategory[n] (low nibble lowest level, high nibble category)
// and, with 4 arrays, mapping[n] as 16-bit words.
//
// Each table is written as rows of parameters: an index, or an index range for consecutive
// parameters of the same size, level, category and mapping; the size; the defaults in order
// (one comma-separated group of bytes per multi-byte parameter); the lowest level; the
// category; and in 4-array tables the mapping. A row expands to one entry per byte: the
// size and the mapping go to a parameter's first entry (0 on its following entries), level
// and category to all of its entries.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "tables/byte_writer.h"
#include "tables/families.h"
#include "tables/hex_text.h"
#include "tables/stored_form.h"

namespace tables {
namespace {

struct IndexRange {
  constexpr IndexRange(int index) : first(index), last(index) {}
  constexpr IndexRange(int firstIndex, int lastIndex) : first(firstIndex), last(lastIndex) {}
  int first;
  int last;
};

struct ParameterRow {
  IndexRange index;  // a single index names one parameter of `size` bytes
  int size;
  std::string_view defaults;
  int level;
  int category;
  std::uint16_t mapping = 0;
};

constexpr std::size_t kDefaultsOffset = 9;

// The number of entries the rows expand to.
constexpr std::size_t EntryCount(std::span<const ParameterRow> rows) {
  std::size_t count = 0;
  for (const ParameterRow& row : rows) count += ParseHex(row.defaults).count;
  return count;
}

template <std::size_t N>
struct Entries {
  std::array<std::uint8_t, N> defaults{};
  std::array<std::uint8_t, N> sizes{};
  std::array<std::uint8_t, N> levelCategory{};
  std::array<std::uint16_t, N> mapping{};
};

template <std::size_t N>
constexpr Entries<N> ExpandRows(std::span<const ParameterRow> rows) {
  Entries<N> entries;
  std::size_t next = 0;
  for (const ParameterRow& row : rows) {
    const HexBytes defaults = ParseHex(row.defaults);
    const std::size_t size = static_cast<std::size_t>(row.size);
    Require(row.size >= 1 && row.size <= 4, "a parameter has 1 to 4 bytes");
    Require(row.level >= 1 && row.level <= 3, "the lowest level is 1, 2 or 3");
    Require(row.category >= 1 && row.category <= 11 && row.category % 2 == 1,
            "the category is 1, 3, 5, 7, 9 or 11");
    Require(static_cast<std::size_t>(row.index.first) == next,
            "rows follow each other without gap or overlap");
    Require(defaults.count > 0 && defaults.count % size == 0, "the defaults hold whole parameters");
    Require(size == 1 || defaults.EveryGroupHolds(size),
            "each comma-separated group of defaults is one parameter");
    if (row.index.last == row.index.first) {
      Require(defaults.count == size, "a single index names one parameter");
    } else {
      Require(row.index.last > row.index.first &&
                  defaults.count == static_cast<std::size_t>(row.index.last - row.index.first + 1),
              "an index range has one default per entry");
    }
    Require(next + defaults.count <= N, "the rows hold more entries than the table");
    for (std::size_t k = 0; k < defaults.count; ++k) {
      const bool firstOfParameter = k % size == 0;
      entries.defaults[next + k] = defaults[k];
      entries.sizes[next + k] = static_cast<std::uint8_t>(firstOfParameter ? size : 0);
      entries.levelCategory[next + k] = static_cast<std::uint8_t>((row.category << 4) | row.level);
      entries.mapping[next + k] = firstOfParameter ? row.mapping : 0;
    }
    next += defaults.count;
  }
  Require(next == N, "the rows cover every entry");
  return entries;
}

// The stored table of N entries with 3 or 4 arrays.
template <std::size_t N, int ArrayCount>
constexpr auto DescriptionTable(std::span<const ParameterRow> rows) {
  static_assert(ArrayCount == 3 || ArrayCount == 4);
  constexpr std::size_t kUsedSize = kDefaultsOffset + (ArrayCount == 4 ? 5 : 3) * N;
  const Entries<N> entries = ExpandRows<N>(rows);
  ByteWriter<kUsedSize> writer;
  writer.PutByte(ArrayCount);
  writer.PutBigEndian16(kDefaultsOffset);          // defaults
  writer.PutBigEndian16(kDefaultsOffset + N);      // sizes
  writer.PutBigEndian16(kDefaultsOffset + 2 * N);  // levelCategory
  writer.PutBigEndian16(kDefaultsOffset + 3 * N);  // mapping, or the end of the table
  for (std::uint8_t value : entries.defaults) writer.PutByte(value);
  for (std::uint8_t value : entries.sizes) writer.PutByte(value);
  for (std::uint8_t value : entries.levelCategory) writer.PutByte(value);
  for (std::uint16_t word : entries.mapping) {
    if constexpr (ArrayCount == 4) {
      writer.PutBigEndian16(word);
    } else {
      Require(word == 0, "a table with 3 arrays has no mapping");
    }
  }
  return ToStoredForm(writer.Finish());
}

constexpr int kThreeArrays = 3;
constexpr int kFourArrays = 4;

// clang-format off

// System block 00 00 00. Entries 0x00-0x03 are one 4-byte parameter; entry 0x04 is the
// master volume, sent as the universal master volume message.
constexpr ParameterRow kSystemRows[] = {
    {0x00, 4, "00 04 00 00", 1, 1},
    {0x04, 1, "7F",          1, 1},
    {0x05, 1, "00",          3, 1},
    {0x06, 1, "40",          1, 1},
};
static_assert(EntryCount(kSystemRows) == 7);
constexpr auto kSystem = DescriptionTable<7, kThreeArrays>(kSystemRows);

// Reverb block 02 01 00. Entries 0x00-0x01 are the reverb type; entries 0x02-0x0D take the
// EFDF_DEFTABLE_REVERB row of the current type before use.
constexpr ParameterRow kEffect1Rows[] = {
    {0x00,         2, "01 00",                               1, 1},
    {{0x02, 0x0D}, 1, "12 0A 08 0D 31 00 00 00 00 7F 40 40", 1, 1},
};
static_assert(EntryCount(kEffect1Rows) == 14);
constexpr auto kEffect1 = DescriptionTable<14, kThreeArrays>(kEffect1Rows);

// Reverb block 02 01 10; takes the EFDF_DEFTABLE_REVERB2 row before use.
constexpr ParameterRow kEffect12Rows[] = {
    {{0x00, 0x05}, 1, "00 04 34 08 40 00", 2, 1},
};
static_assert(EntryCount(kEffect12Rows) == 6);
constexpr auto kEffect12 = DescriptionTable<6, kThreeArrays>(kEffect12Rows);

// Chorus block 02 01 20. Entries 0x00-0x01 are the chorus type; entries 0x02-0x0E take the
// EFDF_DEFTABLE_CHORUS row before use.
constexpr ParameterRow kEffect13Rows[] = {
    {0x00,         2, "41 00",                                  1, 1},
    {{0x02, 0x0E}, 1, "05 36 4D 6A 00 1C 40 2E 40 7F 40 40 00", 1, 1},
};
static_assert(EntryCount(kEffect13Rows) == 15);
constexpr auto kEffect13 = DescriptionTable<15, kThreeArrays>(kEffect13Rows);

// Chorus block 02 01 30; takes the EFDF_DEFTABLE_CHORUS2 row before use.
constexpr ParameterRow kEffect14Rows[] = {
    {{0x00, 0x05}, 1, "30 40 14 00 00 00", 2, 1},
};
static_assert(EntryCount(kEffect14Rows) == 6);
constexpr auto kEffect14 = DescriptionTable<6, kThreeArrays>(kEffect14Rows);

// Variation block 02 01 40. Entries 0x00-0x01 are the variation type, 0x02-0x15 ten 2-byte
// parameters, 0x1A the Variation Connection; entries 0x02-0x20 take the
// EFDF_DEFTABLE_VARIATION row before use.
constexpr ParameterRow kEffect15Rows[] = {
    {{0x00, 0x15}, 2, "05 00, 00 00, 00 00, 00 00, 00 00, 00 00, "
                      "00 00, 00 00, 00 00, 00 00, 00 00",          1, 1},
    {{0x16, 0x1B}, 1, "40 40 00 00 00 7F",                          1, 1},
    {{0x1C, 0x20}, 1, "40 40 40 40 40",                             2, 1},
};
static_assert(EntryCount(kEffect15Rows) == 33);
constexpr auto kEffect15 = DescriptionTable<33, kThreeArrays>(kEffect15Rows);

// Variation block 02 01 70; takes the EFDF_DEFTABLE_VARIATION2 row before use.
constexpr ParameterRow kEffect16Rows[] = {
    {{0x00, 0x05}, 1, "00 00 00 00 00 00", 2, 1},
};
static_assert(EntryCount(kEffect16Rows) == 6);
constexpr auto kEffect16 = DescriptionTable<6, kThreeArrays>(kEffect16Rows);

// Equaliser block 02 40 00, Level 3 only.
constexpr ParameterRow kMultiEqRows[] = {
    {{0x00, 0x14}, 1, "00 40 0C 07 00 40 1C 07 00 40 22 07 00 40 2E 07 "
                      "00 40 34 07 00",                                   3, 1},
};
static_assert(EntryCount(kMultiEqRows) == 21);
constexpr auto kMultiEq = DescriptionTable<21, kThreeArrays>(kMultiEqRows);

// Insertion effect block 03 00 00, Level 3 only. Entries 0x00-0x01 are the insertion type;
// entries 0x02-0x0B take the EFDF_DEFTABLE_DISTORTION row before use.
constexpr ParameterRow kEffect2Rows[] = {
    {0x00,         2, "49 00",                                           3, 1},
    {{0x02, 0x11}, 1, "28 14 48 35 40 00 2B 4A 0A 7F 7F 40 40 40 40 40", 3, 1},
};
static_assert(EntryCount(kEffect2Rows) == 18);
constexpr auto kEffect2 = DescriptionTable<18, kThreeArrays>(kEffect2Rows);

// Insertion effect block 03 00 20, Level 3 only; takes the EFDF_DEFTABLE_DISTORTION2 row
// before use.
constexpr ParameterRow kEffect22Rows[] = {
    {{0x00, 0x05}, 1, "78 00 00 00 00 00", 3, 1},
};
static_assert(EntryCount(kEffect22Rows) == 6);
constexpr auto kEffect22 = DescriptionTable<6, kThreeArrays>(kEffect22Rows);

// Multi-part block 08 nn 00 of every part but the tenth. Entry 0x00 is the Element Reserve,
// 0x01-0x03 bank MSB, bank LSB and program (one 3-byte parameter), 0x04 the receive channel,
// 0x07 the Part Mode, 0x23 the bend pitch control; these have fixed rules of their own.
constexpr ParameterRow kMultiPartRows[] = {
    {0x00,         1, "02",             1, 9,  0},
    {0x01,         3, "FF FF FF",       1, 5,  0},
    {0x04,         1, "FF",             1, 9,  0},
    {0x05,         1, "01",             1, 5,  0x80FE},
    {{0x06, 0x08}, 1, "01 00 40",       1, 3,  0},
    {0x09,         2, "08 00",          1, 3,  0},
    {0x0B,         1, "FF",             1, 5,  0x8087},
    {{0x0C, 0x0D}, 1, "40 40",          1, 3,  0},
    {0x0E,         1, "FF",             1, 5,  0x808A},
    {{0x0F, 0x11}, 1, "00 7F 7F",       1, 3,  0},
    {0x12,         1, "FF",             1, 5,  0x80DD},
    {0x13,         1, "FF",             1, 5,  0x80DB},
    {0x14,         1, "FF",             1, 5,  0x80DE},
    {0x15,         1, "40",             1, 7,  0x0188},
    {0x16,         1, "40",             1, 7,  0x0189},
    {0x17,         1, "40",             1, 7,  0x018A},
    {0x18,         1, "40",             1, 5,  0x80CA},
    {0x19,         1, "40",             1, 5,  0x80C7},
    {0x1A,         1, "40",             1, 5,  0x80C9},
    {0x1B,         1, "40",             1, 5,  0x01E4},
    {0x1C,         1, "40",             1, 5,  0x80C8},
    {{0x1D, 0x21}, 1, "40 40 40 0A 00", 1, 3,  0},
    {0x22,         1, "00",             3, 3,  0},
    {0x23,         1, "42",             1, 5,  0},
    {{0x24, 0x27}, 1, "40 40 00 00",    1, 3,  0},
    {0x28,         1, "00",             3, 3,  0},
};
static_assert(EntryCount(kMultiPartRows) == 41);
constexpr auto kMultiPart = DescriptionTable<41, kFourArrays>(kMultiPartRows);

// Multi-part block 08 nn 30 of every part but the tenth.
constexpr ParameterRow kMultiPart2Rows[] = {
    {{0x00, 0x10}, 1, "01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01", 2, 9,  0},
    {{0x11, 0x21}, 1, "40 40 40 40 40 40 40 40 40 40 40 40 40 40 40 00 00", 2, 3,  0},
    {0x22,         1, "00",                                                 3, 3,  0},
    {{0x23, 0x27}, 1, "40 40 40 00 00",                                     2, 3,  0},
    {0x28,         1, "00",                                                 3, 3,  0},
    {{0x29, 0x2E}, 1, "10 40 40 40 00 00",                                  2, 3,  0},
    {0x2F,         1, "00",                                                 3, 3,  0},
    {{0x30, 0x35}, 1, "11 40 40 40 00 00",                                  2, 3,  0},
    {0x36,         1, "00",                                                 3, 3,  0},
    {0x37,         1, "00",                                                 2, 7,  0x80C1},
    {0x38,         1, "00",                                                 2, 7,  0x8085},
    {{0x39, 0x3E}, 1, "40 40 40 40 01 7F",                                  2, 3,  0},
};
static_assert(EntryCount(kMultiPart2Rows) == 63);
constexpr auto kMultiPart2 = DescriptionTable<63, kFourArrays>(kMultiPart2Rows);

// Multi-part block 08 09 00 of the tenth part: the table above with Element Reserve default
// 0x00, receive channel default 0x09, Part Mode default 0x02, and entry 0x05 in category 3
// with no mapping.
constexpr ParameterRow kMultiPartTr10Rows[] = {
    {0x00,         1, "00",             1, 9,  0},
    {0x01,         3, "FF FF FF",       1, 5,  0},
    {0x04,         1, "09",             1, 9,  0},
    {{0x05, 0x08}, 1, "01 01 02 40",    1, 3,  0},
    {0x09,         2, "08 00",          1, 3,  0},
    {0x0B,         1, "FF",             1, 5,  0x8087},
    {{0x0C, 0x0D}, 1, "40 40",          1, 3,  0},
    {0x0E,         1, "FF",             1, 5,  0x808A},
    {{0x0F, 0x11}, 1, "00 7F 7F",       1, 3,  0},
    {0x12,         1, "FF",             1, 5,  0x80DD},
    {0x13,         1, "FF",             1, 5,  0x80DB},
    {0x14,         1, "FF",             1, 5,  0x80DE},
    {0x15,         1, "40",             1, 7,  0x0188},
    {0x16,         1, "40",             1, 7,  0x0189},
    {0x17,         1, "40",             1, 7,  0x018A},
    {0x18,         1, "40",             1, 5,  0x80CA},
    {0x19,         1, "40",             1, 5,  0x80C7},
    {0x1A,         1, "40",             1, 5,  0x80C9},
    {0x1B,         1, "40",             1, 5,  0x01E4},
    {0x1C,         1, "40",             1, 5,  0x80C8},
    {{0x1D, 0x21}, 1, "40 40 40 0A 00", 1, 3,  0},
    {0x22,         1, "00",             3, 3,  0},
    {0x23,         1, "42",             1, 5,  0},
    {{0x24, 0x27}, 1, "40 40 00 00",    1, 3,  0},
    {0x28,         1, "00",             3, 3,  0},
};
static_assert(EntryCount(kMultiPartTr10Rows) == 41);
constexpr auto kMultiPartTr10 = DescriptionTable<41, kFourArrays>(kMultiPartTr10Rows);

// Multi-part block 08 09 30 of the tenth part: as for the other parts, but entries 0x37 and
// 0x38 are in category 3 instead of 7.
constexpr ParameterRow kMultiPart2Tr10Rows[] = {
    {{0x00, 0x10}, 1, "01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01", 2, 9,  0},
    {{0x11, 0x21}, 1, "40 40 40 40 40 40 40 40 40 40 40 40 40 40 40 00 00", 2, 3,  0},
    {0x22,         1, "00",                                                 3, 3,  0},
    {{0x23, 0x27}, 1, "40 40 40 00 00",                                     2, 3,  0},
    {0x28,         1, "00",                                                 3, 3,  0},
    {{0x29, 0x2E}, 1, "10 40 40 40 00 00",                                  2, 3,  0},
    {0x2F,         1, "00",                                                 3, 3,  0},
    {{0x30, 0x35}, 1, "11 40 40 40 00 00",                                  2, 3,  0},
    {0x36,         1, "00",                                                 3, 3,  0},
    {0x37,         1, "00",                                                 2, 3,  0x80C1},
    {0x38,         1, "00",                                                 2, 3,  0x8085},
    {{0x39, 0x3E}, 1, "40 40 40 40 01 7F",                                  2, 3,  0},
};
static_assert(EntryCount(kMultiPart2Tr10Rows) == 63);
constexpr auto kMultiPart2Tr10 = DescriptionTable<63, kFourArrays>(kMultiPart2Tr10Rows);

// A/D part block 10 nn 00, Level 3 only.
constexpr ParameterRow kAdPartRows[] = {
    {{0x00, 0x14}, 1, "00 00 00 00 7F 01 01 00 40 08 00 00 40 40 40 00 "
                      "7F 7F 00 00 00",                                   3, 3},
};
static_assert(EntryCount(kAdPartRows) == 21);
constexpr auto kAdPart = DescriptionTable<21, kThreeArrays>(kAdPartRows);

// A/D part block 10 nn 30, Level 3 only.
constexpr ParameterRow kAdPart2Rows[] = {
    {{0x00, 0x30}, 1, "01 01 00 01 01 01 01 01 01 01 01 01 01 01 01 01 "
                      "00 40 40 40 40 40 40 40 40 40 40 40 40 40 40 40 "
                      "00 00 00 40 40 40 00 00 00 10 40 40 40 00 00 00 "
                      "11",                                               3, 3},
};
static_assert(EntryCount(kAdPart2Rows) == 49);
constexpr auto kAdPart2 = DescriptionTable<49, kThreeArrays>(kAdPart2Rows);

// Drum set-up block 3n rr 00 (rr = note). All 16 defaults take the drum kit default row of
// the kit and note before use; the mappings name the note's non-registered parameters.
constexpr ParameterRow kDrumSetupRows[] = {
    {0x00,         1, "40",       1, 7,  0x188D},
    {0x01,         1, "40",       1, 7,  0x198D},
    {0x02,         1, "66",       1, 7,  0x1A8D},
    {0x03,         1, "03",       1, 11, 0},
    {0x04,         1, "33",       1, 7,  0x1C8D},
    {0x05,         1, "5F",       1, 7,  0x1D8D},
    {0x06,         1, "5F",       1, 7,  0x1E8D},
    {0x07,         1, "7F",       1, 7,  0x1F8D},
    {{0x08, 0x0A}, 1, "00 00 01", 1, 11, 0},
    {0x0B,         1, "40",       1, 7,  0x148D},
    {0x0C,         1, "40",       1, 7,  0x158D},
    {0x0D,         1, "40",       1, 7,  0x168D},
    {0x0E,         1, "40",       1, 7,  0x178D},
    {0x0F,         1, "40",       1, 11, 0},
};
static_assert(EntryCount(kDrumSetupRows) == 16);
constexpr auto kDrumSetup = DescriptionTable<16, kFourArrays>(kDrumSetupRows);

// clang-format on

constexpr platform::ResourceEntry kEntries[] = {
    {"EX4C_SYSTEM", kSystem, kUsedFormOf<kSystem>},
    {"EX4C_EFFECT1", kEffect1, kUsedFormOf<kEffect1>},
    {"EX4C_EFFECT12", kEffect12, kUsedFormOf<kEffect12>},
    {"EX4C_EFFECT13", kEffect13, kUsedFormOf<kEffect13>},
    {"EX4C_EFFECT14", kEffect14, kUsedFormOf<kEffect14>},
    {"EX4C_EFFECT15", kEffect15, kUsedFormOf<kEffect15>},
    {"EX4C_EFFECT16", kEffect16, kUsedFormOf<kEffect16>},
    {"EX4C_MULTI_EQ", kMultiEq, kUsedFormOf<kMultiEq>},
    {"EX4C_EFFECT2", kEffect2, kUsedFormOf<kEffect2>},
    {"EX4C_EFFECT22", kEffect22, kUsedFormOf<kEffect22>},
    {"EX4C_MULTI_PART", kMultiPart, kUsedFormOf<kMultiPart>},
    {"EX4C_MULTI_PART2", kMultiPart2, kUsedFormOf<kMultiPart2>},
    {"EX4C_MULTI_PART_TR10", kMultiPartTr10, kUsedFormOf<kMultiPartTr10>},
    {"EX4C_MULTI_PART2_TR10", kMultiPart2Tr10, kUsedFormOf<kMultiPart2Tr10>},
    {"EX4C_AD_PART", kAdPart, kUsedFormOf<kAdPart>},
    {"EX4C_AD_PART2", kAdPart2, kUsedFormOf<kAdPart2>},
    {"EX4C_DRUM_SETUP", kDrumSetup, kUsedFormOf<kDrumSetup>},
};
static_assert(std::size(kEntries) == kDescriptionTableCount);

}  // namespace

std::span<const platform::ResourceEntry> DescriptionTables() { return kEntries; }

}  // namespace tables
