// Rules of the compiled-in tables. Every table is read from its stored bytes through
// UsedForm, which exchanges the byte pairs back, so the tests see what a loaded table holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tables/description_layout.h"
#include "tables/resources.h"
#include "tables/stored_form.h"
#include "tests/support/hex.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::Hex;
using testing_support::ToHex;

const platform::ResourceEntry* Entry(std::string_view name) { return tables::FindResource(name); }

// Copies the bytes, so that UsedForm can exchange them in place without touching the compiled
// table. An unknown name is recorded as a failure and gives an empty vector, so the caller does
// not follow a null pointer.
Bytes StoredForm(std::string_view name) {
  const platform::ResourceEntry* entry = Entry(name);
  if (entry == nullptr) {
    ADD_FAILURE() << "no table " << name;
    return {};
  }
  return Bytes(entry->stored.begin(), entry->stored.end());
}

// The used form: the stored bytes with the two bytes of every pair exchanged back.
Bytes UsedForm(std::string_view name) {
  Bytes bytes = StoredForm(name);
  // Exchanging pairs is its own inverse, so the same step that makes the stored form undoes it.
  // The bound i + 1 leaves the last byte of an odd length where it is instead of reading past the
  // end.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  return bytes;
}

// Reads the high byte first: 01 88 gives 0x0188. A read beyond the end is recorded as a failure
// and gives 0, so a damaged table fails its test without reading foreign memory.
unsigned BigEndian16(const Bytes& bytes, std::size_t at) {
  // In a table of 16 bytes, offset 14 is the last one that passes; at 15 the second byte would lie
  // outside.
  if (at + 2 > bytes.size()) {
    ADD_FAILURE() << "16-bit read at " << at << " beyond " << bytes.size() << " bytes";
    return 0;
  }
  return static_cast<unsigned>((bytes[at] << 8) | bytes[at + 1]);
}

// Joins two 16-bit reads, the high half first: 00 02 01 00 gives 0x0002 and 0x0100, together
// 0x020100. The cast before the shift keeps the arithmetic in unsigned 32 bits.
std::uint32_t BigEndian32(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(BigEndian16(bytes, at)) << 16 | BigEndian16(bytes, at + 2);
}

// Copies count bytes starting at the given offset. A range beyond the end gives an empty vector
// and a failure, so callers that index the result check its size first.
Bytes Slice(const Bytes& bytes, std::size_t at, std::size_t count) {
  if (at + count > bytes.size()) {
    ADD_FAILURE() << "slice " << at << "+" << count << " beyond " << bytes.size() << " bytes";
    return {};
  }
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
               bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
}

// A name shorter than the prefix yields its whole text from substr and simply compares unequal.
bool StartsWith(std::string_view name, std::string_view prefix) {
  return name.substr(0, prefix.size()) == prefix;
}

// ---------------------------------------------------------------------------------------
// Names, sizes and the stored form

struct NamedSize {
  std::string_view name;
  // Counts the zero padding too, so it is a multiple of 16 and not the number of bytes in use.
  std::size_t storedSize;
};

// The sizes are written out here, apart from the code that builds the tables, so a table that
// grows or shrinks shows up. A drum kit, for example, uses 4 + 79 * 16 = 1268 bytes, which pads to
// 1280.
constexpr NamedSize kStoredSizes[] = {
    {"VQEX_METAEV_TIMESIG", 16},
    {"VQEX_METAEV_TEMPO", 16},
    {"VQEX_SYSEX_GMSYSTEMON", 16},
    {"VQEX_SYSEX_VQSYSTEMON", 16},
    {"VQEX_SYSEX_RESETVQRSVNOTE", 16},
    {"STR_VQTIMERESOLUTION", 16},
    {"L3PR_LEVEL3_PROGLIST", 224},
    {"_4CTB_LEVEL3_PROGLIST", 80},
    {"EX4C_SYSTEM", 32},
    {"EX4C_EFFECT1", 64},
    {"EX4C_EFFECT12", 32},
    {"EX4C_EFFECT13", 64},
    {"EX4C_EFFECT14", 32},
    {"EX4C_EFFECT15", 112},
    {"EX4C_EFFECT16", 32},
    {"EX4C_MULTI_EQ", 80},
    {"EX4C_EFFECT2", 64},
    {"EX4C_EFFECT22", 32},
    {"EX4C_MULTI_PART", 224},
    {"EX4C_MULTI_PART2", 336},
    {"EX4C_MULTI_PART_TR10", 224},
    {"EX4C_MULTI_PART2_TR10", 336},
    {"EX4C_AD_PART", 80},
    {"EX4C_AD_PART2", 160},
    {"EX4C_DRUM_SETUP", 96},
    {"EFDF_DEFTABLE_REVERB", 192},
    {"EFDF_DEFTABLE_REVERB2", 112},
    {"EFDF_DEFTABLE_CHORUS", 192},
    {"EFDF_DEFTABLE_CHORUS2", 112},
    {"EFDF_DEFTABLE_VARIATION", 1664},
    {"EFDF_DEFTABLE_VARIATION2", 416},
    {"EFDF_DEFTABLE_DISTORTION", 48},
    {"EFDF_DEFTABLE_DISTORTION2", 32},
    {"DRDF_STANDARD", 1280},
    {"DRDF_STANDARD2", 1280},
    {"DRDF_ROOM", 1280},
    {"DRDF_ROCK", 1280},
    {"DRDF_ELECTRO", 1280},
    {"DRDF_ANALOG", 1280},
    {"DRDF_JAZZ", 1280},
    {"DRDF_BRUSH", 1280},
    {"DRDF_CLASSIC", 1280},
    {"DRDF_SFX1", 1280},
    {"DRDF_SFX2", 1280},
};

// The total equals the length of the list and each listed name occurs exactly once; together these
// leave no room for a table that is not listed. A new table therefore needs a row above.
TEST(CompiledTables, HoldEveryNamedTableOnceWithItsStoredSize) {
  const auto all = tables::CompiledResources();
  EXPECT_EQ(all.size(), std::size(kStoredSizes));
  for (const NamedSize& expected : kStoredSizes) {
    SCOPED_TRACE(std::string(expected.name));
    // Counts over the whole list, because a lookup by name would return one entry and hide a
    // duplicate.
    const auto count = std::count_if(
        all.begin(), all.end(), [&](const auto& entry) { return entry.name == expected.name; });
    // Has to stop the test on a missing name, since the next line follows the pointer that the
    // lookup returns.
    ASSERT_EQ(count, 1);
    EXPECT_EQ(Entry(expected.name)->stored.size(), expected.storedSize);
  }
}

// The cases are near misses of a real name: empty, a bare prefix, one letter short, one letter
// long and in lower case. Names that have no table at all follow.
TEST(CompiledTables, AreFoundByTheirWholeNameOnly) {
  for (const std::string_view name : {"", "EX4C", "EX4C_SYSTE", "EX4C_SYSTEMS", "ex4c_system",
                                      "DRDF_SFX3", "ZZZZ_NOT_A_TABLE_AT_ALL"}) {
    EXPECT_EQ(Entry(name), nullptr) << name;
  }
  EXPECT_EQ(Entry("EX4C_SYSTEM")->name, "EX4C_SYSTEM");
}

// The used length of a table, as its own header or fixed length tells it.
std::size_t UsedLength(std::string_view name, const Bytes& used) {
  // The tempo, time signature and GM events have lengths of their own and must be tested before
  // the general VQEX_ prefix, which would give them 10.
  if (name == "VQEX_METAEV_TEMPO") return 6;
  if (name == "VQEX_METAEV_TIMESIG" || name == "VQEX_SYSEX_GMSYSTEMON") return 7;
  if (StartsWith(name, "VQEX_")) return 10;
  // The first byte is the length of the text, so the three digits of 480 make 1 + 3 = 4 bytes.
  if (StartsWith(name, "STR_")) return 1 + used.at(0);
  if (StartsWith(name, "L3PR_")) return 2 + 4 * BigEndian16(used, 0);
  // One bound more than there are ranges, as the last bound closes the last range: 2 + 4 * 18 = 74
  // bytes for 17 ranges.
  if (StartsWith(name, "_4CTB_")) return 2 + 4 * (BigEndian16(used, 0) + 1);
  if (StartsWith(name, "EX4C_")) {
    // The header is the array count in byte 0 and four 16-bit offsets at 1, 3, 5 and 7. The last
    // offset is where the mapping starts, or the table's end when there are three arrays.
    const std::size_t end = BigEndian16(used, 7);
    // The distance from defaults to sizes is the number of entries, and a mapping takes two bytes
    // for each. EX4C_DRUM_SETUP has 16 entries, so its mapping starts at 9 + 3 * 16 = 57 and its
    // used length is 57 + 32 = 89.
    return used.at(0) == 3 ? end : end + 2 * (BigEndian16(used, 3) - BigEndian16(used, 1));
  }
  return 4 + BigEndian16(used, 0) * BigEndian16(used, 2);  // EFDF_ and DRDF_
}

// Checks the rules of the stored form for each compiled table: a multiple of 16 bytes, no more
// padding than needed, zeros only in the padding, and agreement between the stored bytes and the
// used form kept beside them.
TEST(CompiledTables, AreStoredPaddedWithZerosToSixteenBytesWithPairsExchanged) {
  for (const platform::ResourceEntry& entry : tables::CompiledResources()) {
    SCOPED_TRACE(std::string(entry.name));
    const Bytes used = UsedForm(entry.name);
    ASSERT_FALSE(used.empty());
    // The used form compiled in beside it, which the model reads in place, is the same bytes.
    EXPECT_EQ(Bytes(entry.used.begin(), entry.used.end()), used);
    EXPECT_EQ(used.size() % 16, 0u);
    const std::size_t length = UsedLength(entry.name, used);
    // Must hold before the subtraction below: the sizes are unsigned, so a length beyond the table
    // would wrap to a huge number, and the padding scan would start past the end.
    ASSERT_LE(length, used.size());
    EXPECT_LT(used.size() - length, 16u) << "more padding than a multiple of 16 needs";
    EXPECT_TRUE(std::all_of(used.begin() + static_cast<std::ptrdiff_t>(length), used.end(),
                            [](std::uint8_t b) { return b == 0; }))
        << "padding is not zero: " << ToHex(used);
  }
  // The stored bytes themselves: the time signature FF 58 04 04 02 18 08 is kept as words.
  EXPECT_EQ(Slice(StoredForm("VQEX_METAEV_TIMESIG"), 0, 8), Hex("58 FF 04 04 18 02 00 08"));
}

// Padding has to come before the exchange. The odd byte 33 first gets a zero as its partner, and
// the pair 33 00 then becomes 00 33.
TEST(StoredForm, PadsToSixteenBytesThenExchangesEveryPair) {
  constexpr auto odd = tables::ToStoredForm(std::array<std::uint8_t, 3>{0x11, 0x22, 0x33});
  static_assert(odd.size() == 16);
  EXPECT_EQ(Bytes(odd.begin(), odd.end()),
            Hex("22 11 00 33  00 00 00 00  00 00 00 00  00 00 00 00"));
  // A length that is already a multiple of 16 gets no extra padding, while one byte more takes a
  // whole further block.
  static_assert(tables::StoredSize(16) == 16);
  static_assert(tables::StoredSize(17) == 32);
  // This is the used length of the largest table, EFDF_DEFTABLE_VARIATION: 4 + 50 rows * 33 bytes
  // = 1654.
  static_assert(tables::StoredSize(1654) == 1664);
}

// ---------------------------------------------------------------------------------------
// Start events and the time resolution

struct UsedBytes {
  std::string_view name;
  // Hex text for the Hex helper. The time resolution row carries a note after its bytes, which
  // must not count as data for that row to match.
  std::string_view bytes;
};

// The events are given complete, status byte included. In the tempo event 07 A1 20 is 500000
// microseconds per quarter note, which is 120 beats a minute.
TEST(StartEventTables, HoldTheEventBytesFollowedByZeros) {
  const UsedBytes cases[] = {
      {"VQEX_METAEV_TIMESIG", "FF 58 04 04 02 18 08"},
      {"VQEX_METAEV_TEMPO", "FF 51 03 07 A1 20"},
      {"VQEX_SYSEX_GMSYSTEMON", "F0 05 7E 7F 09 01 F7"},
      {"VQEX_SYSEX_VQSYSTEMON", "F0 08 43 10 4C 00 00 7E 00 F7"},
      {"VQEX_SYSEX_RESETVQRSVNOTE", "F0 08 43 10 4C 08 00 00 00 F7"},
      {"STR_VQTIMERESOLUTION", "03 34 38 30  # length 3, \"480\""},
  };
  for (const UsedBytes& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    Bytes expected = Hex(c.bytes);
    // Fills up to the full stored size with zeros, so the comparison covers the padding as well as
    // the event.
    expected.resize(16, 0);
    EXPECT_EQ(ToHex(UsedForm(c.name)), ToHex(expected));
  }
}

// ---------------------------------------------------------------------------------------
// The address ranges

TEST(DefaultTableList, HoldsSeventeenRangesWithAscendingBounds) {
  const Bytes used = UsedForm("_4CTB_LEVEL3_PROGLIST");
  // The count is one less than the number of bounds, since a range needs the bound after it as its
  // end.
  ASSERT_EQ(BigEndian16(used, 0), 17u);
  const std::uint32_t expected[] = {
      0x000000, 0x020100, 0x020110, 0x020120, 0x020130, 0x020140, 0x020170, 0x024000, 0x030000,
      0x030020, 0x080000, 0x080030, 0x080900, 0x080930, 0x100000, 0x100030, 0x300000, 0x307F00,
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    // Bounds follow the two count bytes at four bytes each, so bound 17, the end of the last
    // range, is at 2 + 4 * 17 = 70.
    EXPECT_EQ(BigEndian32(used, 2 + 4 * i), expected[i]) << "bound " << i;
  }
}

// ---------------------------------------------------------------------------------------
// The Level 3 voices

TEST(Level3ProgList, HoldsFiftyTwoDistinctVoicesEachEndingInZero) {
  const Bytes used = UsedForm("L3PR_LEVEL3_PROGLIST");
  const unsigned count = BigEndian16(used, 0);
  ASSERT_EQ(count, 52u);
  std::set<std::uint32_t> voices;  // bank MSB, bank LSB, program, 0 as one number
  for (unsigned i = 0; i < count; ++i) {
    // One 32-bit read takes in a whole entry: 0x000C1E00 is bank MSB 0x00, bank LSB 0x0C, program
    // 0x1E and the closing zero.
    const std::uint32_t voice = BigEndian32(used, 2 + 4 * i);
    EXPECT_EQ(voice & 0xFF, 0u) << "entry " << i;
    if (voice >> 24 == 0x40) {
      // The shift is done before the mask, so this picks out the second byte, the bank LSB.
      EXPECT_EQ(voice >> 16 & 0xFF, 0u) << "bank MSB 0x40 entries have LSB 0";
    }
    // The set refuses a number it already holds, and second is then false; that is how a repeated
    // voice is found.
    EXPECT_TRUE(voices.insert(voice).second) << "duplicate " << std::hex << voice;
  }
  for (std::uint32_t voice : {0x000C1E00u, 0x00233200u, 0x00401B00u, 0x00407700u, 0x00416700u,
                              0x00600C00u, 0x00657700u, 0x40000200u, 0x40006500u}) {
    EXPECT_TRUE(voices.count(voice)) << std::hex << voice;
  }
  // The bank of this voice does occur in the list, for instance as 0x00401B00, but not with
  // program 0. A check of the bank alone would not be enough.
  EXPECT_FALSE(voices.count(0x00400000u));
  // Dropping the low 16 bits leaves the bank, here MSB 0x00 and LSB 0x60, so this counts the
  // programs listed for that bank.
  EXPECT_EQ(std::count_if(voices.begin(), voices.end(),
                          [](std::uint32_t voice) { return voice >> 16 == 0x0060; }),
            10);
}

// ---------------------------------------------------------------------------------------
// Description tables

// A loaded description table, reached through the offsets of its header.
struct Description {
  // Holds its own copy of the bytes; the offsets below count from its start.
  Bytes used;
  // Stays 0 when the header is refused, as do the offsets and the entry count. Loops over the
  // entries then end at once, and checks of the expected shape fail.
  unsigned arrayCount = 0;
  std::size_t defaults = 0, sizes = 0, levelCategory = 0, mapping = 0, entries = 0;

  explicit Description(std::string_view name) : used(UsedForm(name)) {
    // The offsets are taken from the layout reader only after it has accepted the header, so the
    // accessors below can rely on arrays that lie within the table.
    const std::optional<tables::DescriptionLayout> layout = tables::ReadDescriptionLayout(used);
    if (!layout) {
      // The ASSERT macros cannot be used in a constructor, so the failure is added by hand and the
      // object is left empty.
      ADD_FAILURE() << name << ": the header names arrays outside the table";
      return;
    }
    arrayCount = layout->arrayCount;
    defaults = layout->defaultsAt;
    sizes = layout->sizesAt;
    levelCategory = layout->levelCategoryAt;
    mapping = layout->mappingAt;
    entries = layout->entryCount;
  }
  unsigned Default(std::size_t k) const { return used.at(defaults + k); }
  unsigned Size(std::size_t k) const { return used.at(sizes + k); }
  // Level and category share one byte, level in the low four bits and category in the high four:
  // level 1 with category 9 is 0x91.
  unsigned Level(std::size_t k) const { return used.at(levelCategory + k) & 0x0F; }
  unsigned Category(std::size_t k) const { return used.at(levelCategory + k) >> 4; }
  unsigned Mapping(std::size_t k) const {
    // Each mapping takes two bytes, hence 2 * k. A table with three arrays has none, and its
    // mapping offset is the table's end, so it must not be read there.
    return arrayCount == 4 ? BigEndian16(used, mapping + 2 * k) : 0;
  }
};

// The whole table has 19 bytes: a header of 9, two entries in three arrays of 2 bytes, and 4 bytes
// of mapping. Cutting it to 18 loses the last mapping byte, to 15 the whole mapping, and to 8 the
// end of the header.
TEST(DescriptionLayout, IsReadOnlyWhenEveryArrayLiesWithinTheTable) {
  // Two entries: defaults at 9, sizes at 11, levelCategory at 13, mapping at 15 (3 arrays: the
  // table's end).
  const Bytes whole = Hex("04 0009 000B 000D 000F  7F 40  01 01  11 11  80 87 00 00");
  const struct {
    const char* rule;
    std::uint8_t arrayCount;
    Bytes table;
    // Whether the layout reader has to accept the table.
    bool read;
  } cases[] = {
      {"a whole 4-array table", 4, whole, true},
      {"a 3-array table ends where the mapping would start", 3, Slice(whole, 0, 15), true},
      {"the mapping cut short", 4, Slice(whole, 0, 18), false},
      {"the header cut short", 4, Slice(whole, 0, 8), false},
      {"sizes before defaults", 3, Hex("03 000B 0009 000D 000F 00 00 00 00 00 00"), false},
      {"levelCategory past the end", 3, Hex("03 0009 000B 00FF 000F 7F 40 01 01 11 11"), false},
  };
  for (const auto& c : cases) {
    Bytes table = c.table;
    // The case's array count replaces the one in the bytes, so the same table can serve as a
    // 4-array and as a 3-array example.
    table[0] = c.arrayCount;
    const std::optional<tables::DescriptionLayout> layout = tables::ReadDescriptionLayout(table);
    // Asserts, so a wrong answer ends the test. The refused cases pass here with an empty layout,
    // which is why the entry count is looked at only when there is one.
    ASSERT_EQ(layout.has_value(), c.read) << c.rule;
    if (layout) {
      // Follows from the offsets: sizes at 0x0B less defaults at 0x09.
      EXPECT_EQ(layout->entryCount, 2u) << c.rule;
    }
  }
}

struct DescriptionShape {
  std::string_view name;
  unsigned arrayCount;
  std::size_t entries;
};

// Shape and stored size belong together: an entry costs three bytes, or five with a mapping, after
// the header of 9. EX4C_MULTI_PART with 41 entries uses 9 + 5 * 41 = 214 bytes and is stored in
// 224.
constexpr DescriptionShape kDescriptionShapes[] = {
    {"EX4C_SYSTEM", 3, 7},           {"EX4C_EFFECT1", 3, 14},          {"EX4C_EFFECT12", 3, 6},
    {"EX4C_EFFECT13", 3, 15},        {"EX4C_EFFECT14", 3, 6},          {"EX4C_EFFECT15", 3, 33},
    {"EX4C_EFFECT16", 3, 6},         {"EX4C_MULTI_EQ", 3, 21},         {"EX4C_EFFECT2", 3, 18},
    {"EX4C_EFFECT22", 3, 6},         {"EX4C_MULTI_PART", 4, 41},       {"EX4C_MULTI_PART2", 4, 63},
    {"EX4C_MULTI_PART_TR10", 4, 41}, {"EX4C_MULTI_PART2_TR10", 4, 63}, {"EX4C_AD_PART", 3, 21},
    {"EX4C_AD_PART2", 3, 49},        {"EX4C_DRUM_SETUP", 4, 16},
};

TEST(DescriptionTables, HeadersGiveTheArrayCountAndConsecutiveArrays) {
  for (const DescriptionShape& shape : kDescriptionShapes) {
    SCOPED_TRACE(std::string(shape.name));
    const Description table(shape.name);
    const std::size_t n = shape.entries;
    EXPECT_EQ(table.arrayCount, shape.arrayCount);
    // The header takes 9 bytes, one for the array count and eight for the four offsets, and the
    // defaults follow it directly.
    EXPECT_EQ(table.defaults, 9u);
    EXPECT_EQ(table.sizes, 9 + n);
    EXPECT_EQ(table.levelCategory, 9 + 2 * n);
    // Three arrays of one byte per entry lie before this point. For the 7 entries of EX4C_SYSTEM
    // the four offsets are 9, 16, 23 and 30.
    EXPECT_EQ(table.mapping, 9 + 3 * n) << "mapping, or the end of a 3-array table";
  }
}

// The rows' own rules (1 to 4 bytes, level 1 to 3, an odd category up to 11, no gap) are
// checked when the tables are compiled; what is left is how a row spreads over its entries:
// the first entry holds the size, the ones after it 0, and all of them its level, category
// and no mapping of their own.
TEST(DescriptionTables, EveryParameterSpreadsOverItsEntries) {
  for (const DescriptionShape& shape : kDescriptionShapes) {
    SCOPED_TRACE(std::string(shape.name));
    const Description table(shape.name);
    ASSERT_EQ(table.entries, shape.entries);
    std::size_t k = 0;
    // Steps from parameter to parameter, not from entry to entry. In EX4C_SYSTEM entry 0 has size
    // 4, so entries 1 to 3 belong to it and the next parameter starts at 4.
    while (k < table.entries) {
      const unsigned size = table.Size(k);
      // Also keeps the loop moving: a size of 0 would leave k where it is forever.
      ASSERT_GE(size, 1u) << "entry " << k << " starts no parameter";
      // Keeps the inner loop within the arrays when the last parameter claims more entries than
      // are left.
      ASSERT_LE(k + size, table.entries) << "parameter at " << k << " runs past the table";
      for (std::size_t j = k + 1; j < k + size; ++j) {
        EXPECT_EQ(table.Size(j), 0u) << "following entry " << j;
        // Level and category sit in the same byte, so one comparison covers both.
        EXPECT_EQ(table.used.at(table.levelCategory + j), table.used.at(table.levelCategory + k))
            << "following entry " << j;
        EXPECT_EQ(table.Mapping(j), 0u) << "following entry " << j;
      }
      k += size;
    }
  }
}

struct DescriptionEntry {
  std::string_view table;
  // Position of the entry within its table, which is not the same as the number of the parameter:
  // the second and later bytes of a longer parameter have entries of their own.
  std::size_t index;
  // The order matters, because the cases below fill these fields by position.
  unsigned defaultValue, size, level, category, mapping;
};

// A longer parameter has its default spread over its entries, one byte each. In EX4C_MULTI_PART
// entry 0x09 has size 2 and default 0x08, and entry 0x0A has size 0 and default 0x00, so the full
// default is 08 00.
TEST(DescriptionTables, HoldTheDefaultsSizesLevelsCategoriesAndMappings) {
  const DescriptionEntry cases[] = {
      {"EX4C_SYSTEM", 0x00, 0x00, 4, 1, 1, 0},
      {"EX4C_SYSTEM", 0x01, 0x04, 0, 1, 1, 0},
      {"EX4C_SYSTEM", 0x04, 0x7F, 1, 1, 1, 0},
      {"EX4C_SYSTEM", 0x05, 0x00, 1, 3, 1, 0},
      {"EX4C_SYSTEM", 0x06, 0x40, 1, 1, 1, 0},
      {"EX4C_EFFECT1", 0x00, 0x01, 2, 1, 1, 0},
      {"EX4C_EFFECT1", 0x01, 0x00, 0, 1, 1, 0},
      {"EX4C_EFFECT1", 0x0B, 0x7F, 1, 1, 1, 0},
      {"EX4C_EFFECT1", 0x0D, 0x40, 1, 1, 1, 0},
      {"EX4C_EFFECT12", 0x02, 0x34, 1, 2, 1, 0},
      {"EX4C_EFFECT13", 0x00, 0x41, 2, 1, 1, 0},
      {"EX4C_EFFECT13", 0x02, 0x05, 1, 1, 1, 0},
      {"EX4C_EFFECT13", 0x0E, 0x00, 1, 1, 1, 0},
      {"EX4C_EFFECT14", 0x02, 0x14, 1, 2, 1, 0},
      {"EX4C_EFFECT15", 0x00, 0x05, 2, 1, 1, 0},
      {"EX4C_EFFECT15", 0x14, 0x00, 2, 1, 1, 0},
      {"EX4C_EFFECT15", 0x15, 0x00, 0, 1, 1, 0},
      {"EX4C_EFFECT15", 0x1B, 0x7F, 1, 1, 1, 0},
      {"EX4C_EFFECT15", 0x1C, 0x40, 1, 2, 1, 0},
      {"EX4C_EFFECT15", 0x20, 0x40, 1, 2, 1, 0},
      {"EX4C_EFFECT16", 0x05, 0x00, 1, 2, 1, 0},
      {"EX4C_MULTI_EQ", 0x02, 0x0C, 1, 3, 1, 0},
      {"EX4C_MULTI_EQ", 0x12, 0x34, 1, 3, 1, 0},
      {"EX4C_EFFECT2", 0x00, 0x49, 2, 3, 1, 0},
      {"EX4C_EFFECT2", 0x06, 0x40, 1, 3, 1, 0},
      {"EX4C_EFFECT2", 0x11, 0x40, 1, 3, 1, 0},
      {"EX4C_EFFECT22", 0x00, 0x78, 1, 3, 1, 0},
      {"EX4C_MULTI_PART", 0x00, 0x02, 1, 1, 9, 0},
      {"EX4C_MULTI_PART", 0x01, 0xFF, 3, 1, 5, 0},
      {"EX4C_MULTI_PART", 0x03, 0xFF, 0, 1, 5, 0},
      {"EX4C_MULTI_PART", 0x04, 0xFF, 1, 1, 9, 0},
      {"EX4C_MULTI_PART", 0x05, 0x01, 1, 1, 5, 0x80FE},
      {"EX4C_MULTI_PART", 0x07, 0x00, 1, 1, 3, 0},
      {"EX4C_MULTI_PART", 0x09, 0x08, 2, 1, 3, 0},
      {"EX4C_MULTI_PART", 0x0A, 0x00, 0, 1, 3, 0},
      {"EX4C_MULTI_PART", 0x12, 0xFF, 1, 1, 5, 0x80DD},
      {"EX4C_MULTI_PART", 0x13, 0xFF, 1, 1, 5, 0x80DB},
      {"EX4C_MULTI_PART", 0x14, 0xFF, 1, 1, 5, 0x80DE},
      {"EX4C_MULTI_PART", 0x15, 0x40, 1, 1, 7, 0x0188},
      {"EX4C_MULTI_PART", 0x17, 0x40, 1, 1, 7, 0x018A},
      {"EX4C_MULTI_PART", 0x1B, 0x40, 1, 1, 5, 0x01E4},
      {"EX4C_MULTI_PART", 0x20, 0x0A, 1, 1, 3, 0},
      {"EX4C_MULTI_PART", 0x22, 0x00, 1, 3, 3, 0},
      {"EX4C_MULTI_PART", 0x23, 0x42, 1, 1, 5, 0},
      {"EX4C_MULTI_PART", 0x28, 0x00, 1, 3, 3, 0},
      {"EX4C_MULTI_PART2", 0x00, 0x01, 1, 2, 9, 0},
      {"EX4C_MULTI_PART2", 0x10, 0x01, 1, 2, 9, 0},
      {"EX4C_MULTI_PART2", 0x20, 0x00, 1, 2, 3, 0},
      {"EX4C_MULTI_PART2", 0x29, 0x10, 1, 2, 3, 0},
      {"EX4C_MULTI_PART2", 0x30, 0x11, 1, 2, 3, 0},
      {"EX4C_MULTI_PART2", 0x36, 0x00, 1, 3, 3, 0},
      {"EX4C_MULTI_PART2", 0x37, 0x00, 1, 2, 7, 0x80C1},
      {"EX4C_MULTI_PART2", 0x38, 0x00, 1, 2, 7, 0x8085},
      {"EX4C_MULTI_PART2", 0x3E, 0x7F, 1, 2, 3, 0},
      {"EX4C_MULTI_PART_TR10", 0x00, 0x00, 1, 1, 9, 0},
      {"EX4C_MULTI_PART_TR10", 0x04, 0x09, 1, 1, 9, 0},
      {"EX4C_MULTI_PART_TR10", 0x05, 0x01, 1, 1, 3, 0},
      {"EX4C_MULTI_PART_TR10", 0x07, 0x02, 1, 1, 3, 0},
      {"EX4C_MULTI_PART_TR10", 0x15, 0x40, 1, 1, 7, 0x0188},
      {"EX4C_MULTI_PART2_TR10", 0x37, 0x00, 1, 2, 3, 0x80C1},
      {"EX4C_MULTI_PART2_TR10", 0x38, 0x00, 1, 2, 3, 0x8085},
      {"EX4C_AD_PART", 0x04, 0x7F, 1, 3, 3, 0},
      {"EX4C_AD_PART", 0x09, 0x08, 1, 3, 3, 0},
      {"EX4C_AD_PART", 0x11, 0x7F, 1, 3, 3, 0},
      {"EX4C_AD_PART2", 0x02, 0x00, 1, 3, 3, 0},
      {"EX4C_AD_PART2", 0x29, 0x10, 1, 3, 3, 0},
      {"EX4C_AD_PART2", 0x30, 0x11, 1, 3, 3, 0},
      {"EX4C_DRUM_SETUP", 0x00, 0x40, 1, 1, 7, 0x188D},
      {"EX4C_DRUM_SETUP", 0x02, 0x66, 1, 1, 7, 0x1A8D},
      {"EX4C_DRUM_SETUP", 0x03, 0x03, 1, 1, 11, 0},
      {"EX4C_DRUM_SETUP", 0x07, 0x7F, 1, 1, 7, 0x1F8D},
      {"EX4C_DRUM_SETUP", 0x0A, 0x01, 1, 1, 11, 0},
      {"EX4C_DRUM_SETUP", 0x0E, 0x40, 1, 1, 7, 0x178D},
      {"EX4C_DRUM_SETUP", 0x0F, 0x40, 1, 1, 11, 0},
  };
  for (const DescriptionEntry& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " entry " + std::to_string(c.index));
    const Description table(c.table);
    // Ends the test when the table was refused or is too short, before the accessors would read
    // outside their arrays.
    ASSERT_LT(c.index, table.entries);
    EXPECT_EQ(table.Default(c.index), c.defaultValue);
    EXPECT_EQ(table.Size(c.index), c.size);
    EXPECT_EQ(table.Level(c.index), c.level);
    EXPECT_EQ(table.Category(c.index), c.category);
    EXPECT_EQ(table.Mapping(c.index), c.mapping);
  }
}

// The byte positions (in the used form) at which two tables of the same shape differ.
std::vector<std::size_t> DifferingBytes(std::string_view a, std::string_view b) {
  const Bytes first = UsedForm(a);
  const Bytes second = UsedForm(b);
  EXPECT_EQ(first.size(), second.size());
  std::vector<std::size_t> positions;
  // Stops at the shorter table, so a difference in size is reported by the check above and does
  // not lead to a read past the end. The positions come out in ascending order, and the expected
  // lists must follow that order.
  for (std::size_t i = 0; i < std::min(first.size(), second.size()); ++i) {
    if (first[i] != second[i]) positions.push_back(i);
  }
  return positions;
}

// The lists are complete, so a difference at any other byte fails too. In the second pair only the
// categories of entries 0x37 and 0x38 change, from 7 to 3, while their mappings 0x80C1 and 0x8085
// stay.
TEST(DescriptionTables, TenthPartTablesDifferOnlyInTheirOwnDefaultsCategoriesAndMapping) {
  // n = 41: defaults at 9, sizes at 50, levelCategory at 91, mapping at 132.
  EXPECT_EQ(DifferingBytes("EX4C_MULTI_PART", "EX4C_MULTI_PART_TR10"),
            (std::vector<std::size_t>{9 + 0x00,        // Element Reserve default 02 -> 00
                                      9 + 0x04,        // receive channel default FF -> 09
                                      9 + 0x07,        // Part Mode default 00 -> 02
                                      91 + 0x05,       // entry 0x05 category 5 -> 3
                                      132 + 2 * 0x05,  // entry 0x05 mapping 0x80FE -> 0
                                      132 + 2 * 0x05 + 1}));
  // n = 63: levelCategory at 135.
  EXPECT_EQ(DifferingBytes("EX4C_MULTI_PART2", "EX4C_MULTI_PART2_TR10"),
            (std::vector<std::size_t>{135 + 0x37, 135 + 0x38}));
}

// ---------------------------------------------------------------------------------------
// Effect default tables

// A loaded effect default table.
struct EffectDefaults {
  Bytes used;
  // The row size includes the two bytes of the type word at the start of each row.
  unsigned rowCount = 0, rowSize = 0;

  explicit EffectDefaults(std::string_view name) : used(UsedForm(name)) {
    rowCount = BigEndian16(used, 0);
    rowSize = BigEndian16(used, 2);
  }
  // Rows follow the four header bytes without gaps. With rows of 33 bytes, row 1 starts at 4 + 33
  // = 37.
  unsigned TypeWord(unsigned row) const { return BigEndian16(used, 4 + row * rowSize); }
  // Skips the type word, which leaves rowSize - 2 bytes: 12 for a reverb row of 14.
  Bytes DefaultBytes(unsigned row) const { return Slice(used, 4 + row * rowSize + 2, rowSize - 2); }
  std::vector<unsigned> TypeWords() const {
    std::vector<unsigned> types;
    for (unsigned row = 0; row < rowCount; ++row) types.push_back(TypeWord(row));
    return types;
  }
  // The default bytes of the first row of that type, or none.
  Bytes Find(unsigned typeWord) const {
    for (unsigned row = 0; row < rowCount; ++row) {
      if (TypeWord(row) == typeWord) return DefaultBytes(row);
    }
    // An empty result means that the type has no row. It cannot be mistaken for a found row, as
    // the row sizes checked below leave at least six default bytes.
    return {};
  }
};

// The type words are also compared with a set of themselves. A repeated type would make the set
// smaller, and Find would never reach the second row.
TEST(EffectDefaultTables, HeadersGiveRowCountAndRowSize) {
  const struct {
    std::string_view name;
    unsigned rowCount, rowSize;
  } cases[] = {
      {"EFDF_DEFTABLE_REVERB", 13, 14},    {"EFDF_DEFTABLE_REVERB2", 13, 8},
      {"EFDF_DEFTABLE_CHORUS", 12, 15},    {"EFDF_DEFTABLE_CHORUS2", 12, 8},
      {"EFDF_DEFTABLE_VARIATION", 50, 33}, {"EFDF_DEFTABLE_VARIATION2", 50, 8},
      {"EFDF_DEFTABLE_DISTORTION", 3, 12}, {"EFDF_DEFTABLE_DISTORTION2", 3, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const EffectDefaults table(c.name);
    EXPECT_EQ(table.rowCount, c.rowCount);
    EXPECT_EQ(table.rowSize, c.rowSize);
    const std::vector<unsigned> types = table.TypeWords();
    EXPECT_EQ(std::set<unsigned>(types.begin(), types.end()).size(), types.size())
        << "a type has two rows";
  }
}

// Type 0x4900 occurs in two forms. The variation table gives its first values two bytes each, 00
// 28 00 14 00 48 00 35, and the distortion table one byte each, 28 14 48 35.
TEST(EffectDefaultTables, RowsHoldTheDefaultsOfTheirType) {
  const struct {
    std::string_view table;
    unsigned typeWord;
    std::string_view defaults;
  } cases[] = {
      {"EFDF_DEFTABLE_REVERB", 0x0000, "00 00 00 00 00 00 00 00 00 FE 40 40"},
      {"EFDF_DEFTABLE_REVERB", 0x0100, "12 0A 08 0D 31 00 00 00 00 FE 40 40"},
      {"EFDF_DEFTABLE_REVERB", 0x1300, "03 06 03 00 22 1A 1D 3B 0F FE 40 40"},
      {"EFDF_DEFTABLE_REVERB2", 0x0101, "0D 03 4A 07 40 00"},
      {"EFDF_DEFTABLE_CHORUS", 0x4100, "06 36 4D 6A 00 1C 40 2E 40 FE 40 40 00"},
      {"EFDF_DEFTABLE_CHORUS", 0x4308, "04 6D 6D 02 00 1C 40 2E 40 FE 40 40 00"},
      {"EFDF_DEFTABLE_CHORUS2", 0x4108, "2E 40 0A 00 01 00"},
      {"EFDF_DEFTABLE_VARIATION", 0x0700,
       "0D 24 00 50 0D 74 00 50 00 0A 0D 24 0D 74 00 00 00 00 00 28"
       "  40 40 00 00 00 7F 40 40 40 40 40"},
      {"EFDF_DEFTABLE_VARIATION", 0x4900,
       "00 28 00 14 00 48 00 35 00 30 00 00 00 2B 00 4A 00 0A 00 7F"
       "  40 40 00 00 00 7F 40 40 40 40 40"},
      {"EFDF_DEFTABLE_VARIATION2", 0x5000, "01 7F 7F 7F 00 00"},
      {"EFDF_DEFTABLE_DISTORTION", 0x4900, "28 14 48 35 FF 00 2B 4A 0A 7F"},
      {"EFDF_DEFTABLE_DISTORTION", 0x4C00, "46 22 3C 0A 46 1C 2E 00 00 7F"},
      {"EFDF_DEFTABLE_DISTORTION2", 0x4900, "FF 00 00 00 00 00"},
      {"EFDF_DEFTABLE_DISTORTION2", 0x4A00, "68 00 00 00 00 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " type " + std::to_string(c.typeWord));
    // A type without a row gives an empty text and so fails. Passing the expected bytes through
    // Hex and ToHex removes differences in spacing.
    EXPECT_EQ(ToHex(EffectDefaults(c.table).Find(c.typeWord)), ToHex(Hex(c.defaults)));
  }
}

// The rows are not sorted by type, since 0x4000 stands after 0x5400. A search that counts on
// ascending types would miss rows.
TEST(EffectDefaultTables, RowsAreSearchedInTheirStoredOrder) {
  const EffectDefaults variation("EFDF_DEFTABLE_VARIATION");
  EXPECT_EQ(variation.TypeWord(0), 0x0000u);
  EXPECT_EQ(variation.TypeWord(1), 0x0100u);
  EXPECT_EQ(variation.TypeWord(48), 0x5400u);
  EXPECT_EQ(variation.TypeWord(49), 0x4000u) << "type 0x4000 comes last";
  // The tables of a block's two parts list the same types in the same order.
  const std::pair<std::string_view, std::string_view> pairs[] = {
      {"EFDF_DEFTABLE_REVERB", "EFDF_DEFTABLE_REVERB2"},
      {"EFDF_DEFTABLE_CHORUS", "EFDF_DEFTABLE_CHORUS2"},
      {"EFDF_DEFTABLE_VARIATION", "EFDF_DEFTABLE_VARIATION2"},
      {"EFDF_DEFTABLE_DISTORTION", "EFDF_DEFTABLE_DISTORTION2"},
  };
  for (const auto& [first, second] : pairs) {
    // With equal lists, a row number found in one table of a pair also fits the other.
    EXPECT_EQ(EffectDefaults(first).TypeWords(), EffectDefaults(second).TypeWords()) << first;
  }
  EXPECT_EQ(EffectDefaults("EFDF_DEFTABLE_DISTORTION").TypeWords(),
            (std::vector<unsigned>{0x4900, 0x4A00, 0x4C00}));
}

TEST(EffectDefaultTables, KeepTheRulesSharedByAllRows) {
  for (std::string_view name :
       {"EFDF_DEFTABLE_REVERB", "EFDF_DEFTABLE_REVERB2", "EFDF_DEFTABLE_CHORUS",
        "EFDF_DEFTABLE_CHORUS2", "EFDF_DEFTABLE_VARIATION", "EFDF_DEFTABLE_VARIATION2"}) {
    // The two distortion tables are left out, because their only types are 0x4900, 0x4A00 and
    // 0x4C00.
    EXPECT_FALSE(EffectDefaults(name).Find(0x0000).empty()) << name << " has no row for type 0";
  }
  // Description entry 0x0B of the reverb and chorus blocks is never sent.
  for (std::string_view name : {"EFDF_DEFTABLE_REVERB", "EFDF_DEFTABLE_CHORUS"}) {
    const EffectDefaults table(name);
    for (unsigned row = 0; row < table.rowCount; ++row) {
      // The default bytes begin at description entry 0x02, after the two entries of the type, so
      // entry 0x0B is byte 9 of the defaults.
      EXPECT_EQ(table.DefaultBytes(row).at(0x0B - 0x02), 0xFE) << name << " row " << row;
    }
  }
  const EffectDefaults variation("EFDF_DEFTABLE_VARIATION");
  const Bytes tail = Hex("40 40 00 00 00 7F 40 40 40 40 40");
  for (unsigned row = 0; row < variation.rowCount; ++row) {
    // A variation row has 31 default bytes. The first 20 depend on the type, and the 11 from byte
    // 20 on are the same in each row.
    EXPECT_EQ(Slice(variation.DefaultBytes(row), 20, 11), tail) << "row " << row;
  }
}

// ---------------------------------------------------------------------------------------
// Drum kit default tables

constexpr std::string_view kKits[] = {
    "DRDF_STANDARD", "DRDF_STANDARD2", "DRDF_ROOM",    "DRDF_ROCK", "DRDF_ELECTRO", "DRDF_ANALOG",
    "DRDF_JAZZ",     "DRDF_BRUSH",     "DRDF_CLASSIC", "DRDF_SFX1", "DRDF_SFX2",
};

bool IsSfxKit(std::string_view kit) { return StartsWith(kit, "DRDF_SFX"); }

// Row bytes 0-15 of a note.
Bytes DrumRow(const Bytes& used, int note) { return Slice(used, 4 + 16 * (note - 13), 16); }

// The rows cover the notes 13 to 91, which makes 91 - 13 + 1 = 79. Note 36 is row 23 and starts at
// 4 + 16 * 23 = 372.
TEST(DrumKitTables, HoldSeventyNineRowsOfSixteenBytes) {
  for (std::string_view kit : kKits) {
    const Bytes used = UsedForm(kit);
    EXPECT_EQ(BigEndian16(used, 0), 79u) << kit;
    EXPECT_EQ(BigEndian16(used, 2), 16u) << kit;
  }
}

// Some rows are chosen for one byte that sets their kit apart. Note 36 has 7F in byte 7 in the
// standard kit and 00 in DRDF_STANDARD2, while DRDF_ROCK differs in byte 2, with 77 for 7F.
TEST(DrumKitTables, HoldTheTellingRows) {
  const struct {
    std::string_view kit;
    int note;
    std::string_view row;
  } cases[] = {
      {"DRDF_STANDARD", 13, "40 40 66 03 33 5F 5F 7F 00 00 01 40 40 40 40 FF"},
      {"DRDF_STANDARD", 14, "40 40 79 03 33 5F 5F 7F 00 00 01 40 40 40 40 FF"},
      {"DRDF_STANDARD", 36, "40 40 7F 00 40 20 20 7F 00 00 01 40 40 40 40 FF"},
      {"DRDF_STANDARD", 38, "40 40 7F 00 40 7F 7F 7F 00 00 01 40 40 40 40 FF"},
      {"DRDF_STANDARD", 42, "40 40 5B 01 4D 20 20 7F 00 00 01 40 40 40 40 FF"},
      {"DRDF_STANDARD", 91, "40 40 7F 00 40 7F 7F 7F 00 00 01 40 40 40 40 FF"},
      {"DRDF_STANDARD2", 36, "40 40 7F 00 40 20 20 00 00 00 01 40 40 40 40 FF"},
      {"DRDF_ROCK", 36, "40 40 77 00 40 20 20 7F 00 00 01 40 40 40 40 FF"},
      {"DRDF_BRUSH", 38, "40 40 54 00 40 7F 7F 7F 00 00 01 40 40 40 40 FF"},
      {"DRDF_SFX1", 36, "40 40 7F 00 40 7F 7F 7F 00 01 01 40 40 40 40 FF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kit) + " note " + std::to_string(c.note));
    EXPECT_EQ(ToHex(DrumRow(UsedForm(c.kit), c.note)), ToHex(Hex(c.row)));
  }
}

TEST(DrumKitTables, KeepTheRulesSharedByAllKits) {
  // The notes whose byte 7 is 0 in DRDF_STANDARD2; in the other kits that byte is 0x7F for each
  // note.
  const std::set<int> standard2SilentNotes = {29, 31, 34, 35, 36, 38, 40};
  for (std::string_view kit : kKits) {
    const Bytes used = UsedForm(kit);
    int byte9Ones = 0;
    for (int note = 13; note <= 91; ++note) {
      SCOPED_TRACE(std::string(kit) + " note " + std::to_string(note));
      const Bytes row = DrumRow(used, note);
      // A failed slice is empty, so the test must stop here before the bytes are indexed without a
      // bounds check.
      ASSERT_EQ(row.size(), 16u);
      EXPECT_EQ(row[0], 0x40);
      EXPECT_EQ(row[1], 0x40);
      if (IsSfxKit(kit)) {
        EXPECT_EQ(row[3], 0x00);
      } else {
        EXPECT_LE(row[3], 4);
      }
      // Bytes 5 and 6 are equal except for note 19 in the kits that are not SFX kits, where they
      // have to differ.
      if (note == 19 && !IsSfxKit(kit)) {
        EXPECT_NE(row[5], row[6]);
      } else {
        EXPECT_EQ(row[5], row[6]);
      }
      const bool silent = kit == "DRDF_STANDARD2" && standard2SilentNotes.count(note) != 0;
      EXPECT_EQ(row[7], silent ? 0x00 : 0x7F);
      EXPECT_EQ(row[8], 0x00);
      EXPECT_LE(row[9], 1);
      // Byte 9 is 0 or 1, so the sum is the number of notes that have it set.
      byte9Ones += row[9];
      EXPECT_EQ(row[10], 0x01);
      EXPECT_EQ(Slice(row, 11, 4), Hex("40 40 40 40"));
      EXPECT_EQ(row[15], 0xFF);
    }
    // The totals pin down how often byte 9 is set, which the check of a single row cannot do: 21
    // times in DRDF_SFX1, 28 in DRDF_SFX2 and 6 in each other kit.
    const int expectedOnes = kit == "DRDF_SFX1" ? 21 : kit == "DRDF_SFX2" ? 28 : 6;
    EXPECT_EQ(byte9Ones, expectedOnes) << kit;
  }
}

}  // namespace
