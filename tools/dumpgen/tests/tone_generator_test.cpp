// The power-on contents of the dump's blocks, read from the project's tables, and the panel
// operations that reset parts of them.
#include "tools/dumpgen/tone_generator.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/hex.h"

namespace dumpgen {
namespace {

using testing_support::Hex;
using testing_support::ToHex;

Bytes BlockData(const ToneGenerator& tg, std::uint32_t address) {
  const Block* block = tg.FindBlock(address);
  if (block == nullptr) {
    ADD_FAILURE() << "no block at " << std::hex << address;
    return {};
  }
  return block->data;
}

DescriptionTable Description(std::string_view name) {
  std::optional<DescriptionTable> table = LoadDescriptionTable(name);
  EXPECT_TRUE(table.has_value()) << name;
  return table.value_or(DescriptionTable{});
}

Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t count) {
  if (from + count > bytes.size()) return {};
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
               bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

TEST(PowerOn, AWholeDumpHasEveryBlockOnceInSendingOrderWithDataBytesOnly) {
  const ToneGenerator tg;
  const struct {
    std::uint32_t address;
    const char* table;
  } head[] = {
      {0x000000, "EX4C_SYSTEM"},   {0x020100, "EX4C_EFFECT1"},    {0x020110, "EX4C_EFFECT12"},
      {0x020120, "EX4C_EFFECT13"}, {0x020130, "EX4C_EFFECT14"},   {0x020140, "EX4C_EFFECT15"},
      {0x020170, "EX4C_EFFECT16"}, {0x024000, "EX4C_MULTI_EQ"},   {0x030000, "EX4C_EFFECT2"},
      {0x030020, "EX4C_EFFECT22"}, {0x080000, "EX4C_MULTI_PART"}, {0x080030, "EX4C_MULTI_PART2"},
  };
  const std::vector<Block>& blocks = tg.blocks();
  ASSERT_EQ(blocks.size(), 1u + 2 + 2 + 2 + 1 + 2 + 32 + 4 + 158);
  for (std::size_t i = 0; i < std::size(head); ++i) {
    EXPECT_EQ(blocks[i].address, head[i].address);
    EXPECT_EQ(blocks[i].data.size(), Description(head[i].table).entryCount()) << head[i].table;
  }
  EXPECT_EQ(blocks[10 + 2 * 9].address, 0x080900u);
  EXPECT_EQ(blocks[10 + 2 * 9].data.size(), Description("EX4C_MULTI_PART_TR10").entryCount());
  EXPECT_EQ(blocks[42].address, 0x100000u);
  EXPECT_EQ(blocks[45].address, 0x100130u);
  EXPECT_EQ(blocks[46].address, 0x300D00u);   // drum set-up 1, note 13
  EXPECT_EQ(blocks[124].address, 0x305B00u);  // note 91
  EXPECT_EQ(blocks[125].address, 0x310D00u);  // drum set-up 2
  EXPECT_EQ(blocks.back().address, 0x315B00u);
  for (const Block& block : blocks) {
    for (std::uint8_t byte : block.data) {
      ASSERT_LT(byte, 0x80) << "block " << std::hex << block.address << ": " << ToHex(block.data);
    }
  }
}

TEST(PowerOn, PartHeadBlockIsTheDescriptionDefaultsWithMarkersGivenValues) {
  const ToneGenerator tg;
  for (int part : {0, 3, 9, 15}) {
    SCOPED_TRACE("part " + std::to_string(part));
    const Bytes defaults =
        Description(part == kTenthPart ? "EX4C_MULTI_PART_TR10" : "EX4C_MULTI_PART").defaults;
    const Bytes data = BlockData(tg, PartAddress(part, 0x00));
    ASSERT_EQ(data.size(), defaults.size());
    for (std::size_t k = 0; k < data.size(); ++k) {
      if (defaults[k] < 0xFE) {
        EXPECT_EQ(data[k], defaults[k]) << "offset " << k;
      }
    }
    const std::uint8_t bank = part == kTenthPart ? 0x7F : 0x00;
    EXPECT_EQ(ToHex(Slice(data, tables::part_head::kBankMsb, 3)), ToHex({bank, 0x00, 0x00}));
    EXPECT_EQ(data[tables::part_head::kReceiveChannel], part);
    EXPECT_EQ(data[tables::part_head::kVolume], 0x64);
    EXPECT_EQ(data[tables::part_head::kPan], 0x40);
    EXPECT_EQ(data[tables::part_head::kChorusSend], 0x00);
    EXPECT_EQ(data[tables::part_head::kReverbSend], 0x28);
    EXPECT_EQ(data[tables::part_head::kVariationSend], 0x00);
    EXPECT_EQ(data[tables::part_head::kPartMode], part == kTenthPart ? 2 : 0);
  }
}

TEST(PowerOn, EffectBlocksTakeTheRowsOfThePowerOnTypes) {
  const ToneGenerator tg;
  // Reverb 01 00: its row keeps the description's values; the never-sent tenth parameter
  // (0xFE in the row) holds the description's 0x7F.
  EXPECT_EQ(ToHex(BlockData(tg, 0x020100)),
            ToHex(Hex("01 00 12 0A 08 0D 31 00 00 00 00 7F 40 40")));
  EXPECT_EQ(ToHex(BlockData(tg, 0x020110)), ToHex(Hex("00 04 32 08 40 00")));
  // Chorus 41 00: the row's first parameter 06 replaces the description's 05.
  EXPECT_EQ(ToHex(BlockData(tg, 0x020120)),
            ToHex(Hex("41 00 06 36 4D 6A 00 1C 40 2E 40 7F 40 40 00")));
  EXPECT_EQ(ToHex(BlockData(tg, 0x020130)), ToHex(Hex("2E 40 0A 00 00 00")));
  // Variation 05 00: the second block is the row's, not the description's zeros.
  EXPECT_EQ(ToHex(BlockData(tg, 0x020170)), ToHex(Hex("00 3C 1C 40 2E 40")));
  EXPECT_EQ(ToHex(Slice(BlockData(tg, 0x020140), 0, 6)), ToHex(Hex("05 00 1A 05 0D 03")));
  // Insertion 49 00: the row's always-sent markers take the description's 0x40 and 0x78.
  EXPECT_EQ(ToHex(BlockData(tg, 0x030000)),
            ToHex(Hex("49 00 28 14 48 35 40 00 2B 4A 0A 7F 7F 40 40 40 40 40")));
  EXPECT_EQ(ToHex(BlockData(tg, 0x030020)), ToHex(Hex("78 00 00 00 00 00")));
}

TEST(PowerOn, BothDrumSetUpsPlayTheStandardKit) {
  const ToneGenerator tg;
  for (int setup : {0, 1}) {
    EXPECT_EQ(tg.DrumSetupKit(setup), kStandardKit);
    EXPECT_EQ(ToHex(BlockData(tg, DrumAddress(setup, 13, 0))),
              ToHex(Hex("40 40 66 03 33 5F 5F 7F 00 00 01 40 40 40 40 40")));
    EXPECT_EQ(ToHex(BlockData(tg, DrumAddress(setup, 42, 0))),
              ToHex(Hex("40 40 5B 01 4D 20 20 7F 00 00 01 40 40 40 40 40")));
  }
}

TEST(EffectType, ANewTypeBringsTheRestOfBothBlocksToItsRows) {
  ToneGenerator tg;
  tg.Set(0x020105, 0x11);  // a parameter changed before the new type is chosen is reset
  tg.SetEffectType(Effect::Reverb, 0x1000);
  EXPECT_EQ(ToHex(BlockData(tg, 0x020100)),
            ToHex(Hex("10 00 09 05 0B 00 2E 1E 32 46 07 7F 40 40")));
  EXPECT_EQ(ToHex(BlockData(tg, 0x020110)), ToHex(Hex("22 04 40 07 40 00")));

  // An insertion type without rows keeps the description's own defaults.
  tg.SetEffectType(Effect::Insertion, 0x4B00);
  EXPECT_EQ(ToHex(BlockData(tg, 0x030000)),
            ToHex(Hex("4B 00 28 14 48 35 40 00 2B 4A 0A 7F 7F 40 40 40 40 40")));
  EXPECT_EQ(ToHex(BlockData(tg, 0x030020)), ToHex(Hex("78 00 00 00 00 00")));
}

TEST(DrumSetUp, TakesTheKitOfThePartThatUsesIt) {
  ToneGenerator tg;
  // Part 2 becomes a drum part on drum set-up 2 with the rock kit.
  tg.SetVoice(1, Voice{0x7F, 0x00, 0x10});
  EXPECT_EQ(tg.DrumSetupKit(1), kStandardKit);  // still a normal part
  tg.SetPartMode(1, 3);
  EXPECT_EQ(tg.DrumSetupKit(1), 0x7F0010u);
  EXPECT_EQ(ToHex(BlockData(tg, DrumAddress(1, 36, 0))),
            ToHex(Hex("40 40 77 00 40 20 20 7F 00 00 01 40 40 40 40 40")));
  EXPECT_EQ(ToHex(BlockData(tg, DrumAddress(0, 36, 0))),
            ToHex(Hex("40 40 7F 00 40 20 20 7F 00 00 01 40 40 40 40 40")));

  // A note changed by hand is lost when the kit changes, and kept after it.
  ASSERT_TRUE(tg.Set(DrumAddress(0, 38, tables::drum_note::kLevel), 0x11));
  tg.SetVoice(kTenthPart, Voice{0x7F, 0x00, 0x28});
  EXPECT_EQ(tg.DrumSetupKit(0), 0x7F0028u);
  EXPECT_EQ(ToHex(BlockData(tg, DrumAddress(0, 38, 0))),
            ToHex(Hex("40 40 54 00 40 7F 7F 7F 00 00 01 40 40 40 40 40")));
  ASSERT_TRUE(tg.Set(DrumAddress(0, 38, tables::drum_note::kLevel), 0x11));
  tg.SetVoice(3, Voice{0x00, 0x00, 0x05});  // another part: no drum set-up changes
  EXPECT_EQ(tg.Get(DrumAddress(0, 38, tables::drum_note::kLevel)), 0x11);

  // Back to a normal part: drum set-up 2 is the standard kit again.
  tg.SetPartMode(1, 0);
  EXPECT_EQ(tg.Get(DrumAddress(1, 36, tables::drum_note::kLevel)), 0x7F);
}

TEST(ToneGenerator, BytesOutsideEveryBlockAreRefused) {
  ToneGenerator tg;
  for (std::uint32_t address : {0x000007u, 0x020120u - 1, 0x080029u, 0x08006Fu, 0x081000u,
                                0x100200u, 0x300C00u, 0x305C00u, 0x320D00u, 0x301000u + 0x10}) {
    EXPECT_FALSE(tg.Get(address).has_value()) << std::hex << address;
    EXPECT_FALSE(tg.Set(address, 1)) << std::hex << address;
  }
  EXPECT_TRUE(tg.Set(0x08006E, 0x05));
  EXPECT_EQ(tg.Get(0x08006E), 0x05);
}

}  // namespace
}  // namespace dumpgen
