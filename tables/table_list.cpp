// The address ranges of the bulk-dump parameter blocks: range i runs from bound i up to
// bound i + 1 and is served by the i-th description table.
//
// Layout: range count (16 bits), then count + 1 ascending bounds (32 bits each).
#include <array>
#include <cstdint>
#include <iterator>

#include "tables/byte_writer.h"
#include "tables/families.h"
#include "tables/stored_form.h"

namespace tables {
namespace {

constexpr std::uint32_t kBounds[] = {
    0x000000,  // EX4C_SYSTEM
    0x020100,  // EX4C_EFFECT1
    0x020110,  // EX4C_EFFECT12
    0x020120,  // EX4C_EFFECT13
    0x020130,  // EX4C_EFFECT14
    0x020140,  // EX4C_EFFECT15
    0x020170,  // EX4C_EFFECT16
    0x024000,  // EX4C_MULTI_EQ
    0x030000,  // EX4C_EFFECT2
    0x030020,  // EX4C_EFFECT22
    0x080000,  // EX4C_MULTI_PART
    0x080030,  // EX4C_MULTI_PART2
    0x080900,  // EX4C_MULTI_PART_TR10
    0x080930,  // EX4C_MULTI_PART2_TR10
    0x100000,  // EX4C_AD_PART
    0x100030,  // EX4C_AD_PART2
    0x300000,  // EX4C_DRUM_SETUP
    0x307F00,  // closes the last range
};
constexpr std::size_t kRangeCount = std::size(kBounds) - 1;
static_assert(kRangeCount == 17);

constexpr auto BuildTableList() {
  ByteWriter<2 + 4 * std::size(kBounds)> writer;
  writer.PutBigEndian16(kRangeCount);
  for (std::size_t i = 0; i < std::size(kBounds); ++i) {
    Require(i == 0 || kBounds[i - 1] < kBounds[i], "bounds must ascend");
    writer.PutBigEndian32(kBounds[i]);
  }
  return writer.Finish();
}

constexpr auto kTableList = ToStoredForm(BuildTableList());

constexpr platform::ResourceEntry kEntries[] = {
    {"_4CTB_LEVEL3_PROGLIST", kTableList, kUsedFormOf<kTableList>},
};
static_assert(std::size(kEntries) == kTableListTableCount);

}  // namespace

std::span<const platform::ResourceEntry> TableListTables() { return kEntries; }

}  // namespace tables
