// The bulk dump conversion, rule by rule: what each kind of block produces, at which level,
// in which list.
#include <algorithm>

#include "convert/tests/converter_harness.h"

namespace {

using namespace converter_testing;
using Strings = std::vector<std::string>;

// A multi-part head block of power-on values: the markers replaced by what a tone generator
// sends at power-on.
Bytes HeadBlock(std::uint8_t part) {
  Bytes data = StoredDefaults(part == 9 ? "080900" : "080000");
  data[1] = part == 9 ? 0x7F : 0x00;  // bank MSB
  data[2] = 0x00;                     // bank LSB
  data[3] = 0x00;                     // program
  data[4] = part;                     // receive channel
  data[0x0B] = 0x64;                  // volume
  data[0x0E] = 0x40;                  // pan
  data[0x12] = 0x00;                  // chorus send
  data[0x13] = 0x28;                  // reverb send
  data[0x14] = 0x00;                  // variation send
  return data;
}

Bytes DrumRow(const char* kit, std::uint8_t note) {
  AddressKey key;
  std::snprintf(key.text, sizeof key.text, "%c%s", 6, kit);
  BlockTable blocks;
  BlockHandle loaded = TableStore::LoadTable(blocks, kClassDrumDefaults, key.c_str());
  RowTable rows;
  EXPECT_TRUE(rows.Attach(blocks, loaded));
  const std::uint8_t* row = rows.Row(note - 13);
  Bytes bytes(row, row + rows.rowSize);
  TableStore::ReleaseTable(blocks, loaded);
  return bytes;
}

TEST_F(ConverterTest, OnlyBulkDumpsOfTheModelAreRecognised) {
  Put(Hex("F0 08 43 10 4C 08 00 0B 50 F7"));  // a parameter change, not a dump
  Put(Hex("F0 08 41 00 4C 00 01 00 00 00"));  // another maker
  Put(Hex("F0 08 43 00 4B 00 01 00 00 00"));  // another model
  Put(Hex("90 3C 40"));
  Put(Hex("FF 51 03 07 A1 20"));
  Put(Hex("F7 03 43 00 4C"));
  EXPECT_EQ(converter->FoundBulk(), 0);
  EXPECT_TRUE(Produced().empty());

  Put(Hex("F0 03 43 00 4C"));  // recognised, too short for count and address
  EXPECT_EQ(converter->FoundBulk(), 1);
  EXPECT_TRUE(Produced().empty());
}

TEST_F(ConverterTest, DeviceNumberOfTheDumpGoesIntoItsParameterChanges) {
  Bulk(0x000000, Hex("00 04 00 01  64  00 40"), 1, 0x05);
  EXPECT_EQ(Produced(),
            (Strings{
                "system: F0 0B 43 15 4C 00 00 00 00 04 00 01 F7",  // master tune, 4 bytes
                "system: F0 07 7F 7F 04 01 64 64 F7",              // master volume
            }));
}

TEST_F(ConverterTest, RejectedBlocksProduceNothingButCountAsADump) {
  struct Case {
    const char* rule;
    std::uint32_t address;
    std::uint16_t level;
  } cases[] = {
      {"part number above 15", 0x081000, 3},
      {"drum set-up 3 below Level 3", 0x322400, 2},
      {"drum set-up 3 at STANDARD", 0x322400, 1},
      {"beyond the last range", 0x400000, 3},
  };
  for (const auto& c : cases) {
    converter->Destroy();
    converter = new Converter;
    converter->Init(context);
    Bulk(c.address, Hex("00 11 22 33"), c.level);
    EXPECT_EQ(converter->FoundBulk(), 1) << c.rule;
    EXPECT_TRUE(Produced().empty()) << c.rule;
  }
  Bulk(0x000000, {}, 3);  // count 0
  EXPECT_TRUE(Produced().empty());
}

TEST_F(ConverterTest, DrumSetupThreeIsConvertedAtLevel3) {
  Bytes row = DrumRow("7F0000", 36);
  row[2] = 0x50;
  row[0x0F] = 0x00;
  Bulk(0x322400, row, 3);
  EXPECT_EQ(Produced(), (Strings{"drum: F0 08 43 10 4C 32 24 02 50 F7",
                                 "drum: F0 08 43 10 4C 32 24 0F 00 F7"}));
}

TEST_F(ConverterTest, HeadBlockWithItsOwnChannelGivesOnlyChannelMessages) {
  Bytes data = HeadBlock(3);
  data[1] = 0x00, data[2] = 0x08, data[3] = 0x05;  // bank 0/8, program 5
  data[0x0B] = 0x5A;                               // volume
  data[0x0E] = 0x30;                               // pan
  data[0x12] = 0x11;                               // chorus send
  data[0x13] = 0x22;                               // reverb send
  Bulk(0x080300, data, 1);
  EXPECT_EQ(Produced(), (Strings{
                            "channel 3: B3 00 00",
                            "channel 3: B3 20 08",
                            "channel 3: C3 05",
                            "channel 3: B3 07 5A",
                            "channel 3: B3 0A 30",
                            "channel 3: B3 0B 7F",
                            "channel 3: B3 5B 22",
                            "channel 3: B3 5D 11",
                        }));
  EXPECT_EQ(converter->partProgram[3], 0x000805u);
  EXPECT_EQ(converter->channelMap[3], 3);
  EXPECT_EQ(converter->reserveChanged, 0);

  data[4] = 0x7F;  // receive channel off
  Bulk(0x080300, data, 1);
  const Strings produced = Produced();
  EXPECT_EQ(produced.back(), "late part: F0 08 43 10 4C 08 03 04 7F F7");
  EXPECT_EQ(converter->channelMap[3], 0x7F);
}

TEST_F(ConverterTest, Level3VoicesLoseTheirBankLsbBelowLevel3) {
  for (std::uint16_t level : {1, 2, 3}) {
    converter->Destroy();
    converter = new Converter;
    converter->Init(context);
    Bytes data = HeadBlock(0);
    data[1] = 0x00, data[2] = 0x0C, data[3] = 0x1E;
    Bulk(0x080000, data, level);
    const Strings produced = Produced();
    ASSERT_GE(produced.size(), 3u);
    EXPECT_EQ(produced[1], level == 3 ? "channel 0: B0 20 0C" : "channel 0: B0 20 00") << level;
    EXPECT_EQ(converter->partProgram[0], 0x000C1Eu) << level;
  }
}

TEST_F(ConverterTest, PanZeroIsAParameterChange) {
  Bytes data = HeadBlock(2);
  data[0x0E] = 0x00;
  Bulk(0x080200, data);
  const Strings produced = Produced();
  EXPECT_NE(std::find(produced.begin(), produced.end(), "channel 0: F0 08 43 10 4C 08 02 0E 00 F7"),
            produced.end());
  for (const std::string& event : produced) {
    EXPECT_EQ(event.find("B2 0A"), std::string::npos) << event;
    EXPECT_EQ(event.find("B2 0B"), std::string::npos) << event;
  }
}

TEST_F(ConverterTest, BendPitchControlBecomesARegisteredParameterFrom0x40) {
  struct Case {
    std::uint8_t value;
    Strings extra;
  } cases[] = {
      {0x42, {}},
      {0x4C, {"channel 6: B6 65 00", "channel 6: B6 64 00", "channel 6: B6 06 0C"}},
      {0x34, {"channel 0: F0 08 43 10 4C 08 06 23 34 F7"}},
  };
  for (const auto& c : cases) {
    converter->Destroy();
    converter = new Converter;
    converter->Init(context);
    Bulk(0x080623, {c.value});
    EXPECT_EQ(Produced(), c.extra) << int(c.value);
    EXPECT_EQ(converter->rpnUsed[6], 0);
  }
}

TEST_F(ConverterTest, ElementReserveIsRecordedAndNeverSent) {
  Bytes data = HeadBlock(2);
  Bulk(0x080200, data);
  EXPECT_EQ(converter->reserveChanged, 0);
  data[0] = 0x05;
  Bulk(0x080200, data);
  EXPECT_EQ(converter->reserveChanged, 1);
  EXPECT_EQ(converter->elementReserve[2], 5);
  for (const std::string& event : Produced()) EXPECT_EQ(event.find("08 02 00"), std::string::npos);
}

TEST_F(ConverterTest, VariationSendCountsOnlyWithAVariationConnection) {
  Bytes data = HeadBlock(3);
  data[0x14] = 0x40;
  Bulk(0x080300, data);
  Strings produced = Produced();
  EXPECT_EQ(std::count(produced.begin(), produced.end(), "channel 3: B3 5E 40"), 0);

  Bulk(0x02015A, {0x01});  // Variation Connection, in a block that starts at it
  EXPECT_EQ(converter->variationConnection, 1);
  Bulk(0x080300, data);
  produced = Produced();
  EXPECT_EQ(std::count(produced.begin(), produced.end(), "channel 3: B3 5E 40"), 1);
  EXPECT_EQ(std::count(produced.begin(), produced.end(), "system: F0 08 43 10 4C 02 01 5A 01 F7"),
            1);
}

TEST_F(ConverterTest, DrumSetupFollowsThePartThatUsesIt) {
  Bytes part5 = HeadBlock(5);
  part5[1] = 0x7F, part5[2] = 0x00, part5[3] = 0x10;  // rock kit
  part5[7] = 0x03;                                    // Part Mode: drum set-up 2
  Bulk(0x080500, part5);
  EXPECT_EQ(converter->drumKit[1], 0x7F0010u);

  Bytes row = DrumRow("7F0010", 36);
  ASSERT_NE(row, DrumRow("7F0000", 36)) << "the kits differ at this note";
  row[4] = 0x30;          // pan of the note
  row[0x0F] = row[0x0E];  // equal to the byte before it: nothing
  const Strings before = Produced();
  Bulk(0x312400, row);
  Strings produced = Produced();
  produced.erase(produced.begin(), produced.begin() + static_cast<long>(before.size()));
  EXPECT_EQ(produced, (Strings{"rpn 5: B5 63 1C", "rpn 5: B5 62 24", "rpn 5: B5 06 30"}));
  EXPECT_EQ(converter->rpnUsed[5], 1);
}

TEST_F(ConverterTest, DrumSetupThatNoPartUsesGivesDrumParameterChanges) {
  Bytes row = DrumRow("7F0000", 38);
  row[2] = 0x50;
  row[3] = 0x02;
  row[0x0F] = 0x01;
  Bulk(0x312600, row);
  EXPECT_EQ(Produced(),
            (Strings{"drum: F0 08 43 10 4C 31 26 02 50 F7", "drum: F0 08 43 10 4C 31 26 03 02 F7",
                     "drum: F0 08 43 10 4C 31 26 0F 01 F7"}));
  EXPECT_EQ(converter->rpnUsed[0], 0);
}

// Before its data a block holds its address, whose low byte is no parameter: a last byte equal
// to it is sent all the same (the tone generator would keep its power-on value otherwise).
TEST_F(ConverterTest, LastDrumByteOfABlockStartingThereIsSentWhateverTheAddressLow) {
  Bulk(0x31260F, {0x0F});
  EXPECT_EQ(Produced(), (Strings{"drum: F0 08 43 10 4C 31 26 0F 0F F7"}));
}

TEST_F(ConverterTest, TenthPartPassesItsKitToTheFirstDrumSetup) {
  Bytes tenth = HeadBlock(9);
  tenth[1] = 0x7F, tenth[2] = 0x00, tenth[3] = 0x08;  // room kit, Part Mode left at 2
  Bulk(0x080900, tenth);
  EXPECT_EQ(converter->drumKit[0], 0x7F0008u);

  const Bytes room = DrumRow("7F0008", 41);
  ASSERT_NE(room, DrumRow("7F0000", 41));
  Bytes row = room;
  row[0x0F] = row[0x0E];
  const std::size_t before = Produced().size();
  Bulk(0x302900, row);
  EXPECT_EQ(Produced().size(), before) << "the room kit's own values are its defaults";
}

TEST_F(ConverterTest, DrumNotesWithoutARowAndUnknownKitsUseTheDescriptionDefaults) {
  // Note 12 has no row: the description table's defaults (0x40 for byte 0) apply.
  Bulk(0x310C00, {0x40, 0x41});
  EXPECT_EQ(Produced(), (Strings{"drum: F0 08 43 10 4C 31 0C 01 41 F7"}));

  // A kit without a table takes the standard kit's defaults.
  converter->drumKit[1] = 0x123456;
  Bytes row = DrumRow("7F0000", 36);
  row[0x0F] = row[0x0E];
  const std::size_t before = Produced().size();
  Bulk(0x312400, row);
  EXPECT_EQ(Produced().size(), before);
}

// Block after block of one table and one kit: each block starts from the table's own defaults
// and its kit's rows, whatever the blocks before it took.
TEST_F(ConverterTest, EachDrumBlockTakesItsOwnDefaultsWhateverTheBlocksBefore) {
  // Note 36 takes its row in place of the table's defaults; note 12 has no row, so it keeps the
  // table's own, also where the row of note 36 differs from them.
  const Bytes own = StoredDefaults("300000");
  const Bytes standard = DrumRow("7F0000", 36);
  std::size_t differs = 0;
  while (differs < std::min(own.size(), standard.size()) &&
         (own[differs] >= 0x80 || own[differs] == differs || own[differs] == standard[differs]))
    ++differs;
  ASSERT_LT(differs, std::min(own.size(), standard.size())) << "a byte where the row differs";
  Bytes row = standard;
  row[0x0F] = row[0x0E];
  Bulk(0x312400, row);
  ASSERT_TRUE(Produced().empty());
  Bulk(0x310C00 + static_cast<std::uint32_t>(differs), {own[differs]});
  EXPECT_TRUE(Produced().empty()) << "byte " << differs << " is the table's own default";

  // The kit changes between two blocks of the same note: the second takes the new kit's row.
  converter->drumKit[1] = 0x7F0010;  // rock
  row = DrumRow("7F0010", 36);
  ASSERT_NE(row, standard);
  row[0x0F] = row[0x0E];
  Bulk(0x312400, row);
  EXPECT_TRUE(Produced().empty()) << "the rock kit's own values are its defaults";
  converter->drumKit[1] = 0x7F0000;
  Bulk(0x312400, row);
  EXPECT_FALSE(Produced().empty()) << "back at the standard kit, the rock row differs";
}

TEST_F(ConverterTest, SystemBlockMasterVolume) {
  Bulk(0x000000, Hex("00 04 00 00  64  00 40"), 1);
  EXPECT_EQ(Produced(), (Strings{"system: F0 07 7F 7F 04 01 64 64 F7"}));
  Bulk(0x000000, Hex("00 04 00 00  7F  00 40"), 1);
  EXPECT_EQ(Produced().size(), 1u);
}

TEST_F(ConverterTest, ReverbBlockUsesTheDefaultsOfItsType) {
  Bytes data = Hex("01 00  12 0A 08 0D 31 00 00 00 00 33 40 40");
  Bulk(0x020100, data, 1);
  EXPECT_TRUE(Produced().empty()) << "the tenth parameter (row default FE) is never sent";
  EXPECT_EQ(converter->effectType[0], 0x0100);

  data = Hex("02 00  05 0A 10 04 31 00 00 00 00 11 40 40");  // hall 1's own defaults
  Bulk(0x020100, data, 1);
  EXPECT_EQ(Produced(), (Strings{"system: F0 09 43 10 4C 02 01 00 02 00 F7"}));
  EXPECT_EQ(converter->effectType[0], 0x0200);
}

TEST_F(ConverterTest, LaterEffectBlocksTakeTheTypeInForce) {
  // No type block: the power-on type's row applies, so a value of 0 is still a change.
  Bulk(0x020110, Hex("00 04 00 08 40 00"), 2);
  EXPECT_EQ(Produced(), (Strings{"system: F0 08 43 10 4C 02 01 12 00 F7"}));

  // A type block too short for both type bytes leaves the type as it was.
  Bulk(0x020100, {0x13}, 2);
  EXPECT_EQ(converter->effectType[0], 0x0100);
}

TEST_F(ConverterTest, Level2ParametersAreNotSentAtStandard) {
  Bulk(0x020110, Hex("11 22 33 44 55 66"), 1);
  EXPECT_TRUE(Produced().empty());
  Bulk(0x020110, Hex("11 22 33 44 55 66"), 2);
  EXPECT_EQ(Produced().size(), 6u);
}

TEST_F(ConverterTest, HeadBlockRulesHoldWhereverTheBlockStarts) {
  Bulk(0x080401, Hex("00 00 07"));
  EXPECT_EQ(Produced(),
            (Strings{"channel 4: B4 00 00", "channel 4: B4 20 00", "channel 4: C4 07"}));
  EXPECT_EQ(converter->partProgram[4], 7u);

  // A block 16 bytes into its range: its first byte is table index 0x10.
  Bulk(0x080310, {0x50});
  const Strings produced = Produced();
  EXPECT_EQ(produced.front(), "part: F0 08 43 10 4C 08 03 10 50 F7");
}

TEST_F(ConverterTest, SecondPartBlockControllersAndTheirCategory) {
  Bytes data = StoredDefaults("080030");
  data[0x37] = 0x7F;
  Bulk(0x080230, data, 2);
  EXPECT_EQ(Produced(), (Strings{"rpn 2: B2 41 7F"}));
  Bulk(0x080930, data, 2);
  EXPECT_EQ(Produced().front(), "part: B9 41 7F") << "the tenth part's second block";
}

TEST_F(ConverterTest, BytesPastTheTableOrTheDataAreSkipped) {
  // The system table has 7 entries; a block of 10 bytes ends at its last entry.
  Bulk(0x000005, Hex("01 41 00 00 00"), 3);
  EXPECT_EQ(Produced(), (Strings{"system: F0 08 43 10 4C 00 00 05 01 F7",
                                 "system: F0 08 43 10 4C 00 00 06 41 F7"}));
  // A four-byte parameter with only two bytes in the block is skipped.
  Bulk(0x000000, Hex("01 02"), 3);
  EXPECT_EQ(Produced().size(), 2u);
  // A count larger than the event: the walk stops at the event's own end.
  Put(BulkEvent(0, 0x08000B, {0x50}, 100));
  const Strings produced = Produced();
  EXPECT_EQ(std::count(produced.begin(), produced.end(), "channel 0: B0 07 50"), 1);
}

TEST_F(ConverterTest, ParametersWithBytesOf0x80OrMoreAreSkipped) {
  Bulk(0x08030B, Hex("90 80 41"));  // volume 0x90, pan 0x80: no channel message may carry them
  EXPECT_EQ(Produced(), (Strings{"part: F0 08 43 10 4C 08 03 0D 41 F7"}));
  Bulk(0x080000, Hex("85"));  // an Element Reserve of 0x85 is not recorded either
  EXPECT_EQ(converter->elementReserve[0], 2);
  EXPECT_EQ(converter->reserveChanged, 0);
  Bulk(0x000000, Hex("00 04 80 00"));  // one byte of the four-byte master tune
  EXPECT_EQ(Produced().size(), 1u);
}

TEST_F(ConverterTest, ChorusSendHeldForTheReverbSendCarriesAcrossBlocks) {
  Bulk(0x080112, {0x33});
  EXPECT_EQ(context.heldChorusSend, 0x33);
  Bulk(0x080213, {0x10});
  EXPECT_EQ(Produced(), (Strings{"channel 2: B2 5B 10", "channel 2: B2 5D 33"}));
}

}  // namespace
