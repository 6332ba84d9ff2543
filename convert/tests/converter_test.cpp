// The converter's lists and the merge into the result track.
#include "convert/tests/converter_harness.h"

namespace {

using namespace converter_testing;
using Strings = std::vector<std::string>;

// The events of a track with absolute ticks: "480: F0 08 ...".
Strings Timeline(TrackChunk* track) {
  // Each delta is added to a running sum, so 0, 480 and 2 become the times 0, 480 and 482.
  // Everything from the colon on is kept as it was.
  Strings timeline;
  std::uint32_t now = 0;
  for (const std::string& event : Events(track, true)) {
    const auto colon = event.find(':');
    now += static_cast<std::uint32_t>(std::stoul(event.substr(0, colon)));
    timeline.push_back(std::to_string(now) + event.substr(colon));
  }
  return timeline;
}

TEST_F(ConverterTest, StartListsHoldTheStartEvents) {
  EXPECT_EQ(Events(converter->metaList, true),
            (Strings{"0: FF 58 04 04 02 18 08", "0: FF 51 03 07 A1 20"}));
  EXPECT_EQ(Events(converter->systemOnList, true),
            (Strings{"0: F0 05 7E 7F 09 01 F7", "480: F0 08 43 10 4C 00 00 7E 00 F7"}));
  // Index 9 starts apart from the other parts, with its own mode and program. Its element reserve
  // is also 0 where the others have 2, as the closing messages in ElementReserveClosesThePartLists
  // show.
  EXPECT_EQ(converter->partMode[9], 2);
  EXPECT_EQ(converter->partProgram[9], 0x7F0000u);
  EXPECT_EQ(converter->elementReserve[0], 2);
  EXPECT_EQ(converter->elementReserve[25], 0);
  EXPECT_EQ(context.pendingDelta, 2u);
}

// The result track at both time resolutions, and with the conductor track of format 1, for a
// dump of two system changes and one part change.
TEST_F(ConverterTest, ResultTrackMergesTheListsWithTheirGaps) {
  // The times follow from the resolution. The gap before the first system change is a quarter of a
  // quarter note: 480 + 120 = 600 at 480 ticks, 384 + 96 = 480 at 384 ticks. After it, events
  // stand one tick step apart, 2 or 1.
  const struct Case {
    const char* rule;
    std::uint16_t tickStep;
    bool conductor;
    Strings conducted;  // what the conductor track receives
    Strings result;
  } cases[] = {
      {"format 0, 480 ticks per quarter note",
       2,
       false,
       {},
       {"0: FF 58 04 04 02 18 08", "0: FF 51 03 07 A1 20", "0: F0 05 7E 7F 09 01 F7",
        "480: F0 08 43 10 4C 00 00 7E 00 F7", "600: F0 08 43 10 4C 00 00 05 01 F7",
        "602: F0 08 43 10 4C 00 00 06 41 F7", "604: F0 08 43 10 4C 08 00 06 00 F7"}},
      {"format 1: time signature and tempo in the conductor track",
       2,
       true,
       {"0: FF 58 04 04 02 18 08", "0: FF 51 03 07 A1 20"},
       {"0: F0 05 7E 7F 09 01 F7", "480: F0 08 43 10 4C 00 00 7E 00 F7",
        "600: F0 08 43 10 4C 00 00 05 01 F7", "602: F0 08 43 10 4C 00 00 06 41 F7",
        "604: F0 08 43 10 4C 08 00 06 00 F7"}},
      {"384 ticks per quarter note: the step is 1",
       1,
       false,
       {},
       {"0: FF 58 04 04 02 18 08", "0: FF 51 03 07 A1 20", "0: F0 05 7E 7F 09 01 F7",
        "384: F0 08 43 10 4C 00 00 7E 00 F7", "480: F0 08 43 10 4C 00 00 05 01 F7",
        "481: F0 08 43 10 4C 00 00 06 41 F7", "482: F0 08 43 10 4C 08 00 06 00 F7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // SetUp has already made a converter at step 2. Init fills the start lists with their deltas,
    // so a new step has to be in the context before Init runs on a new converter.
    converter->Destroy();
    context.tickStep = c.tickStep;
    converter = new Converter;
    converter->Init(context);
    TrackChunk* conductor = nullptr;
    if (c.conductor) {
      // The conductor belongs to the test. It lives in the same block table, so it must be
      // destroyed here before TearDown counts the slots.
      conductor = new TrackChunk(blocks);
      conductor->Initialize();
    }
    // One block with two data bytes becomes two events, one per address: 01 for 00 00 05 and 41
    // for 00 00 06.
    Bulk(0x000005, Hex("01 41"));  // two system changes
    Bulk(0x080006, Hex("00"));     // one part change
    converter->Finish(conductor);
    EXPECT_EQ(Timeline(converter->GetResultTrack()), c.result);
    if (conductor != nullptr) {
      EXPECT_EQ(Timeline(conductor), c.conducted);
      conductor->Destroy();
    }
  }
}

TEST_F(ConverterTest, ChannelListsGetTheirOwnFirstDeltas) {
  Bulk(0x080315, Hex("41"));  // vibrato rate of part 3: category 7 only
  Bulk(0x08040B, Hex("50"));  // volume of part 4: category 5
  converter->Finish(nullptr);
  const Strings timeline = Timeline(converter->GetResultTrack());
  // The first four entries are the start events, the last of them at 480. With no system or part
  // change in the dump, the rpn list follows one step later, at 482. Its five events end at 490,
  // and the channel list opens at 490 + 4 = 494.
  EXPECT_EQ(Strings(timeline.begin() + 4, timeline.end()),
            (Strings{"482: B3 63 01", "484: B3 62 08", "486: B3 06 41",  // rpn list: step first
                     "488: B3 65 7F", "490: B3 64 7F",                   // closing of channel 3
                     "494: B4 07 50"}));                                 // channel list: 2 steps
}

TEST_F(ConverterTest, ElementReserveClosesThePartLists) {
  // The reserve of part 2 is not sent where it is read. The part list holds a 0 for each of the 16
  // parts, and the real values follow in the late list during Finish.
  Bulk(0x080200, Hex("05"));
  Bulk(0x080004, Hex("7F"));  // a late part change before the closing messages
  converter->Finish(nullptr);
  const Strings part = Events(converter->partList);
  const Strings late = Events(converter->latePartList);
  // These two checks must stop the test, since the loop below indexes 16 and 17 entries.
  ASSERT_EQ(part.size(), 16u);
  ASSERT_EQ(late.size(), 17u);
  EXPECT_EQ(late[0], "F0 08 43 10 4C 08 00 04 7F F7");
  for (int p = 0; p < 16; ++p) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "F0 08 43 10 4C 08 %02X 00 00 F7", p);
    EXPECT_EQ(part[p], expected);
    // Part 2 has the value from the dump, and the others their starting values, so a reserve is
    // sent even for parts the dump never mentions. The late change at index 0 shifts the messages
    // to p + 1.
    const int value = p == 2 ? 5 : (p == 9 ? 0 : 2);
    std::snprintf(expected, sizeof expected, "F0 08 43 10 4C 08 %02X 00 %02X F7", p, value);
    EXPECT_EQ(late[p + 1], expected);
  }
}

TEST_F(ConverterTest, AddSetupEventIgnoresOtherCategoriesAndKeepsThePendingDelta) {
  // The third byte is not set here, so the 00 in the expected events relies on a new block
  // starting out zeroed.
  BlockHandle event = BlockAlloc(blocks, 3);
  (*event)[0] = 0xB1;
  (*event)[1] = 7;
  // The delta passed in is kept for the event after this one. This event gets the pending 2 left
  // by Init, and its 50 goes to the next event that is accepted, the one of category 1. The status
  // B1 selects channel list 1.
  converter->AddSetupEvent(50, event, 5);
  // If one of these categories stored its delta, the system event below would carry 99 instead of
  // 50.
  for (std::int16_t category : {0, 2, 4, 6, 8, 10, 12, -1}) {
    converter->AddSetupEvent(99, event, category);
  }
  converter->AddSetupEvent(2, event, 1);
  // The same block was added twice and is freed before the lists are read, so the lists must hold
  // their own copies.
  BlockFree(blocks, event);
  EXPECT_EQ(Events(converter->channelLists[1], true), (Strings{"2: B1 07 00"}));
  EXPECT_EQ(Events(converter->systemList, true), (Strings{"50: B1 07 00"}));
  EXPECT_EQ(Produced().size(), 2u);
}

TEST(TableStore, StartEventsLoadInTheirUsedFormWithFixedLengths) {
  BlockTable blocks;
  struct Case {
    const char* key;
    const char* bytes;
  } cases[] = {
      {"MetaEv_TimeSig", "FF 58 04 04 02 18 08"},
      {"MetaEv_Tempo", "FF 51 03 07 A1 20"},
      {"SysEx_GMSystemOn", "F0 05 7E 7F 09 01 F7"},
      {"SysEx_VQSystemOn", "F0 08 43 10 4C 00 00 7E 00 F7"},
      {"SysEx_ResetVQRsvNote", "F0 08 43 10 4C 08 00 00 00 F7"},
  };
  for (const auto& c : cases) {
    BlockHandle table = TableStore::LoadTable(blocks, kClassStartEvents, c.key);
    ASSERT_NE(table, nullptr) << c.key;
    // The whole block is compared, so a table loaded with extra bytes at its end would fail here.
    EXPECT_EQ(ToHex(Bytes(*table, *table + BlockSize(blocks, table))), c.bytes);
    EXPECT_EQ(BlockSlotAt(blocks, BlockFindSlot(blocks, table))->isResource, 1);
    TableStore::ReleaseTable(blocks, table);
  }
  // Keys are case sensitive. A key, class or index without a table gives null and takes no slot,
  // which the final count confirms.
  EXPECT_EQ(TableStore::LoadTable(blocks, kClassStartEvents, "metaev_tempo"), nullptr);
  EXPECT_EQ(TableStore::LoadTable(blocks, TableClass("XXXX"), "MetaEv_Tempo"), nullptr);
  EXPECT_EQ(TableStore::LoadTableByIndex(blocks, kClassEffectDefaults, 136), nullptr);
  EXPECT_EQ(BlockSlotsInUse(blocks), 0);
}

TEST(TableStore, ChangesToALoadedTableLastUntilRelease) {
  BlockTable blocks;
  BlockHandle first = TableStore::LoadTable(blocks, kClassStartEvents, "SysEx_ResetVQRsvNote");
  (*first)[6] = 0x0C;
  TableStore::ReleaseTable(blocks, first);
  BlockHandle second = TableStore::LoadTable(blocks, kClassStartEvents, "SysEx_ResetVQRsvNote");
  // Byte 6 is the part number in the address of the reserve message. The 0C written there is gone
  // after the release, because loading again brings back the stored bytes.
  EXPECT_EQ((*second)[6], 0x00);
  EXPECT_EQ(second, first) << "the same slot is taken again";
  TableStore::ReleaseTable(blocks, second);
  TableStore::ReleaseTable(blocks, second);  // no longer loaded: no effect
}

TEST(TableStore, AddressKeysAndClassesFindTheirTables) {
  BlockTable blocks;
  AddressKey key;
  TableStore::MakeAddressKey(0x7F0000u << 8, key);
  EXPECT_EQ(key.text[0], 8);
  EXPECT_STREQ(key.text + 1, "7F000000");
  TableStore::MakeAddressKey(0x0123ABCDu, key);
  EXPECT_STREQ(key.text + 1, "0123ABCD");
  TableStore::MakeAddressKey(0x89EF4567u, key);
  EXPECT_STREQ(key.text + 1, "89EF4567");
  TableStore::MakeAddressKey(0x7F0000u << 8, key);
  key.text[0] = 6;
  std::string name;
  // Starting at 99 shows that the lookup itself writes the 0.
  std::uint32_t fixed = 99;
  TableStore::FindTableName(kClassDrumDefaults, key.c_str(), 0, name, &fixed);
  EXPECT_EQ(name, "DRDF_STANDARD");
  EXPECT_EQ(fixed, 0u);

  // The leading byte 3 does not match the eight characters after it, and the last two are no hex
  // digits, yet the key still finds its table.
  const char odd[] = {3, '0', '8', '0', '9', '3', '0', 'Z', 'Z', 0};
  TableStore::FindTableName(kClassDescription, odd, 0, name, &fixed);
  EXPECT_EQ(name, "EX4C_MULTI_PART2_TR10");
  name = "unchanged";
  // The literal is in two pieces because a hex escape would otherwise take the 9s as further
  // digits. A key that matches nothing leaves the name as it was.
  TableStore::FindTableName(kClassDescription,
                            "\x06"
                            "999999",
                            0, name, &fixed);
  EXPECT_EQ(name, "unchanged");

  // This class answers to a key it does not know. The digits begin after the first byte of the
  // table, hence the + 1 below.
  BlockHandle resolution = TableStore::LoadTable(blocks, kClassString, "anything");
  ASSERT_NE(resolution, nullptr);
  std::uint32_t value = 0;
  TableStore::ParseDecimal(reinterpret_cast<const char*>(*resolution + 1), &value);
  EXPECT_EQ(value, 480u);
  TableStore::ReleaseTable(blocks, resolution);
  // Parsing stops at the first character that is no digit. An empty text sets the value to 0
  // rather than leaving the 48 in place.
  TableStore::ParseDecimal("48x0", &value);
  EXPECT_EQ(value, 48u);
  TableStore::ParseDecimal("", &value);
  EXPECT_EQ(value, 0u);

  BlockHandle list = TableStore::LoadTable(blocks, kClassTableList, "DefaultTableList");
  // These addresses test the edges of the ranges: 0x307EFF is still inside the one that starts at
  // 0x300000, while the next address, 0x307F00, is in none and gets index -1.
  EXPECT_EQ(FindTableRange(blocks, list, 0x307F00).index, -1);
  EXPECT_EQ(FindTableRange(blocks, list, 0x307EFF).first, 0x300000u);
  EXPECT_EQ(FindTableRange(blocks, list, 0x060000).first, 0x030020u);
  EXPECT_EQ(FindTableRange(blocks, list, 0x000000).index, 0);
  TableStore::ReleaseTable(blocks, list);
  EXPECT_TRUE(IsLevel3Program(blocks, 0x40, 0x00, 0x65));
  EXPECT_FALSE(IsLevel3Program(blocks, 0x40, 0x00, 0x66));
  EXPECT_EQ(BlockSlotsInUse(blocks), 0);
}

}  // namespace
