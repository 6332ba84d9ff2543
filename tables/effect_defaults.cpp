// The effect default tables: per effect type, the power-on defaults of the effect's
// parameters, which replace the defaults of the matching entries of a description table.
//
// Layout: rowCount and rowSize (16 bits each), then the rows: a 16-bit typeWord (effect type
// MSB x 256 + LSB) followed by rowSize - 2 default bytes. Rows are searched in order, so the
// order below is the order of the search.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "tables/byte_writer.h"
#include "tables/families.h"
#include "tables/hex_text.h"
#include "tables/stored_form.h"

namespace tables {
namespace {

// Turns hand-written rows of hex text into binary tables while the program compiles and hands them
// out as one list of named resources. Each array of rows goes through EffectDefaultTable, which
// writes the header and the rows and converts the result to the stored form; kEntries then pairs
// that form with the used form under the resource's name. Reverb, chorus, variation and insertion
// have two tables each, for two different description tables, and both tables of a pair list the
// same types in the same order. EffectDefaultTables is the one way out of the file; nothing is
// built or changed at run time.
struct EffectRow {
  // Holds both halves of a type number in one value: 0x4108 is MSB 0x41 and LSB 0x08.
  std::uint16_t typeWord;
  // Hex text, not raw bytes. Its length isn't checked here but when the table is built, since the
  // right length depends on the table's RowSize and shared tail.
  std::string_view defaults;
};

// The stored table of rows of RowSize bytes; `sharedTail` is appended to the defaults of
// every row.
template <std::size_t RowSize, std::size_t RowCount>
constexpr auto EffectDefaultTable(const EffectRow (&rows)[RowCount],
                                  std::string_view sharedTail = {}) {
  // Parsed once, outside the loop, because the same bytes end every row. Calls that leave
  // sharedTail out must give complete rows.
  const HexBytes tail = ParseHex(sharedTail);
  // The capacity is the exact size of the table: 4 bytes for the two header words, then RowCount
  // rows of RowSize bytes, the typeWord included.
  ByteWriter<4 + RowCount * RowSize> writer;
  // RowCount is deduced from the array, so the header follows the rows when some are added or
  // removed. Both header values have to fit in 16 bits.
  writer.PutBigEndian16(RowCount);
  writer.PutBigEndian16(RowSize);
  for (const EffectRow& row : rows) {
    const HexBytes defaults = ParseHex(row.defaults);
    // The 2 is the typeWord. For a variation row the sum is 2 + 20 + 11 = 33, for a reverb row
    // without a tail 2 + 12 + 0 = 14. A row that is one byte short would shift every row behind
    // it, because rows are found only by their fixed size.
    Require(2 + defaults.count + tail.count == RowSize, "a row holds rowSize bytes");
    // High byte first, so type 0x4101 is stored as 41 01, the MSB before the LSB.
    writer.PutBigEndian16(row.typeWord);
    writer.PutBytes(defaults);
    // The tail has to follow the row's own bytes: a default byte's position decides which
    // description entry it replaces.
    writer.PutBytes(tail);
  }
  // The return type is left to auto because it is whatever ToStoredForm makes of the finished
  // bytes.
  return ToStoredForm(writer.Finish());
}

// clang-format off

// Reverb types; the defaults replace EX4C_EFFECT1 entries 0x02-0x0D.
constexpr EffectRow kReverbRows[] = {
    // typeWord  defaults
    {0x0000, "00 00 00 00 00 00 00 00 00 FE 40 40"},
    {0x0100, "12 0A 08 0D 31 00 00 00 00 FE 40 40"},
    {0x0101, "19 0A 1C 06 2E 00 00 00 00 FE 40 40"},
    {0x0200, "05 0A 10 04 31 00 00 00 00 FE 40 40"},
    {0x0201, "0C 0A 05 04 26 00 00 00 00 FE 40 40"},
    {0x0202, "09 0A 2F 05 24 00 00 00 00 FE 40 40"},
    {0x0300, "13 0A 10 07 36 00 00 00 00 FE 40 40"},
    {0x0301, "0B 0A 10 07 33 00 00 00 00 FE 40 40"},
    {0x0400, "19 0A 06 08 31 00 00 00 00 FE 40 40"},
    {0x1000, "09 05 0B 00 2E 1E 32 46 07 FE 40 40"},
    {0x1100, "30 06 13 00 2C 21 34 46 10 FE 40 40"},
    {0x1200, "3B 06 3F 00 2D 22 3E 5B 0D FE 40 40"},
    {0x1300, "03 06 03 00 22 1A 1D 3B 0F FE 40 40"},
};
// The header takes its count from the array, so a lost or doubled row would still give a
// well-formed table. This fixed number is what catches such a slip.
static_assert(std::size(kReverbRows) == 13);
// RowSize is 2 + 12 defaults for entries 0x02-0x0D. The header is 00 0D 00 0E and the whole table
// is 4 + 13 x 14 = 186 bytes before it is converted to the stored form.
constexpr auto kReverb = EffectDefaultTable<14>(kReverbRows);

// Reverb types; the defaults replace EX4C_EFFECT12 entries 0x00-0x05.
constexpr EffectRow kReverb2Rows[] = {
    // typeWord  defaults
    {0x0000, "00 00 00 00 00 00"},
    {0x0100, "00 04 32 08 40 00"},
    {0x0101, "0D 03 4A 07 40 00"},
    {0x0200, "05 03 40 08 40 00"},
    {0x0201, "00 04 32 08 40 00"},
    {0x0202, "00 04 3C 08 40 00"},
    {0x0300, "00 03 40 06 40 00"},
    {0x0301, "02 02 40 06 40 00"},
    {0x0400, "02 03 40 05 40 00"},
    {0x1000, "22 04 40 07 40 00"},
    {0x1100, "14 04 40 07 40 00"},
    {0x1200, "19 04 40 04 40 00"},
    {0x1300, "20 04 40 08 40 00"},
};
static_assert(std::size(kReverb2Rows) == 13);
// Six defaults and the typeWord make 8 bytes a row, the same row size as in the other tables that
// replace entries 0x00-0x05.
constexpr auto kReverb2 = EffectDefaultTable<8>(kReverb2Rows);

// Chorus types; the defaults replace EX4C_EFFECT13 entries 0x02-0x0E.
constexpr EffectRow kChorusRows[] = {
    // typeWord  defaults
    {0x0000, "00 00 00 00 00 00 00 00 00 FE 40 40 00"},
    {0x4100, "06 36 4D 6A 00 1C 40 2E 40 FE 40 40 00"},
    {0x4101, "08 3F 40 1E 00 1C 3E 2A 3A FE 40 40 00"},
    {0x4102, "04 2C 40 6E 00 1C 40 2E 42 FE 40 40 00"},
    {0x4108, "09 20 45 68 00 1C 40 2E 40 FE 40 40 00"},
    {0x4200, "0C 20 40 00 00 1C 40 2E 40 FE 40 40 00"},
    {0x4201, "1C 12 5A 02 00 1C 3E 2A 3C FE 40 40 00"},
    {0x4202, "04 3F 2C 02 00 1C 40 2E 44 FE 40 40 00"},
    {0x4208, "08 1D 40 00 00 1C 40 33 42 FE 40 40 00"},
    {0x4300, "0E 0E 68 02 00 1C 40 2E 40 FE 40 40 00"},
    {0x4301, "20 11 1A 02 00 1C 40 2E 3C FE 40 40 00"},
    {0x4308, "04 6D 6D 02 00 1C 40 2E 40 FE 40 40 00"},
};
static_assert(std::size(kChorusRows) == 12);
// One byte more per row than for reverb, since entries 0x02-0x0E are 13 defaults: 2 + 13 = 15.
constexpr auto kChorus = EffectDefaultTable<15>(kChorusRows);

// Chorus types; the defaults replace EX4C_EFFECT14 entries 0x00-0x05.
constexpr EffectRow kChorus2Rows[] = {
    // typeWord  defaults
    {0x0000, "00 00 00 00 00 00"},
    {0x4100, "2E 40 0A 00 00 00"},
    {0x4101, "2E 40 0A 00 00 00"},
    {0x4102, "2E 40 0A 00 00 00"},
    {0x4108, "2E 40 0A 00 01 00"},
    {0x4200, "28 44 0A 00 00 00"},
    {0x4201, "28 44 0A 00 00 00"},
    {0x4202, "28 44 0A 00 00 00"},
    {0x4208, "28 44 0A 00 01 00"},
    {0x4300, "28 40 0A 04 01 00"},
    {0x4301, "28 40 0A 04 01 00"},
    {0x4308, "28 40 0A 04 01 00"},
};
static_assert(std::size(kChorus2Rows) == 12);
constexpr auto kChorus2 = EffectDefaultTable<8>(kChorus2Rows);

// Variation types; the defaults replace EX4C_EFFECT15 entries 0x02-0x20. The rows give
// default bytes 1-20; bytes 21-31 are the same in every row.
constexpr std::string_view kVariationTail = "40 40 00 00 00 7F 40 40 40 40 40";
// Default byte n replaces entry n + 1: byte 1 goes to 0x02, byte 20 to 0x15, and the shared tail
// covers 0x16-0x20. The reverb and chorus types take two bytes here for a value that takes one in
// their own tables: type 0x0100 starts 12 0A 08 there and 00 12 00 0A 00 08 here.
constexpr EffectRow kVariationRows[] = {
    // typeWord  default bytes 1-20
    {0x0000, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    {0x0100, "00 12 00 0A 00 08 00 0D 00 31 00 00 00 00 00 00 00 00 00 28"},
    {0x0101, "00 19 00 0A 00 1C 00 06 00 2E 00 00 00 00 00 00 00 00 00 28"},
    {0x0200, "00 05 00 0A 00 10 00 04 00 31 00 00 00 00 00 00 00 00 00 28"},
    {0x0201, "00 0C 00 0A 00 05 00 04 00 26 00 00 00 00 00 00 00 00 00 28"},
    {0x0202, "00 09 00 0A 00 2F 00 05 00 24 00 00 00 00 00 00 00 00 00 28"},
    {0x0300, "00 13 00 0A 00 10 00 07 00 36 00 00 00 00 00 00 00 00 00 28"},
    {0x0301, "00 0B 00 0A 00 10 00 07 00 33 00 00 00 00 00 00 00 00 00 28"},
    {0x0400, "00 19 00 0A 00 06 00 08 00 31 00 00 00 00 00 00 00 00 00 28"},
    {0x0500, "1A 05 0D 03 27 08 27 08 00 4A 00 64 00 0A 00 00 00 00 00 20"},
    {0x0600, "13 44 1D 26 1D 28 1D 26 00 57 00 0A 00 00 00 00 00 00 00 20"},
    {0x0700, "0D 24 00 50 0D 74 00 50 00 0A 0D 24 0D 74 00 00 00 00 00 28"},
    {0x0800, "0D 24 0D 56 00 6F 00 01 00 0A 00 00 00 00 00 00 00 00 00 20"},
    {0x0900, "00 00 00 13 00 05 00 10 00 40 00 00 00 2E 00 00 00 00 00 20"},
    {0x0901, "00 02 00 07 00 0A 00 10 00 40 00 03 00 2E 00 00 00 00 00 20"},
    {0x0A00, "00 00 00 0F 00 06 00 02 00 40 00 00 00 2C 00 00 00 00 00 20"},
    {0x0B00, "00 01 00 13 00 08 00 03 00 40 00 00 00 2F 00 00 00 00 00 20"},
    {0x1400, "00 3F 00 61 00 00 00 30 00 00 00 00 00 00 00 00 00 00 00 40"},
    {0x1401, "00 37 00 69 00 00 00 32 00 00 00 00 00 00 00 00 00 00 00 40"},
    {0x1402, "00 2B 00 6E 00 0E 00 35 00 00 00 00 00 00 00 00 00 00 00 40"},
    {0x4100, "00 06 00 36 00 4D 00 6A 00 00 00 1C 00 40 00 2E 00 40 00 40"},
    {0x4101, "00 08 00 3F 00 40 00 1E 00 00 00 1C 00 3E 00 2A 00 3A 00 40"},
    {0x4102, "00 04 00 2C 00 40 00 6E 00 00 00 1C 00 40 00 2E 00 42 00 40"},
    {0x4108, "00 09 00 20 00 45 00 68 00 00 00 1C 00 40 00 2E 00 40 00 40"},
    {0x4200, "00 0C 00 20 00 40 00 00 00 00 00 1C 00 40 00 2E 00 40 00 7F"},
    {0x4201, "00 1C 00 12 00 5A 00 02 00 00 00 1C 00 3E 00 2A 00 3C 00 54"},
    {0x4202, "00 04 00 3F 00 2C 00 02 00 00 00 1C 00 40 00 2E 00 44 00 7F"},
    {0x4208, "00 08 00 1D 00 40 00 00 00 00 00 1C 00 40 00 33 00 42 00 7F"},
    {0x4300, "00 0E 00 0E 00 68 00 02 00 00 00 1C 00 40 00 2E 00 40 00 60"},
    {0x4301, "00 20 00 11 00 1A 00 02 00 00 00 1C 00 40 00 2E 00 3C 00 60"},
    {0x4308, "00 04 00 6D 00 6D 00 02 00 00 00 1C 00 40 00 2E 00 40 00 7F"},
    {0x4400, "00 0C 00 19 00 10 00 00 00 00 00 1C 00 40 00 2E 00 40 00 7F"},
    {0x4500, "00 51 00 23 00 00 00 00 00 00 00 18 00 3C 00 2D 00 36 00 7F"},
    {0x4600, "00 53 00 38 00 00 00 00 00 00 00 1C 00 40 00 2E 00 40 00 7F"},
    {0x4700, "00 4C 00 50 00 20 00 05 00 00 00 1C 00 40 00 2E 00 40 00 7F"},
    {0x4800, "00 08 00 6F 00 4A 00 68 00 00 00 1C 00 40 00 2E 00 40 00 40"},
    {0x4808, "00 08 00 6F 00 4A 00 6C 00 00 00 1C 00 40 00 2E 00 40 00 40"},
    {0x4900, "00 28 00 14 00 48 00 35 00 30 00 00 00 2B 00 4A 00 0A 00 7F"},
    {0x4A00, "00 1D 00 18 00 44 00 2D 00 37 00 00 00 29 00 48 00 0A 00 7F"},
    {0x4B00, "00 27 00 01 00 30 00 37 00 00 00 00 00 00 00 00 00 00 00 7F"},
    {0x4C00, "00 46 00 22 00 3C 00 0A 00 46 00 1C 00 2E 00 00 00 00 00 7F"},
    {0x4D00, "00 1C 00 46 00 2E 00 46 00 00 00 00 00 00 00 00 00 00 00 7F"},
    {0x4E00, "00 46 00 38 00 27 00 19 00 00 00 1C 00 42 00 2E 00 40 00 7F"},
    {0x5000, "00 40 00 00 00 4A 00 36 00 40 00 00 00 00 00 00 00 00 00 40"},
    {0x5100, "00 2C 00 1E 00 30 00 00 00 00 00 00 00 00 00 00 00 00 00 7F"},
    {0x5200, "00 24 00 00 00 1E 00 00 00 00 00 1C 00 42 00 2E 00 40 00 7F"},
    {0x5201, "00 24 00 00 00 1E 00 00 00 00 00 1C 00 42 00 2E 00 40 00 7F"},
    {0x5300, "00 06 00 02 00 64 00 04 00 60 00 00 00 00 00 00 00 00 00 7F"},
    {0x5400, "00 00 00 0B 00 52 00 32 00 00 00 00 00 00 00 00 00 00 00 7F"},
    {0x4000, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
};
// Type 0x4000 stands last, behind 0x5400, so the rows are not sorted by typeWord and a binary
// search over them could miss rows.
static_assert(std::size(kVariationRows) == 50);
// The only table with a shared tail: 2 + 20 + 11 = 33 bytes a row, and 4 + 50 x 33 = 1654 bytes in
// all.
constexpr auto kVariation = EffectDefaultTable<33>(kVariationRows, kVariationTail);

// Variation types; the defaults replace EX4C_EFFECT16 entries 0x00-0x05.
constexpr EffectRow kVariation2Rows[] = {
    // typeWord  defaults
    {0x0000, "00 00 00 00 00 00"},
    {0x0100, "00 04 32 08 40 00"},
    {0x0101, "0D 03 4A 07 40 00"},
    {0x0200, "05 03 40 08 40 00"},
    {0x0201, "00 04 32 08 40 00"},
    {0x0202, "00 04 3C 08 40 00"},
    {0x0300, "00 03 40 06 40 00"},
    {0x0301, "02 02 40 06 40 00"},
    {0x0400, "02 03 40 05 40 00"},
    {0x0500, "00 3C 1C 40 2E 40"},
    {0x0600, "00 3C 1C 40 2E 40"},
    {0x0700, "00 3C 1C 40 2E 40"},
    {0x0800, "00 3C 1C 40 2E 40"},
    {0x0900, "05 00 0A 00 00 00"},
    {0x0901, "05 02 0A 00 00 00"},
    {0x0A00, "04 03 0A 00 00 00"},
    {0x0B00, "06 03 0A 00 00 00"},
    {0x1400, "02 00 00 00 00 00"},
    {0x1401, "01 00 00 00 00 00"},
    {0x1402, "00 00 00 00 00 00"},
    {0x4100, "2E 40 0A 00 00 00"},
    {0x4101, "2E 40 0A 00 00 00"},
    {0x4102, "2E 40 0A 00 00 00"},
    {0x4108, "2E 40 0A 00 01 00"},
    {0x4200, "28 44 0A 00 00 00"},
    {0x4201, "28 44 0A 00 00 00"},
    {0x4202, "28 44 0A 00 00 00"},
    {0x4208, "28 44 0A 00 01 00"},
    {0x4300, "28 40 0A 04 01 00"},
    {0x4301, "28 40 0A 04 01 00"},
    {0x4308, "28 40 0A 04 01 00"},
    {0x4400, "2E 40 0A 00 00 00"},
    {0x4500, "21 34 1E 00 00 00"},
    {0x4600, "28 40 0A 40 00 00"},
    {0x4700, "28 40 0A 00 00 00"},
    {0x4800, "06 01 40 00 00 00"},
    {0x4808, "05 01 04 00 00 00"},
    {0x4900, "78 00 00 00 00 00"},
    {0x4A00, "68 00 00 00 00 00"},
    {0x4B00, "70 00 00 00 00 00"},
    {0x4C00, "00 00 00 00 00 00"},
    {0x4D00, "22 40 0A 00 00 00"},
    {0x4E00, "00 00 00 00 00 00"},
    {0x5000, "01 7F 7F 7F 00 00"},
    {0x5100, "00 00 00 00 00 00"},
    {0x5200, "00 00 00 00 00 00"},
    {0x5201, "1E 00 00 00 00 00"},
    {0x5300, "00 00 00 00 00 00"},
    {0x5400, "03 00 00 00 00 00"},
    {0x4000, "00 00 00 00 00 00"},
};
// The rows for types 0x0100-0x0400 equal those in kReverb2Rows, and the rows for 0x4100-0x4308
// equal those in kChorus2Rows. They are separate copies, so a value changed in one table doesn't
// change in the other.
static_assert(std::size(kVariation2Rows) == 50);
constexpr auto kVariation2 = EffectDefaultTable<8>(kVariation2Rows);

// Insertion types; the defaults replace EX4C_EFFECT2 entries 0x02-0x0B. Other types keep
// the description table's defaults.
constexpr EffectRow kDistortionRows[] = {
    // typeWord  defaults
    {0x4900, "28 14 48 35 FF 00 2B 4A 0A 7F"},
    {0x4A00, "1D 18 44 2D 37 00 29 48 0A 7F"},
    {0x4C00, "46 22 3C 0A 46 1C 2E 00 00 7F"},
};
// Three rows are the full set here, not a shortened list; this table and kDistortion2Rows must
// keep covering the same three types.
static_assert(std::size(kDistortionRows) == 3);
constexpr auto kDistortion = EffectDefaultTable<12>(kDistortionRows);

// Insertion types; the defaults replace EX4C_EFFECT22 entries 0x00-0x05.
constexpr EffectRow kDistortion2Rows[] = {
    // typeWord  defaults
    {0x4900, "FF 00 00 00 00 00"},
    {0x4A00, "68 00 00 00 00 00"},
    {0x4C00, "00 00 00 00 00 00"},
};
static_assert(std::size(kDistortion2Rows) == 3);
constexpr auto kDistortion2 = EffectDefaultTable<8>(kDistortion2Rows);

// Each entry names its table twice, once as the stored bytes and once as the template argument of
// kUsedFormOf, which is why the tables have to be constants. Both places in a line must name the
// same table, and the size check below ties the number of lines to the count declared for this
// family.
constexpr platform::ResourceEntry kEntries[] = {
    {"EFDF_DEFTABLE_REVERB", kReverb, kUsedFormOf<kReverb>},
    {"EFDF_DEFTABLE_REVERB2", kReverb2, kUsedFormOf<kReverb2>},
    {"EFDF_DEFTABLE_CHORUS", kChorus, kUsedFormOf<kChorus>},
    {"EFDF_DEFTABLE_CHORUS2", kChorus2, kUsedFormOf<kChorus2>},
    {"EFDF_DEFTABLE_VARIATION", kVariation, kUsedFormOf<kVariation>},
    {"EFDF_DEFTABLE_VARIATION2", kVariation2, kUsedFormOf<kVariation2>},
    {"EFDF_DEFTABLE_DISTORTION", kDistortion, kUsedFormOf<kDistortion>},
    {"EFDF_DEFTABLE_DISTORTION2", kDistortion2, kUsedFormOf<kDistortion2>},
};
// clang-format on
static_assert(std::size(kEntries) == kEffectDefaultTableCount);

}  // namespace

// The span refers to a constant array with static storage, so it stays valid for the whole run and
// the caller has nothing to free.
std::span<const platform::ResourceEntry> EffectDefaultTables() { return kEntries; }

}  // namespace tables
