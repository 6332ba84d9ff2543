// The voices that exist only at Level 3, by bank MSB, bank LSB and program.
//
// Layout: entry count (16 bits), then one entry of 4 bytes per voice: bank MSB, bank LSB,
// program, 0.
#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "tables/byte_writer.h"
#include "tables/families.h"
#include "tables/stored_form.h"

namespace tables {
namespace {

struct BankRow {
  std::uint8_t bankMsb;
  std::uint8_t bankLsb;
  std::string_view programs;  // hex, one byte per program
};

// clang-format off
constexpr BankRow kBanks[] = {
    // MSB  LSB   programs
    {0x00, 0x0C, "1E"},
    {0x00, 0x0E, "3D"},
    {0x00, 0x18, "1E"},
    {0x00, 0x23, "1E 32"},
    {0x00, 0x24, "1E"},
    {0x00, 0x25, "1E"},
    {0x00, 0x26, "1E"},
    {0x00, 0x27, "3D"},
    {0x00, 0x2B, "1E"},
    {0x00, 0x2D, "1E"},
    {0x00, 0x40, "1B 1F 21 34 35 3B 4B 52 6C 77"},
    {0x00, 0x41, "34 37 5B 5F 67"},
    {0x00, 0x42, "37"},
    {0x00, 0x43, "37"},
    {0x00, 0x45, "65"},
    {0x00, 0x48, "65"},
    {0x00, 0x60, "0C 1A 1C 35 47 4B 6A 71 72 77"},
    {0x00, 0x61, "77"},
    {0x00, 0x62, "77"},
    {0x00, 0x63, "77"},
    {0x00, 0x64, "77"},
    {0x00, 0x65, "77"},
    {0x40, 0x00, "02 04 05 33 34 35 65"},
};
// clang-format on

constexpr std::size_t EntryCount() {
  std::size_t count = 0;
  for (const BankRow& bank : kBanks) count += ParseHex(bank.programs).count;
  return count;
}
constexpr std::size_t kEntryCount = 52;
static_assert(EntryCount() == kEntryCount);

constexpr auto BuildProgramList() {
  ByteWriter<2 + 4 * kEntryCount> writer;
  writer.PutBigEndian16(kEntryCount);
  for (const BankRow& bank : kBanks) {
    const HexBytes programs = ParseHex(bank.programs);
    for (std::size_t i = 0; i < programs.count; ++i) {
      writer.PutByte(bank.bankMsb);
      writer.PutByte(bank.bankLsb);
      writer.PutByte(programs[i]);
      writer.PutByte(0);
    }
  }
  return writer.Finish();
}

constexpr auto kProgramList = ToStoredForm(BuildProgramList());

constexpr platform::ResourceEntry kEntries[] = {
    {"L3PR_LEVEL3_PROGLIST", kProgramList, kUsedFormOf<kProgramList>},
};
static_assert(std::size(kEntries) == kLevel3ProgramTableCount);

}  // namespace

std::span<const platform::ResourceEntry> Level3ProgramTables() { return kEntries; }

}  // namespace tables
