#include "tools/dumpgen/bulk_block.h"

#include <gtest/gtest.h>

#include <numeric>

#include "tests/support/hex.h"

namespace dumpgen {
namespace {

using testing_support::Hex;
using testing_support::ToHex;

TEST(BulkChecksum, BringsTheSumToAMultipleOf128) {
  const struct {
    const char* bytes;
    std::uint8_t checksum;
  } cases[] = {
      {"", 0x00},
      {"00 01 00 00 00 40", 0x3F},     // 0x41 -> 0x3F
      {"00 02 08 09 00 10 20", 0x3D},  // sum 0x43
      {"7F 7F 7F", 0x03},              // sum 0x17D: 0x7D -> 3
      {"00 01 08 00 00 00", 0x77},     // sum 0x09
      {"00 40", 0x40},                 // sum exactly 0x40
      {"40 40", 0x00},                 // sum exactly 0x80
  };
  for (const auto& c : cases) {
    const Bytes bytes = Hex(c.bytes);
    const std::uint8_t checksum = BulkChecksum(bytes);
    EXPECT_EQ(checksum, c.checksum) << c.bytes;
    EXPECT_EQ((std::accumulate(bytes.begin(), bytes.end(), 0u) + checksum) % 128, 0u);
  }
}

TEST(BulkBlock, WritesTheWholeSystemExclusiveEvent) {
  // Master volume and the two bytes after it, device 0, address 00 00 04.
  EXPECT_EQ(ToHex(BulkBlock(0, 0x000004, Hex("64 00 40"))), ToHex(Hex(R"(
      F0 0D                 # System Exclusive, 13 bytes follow
      43 00 4C              # maker, bulk dump of device 0, model
      00 03                 # 3 data bytes
      00 00 04              # address
      64 00 40              # data
      55                    # 03 + 04 + 64 + 40 = 0xAB; 0xAB + 0x55 = 0x100
      F7
  )")));
}

TEST(BulkBlock, CountAboveOneHundredTwentySevenUsesBothCountBytes) {
  const Bytes data(300, 0x01);  // 300 = 2 * 128 + 44
  const Bytes block = BulkBlock(5, 0x080930, data);
  // 300 + 10 body bytes = 310: two bytes of length.
  ASSERT_EQ(block.size(), 1u + 2u + 310u);
  EXPECT_EQ(ToHex(Bytes(block.begin(), block.begin() + 11)), "F0 82 36 43 05 4C 02 2C 08 09 30");
  // 2 + 0x2C + 8 + 9 + 0x30 + 300 = 411 = 3 * 128 + 27; checksum 128 - 27 = 0x65.
  EXPECT_EQ(block[block.size() - 2], 0x65);
  EXPECT_EQ(block.back(), 0xF7);
}

}  // namespace
}  // namespace dumpgen
