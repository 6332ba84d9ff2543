// The model's power-on state and what single messages do to it.
#include "state/tone_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/differences.h"
#include "state/memory_map.h"
#include "tests/support/hex.h"
#include "tools/dumpgen/bulk_block.h"
#include "tools/dumpgen/tone_generator.h"
#include "tools/dumpgen/tone_tables.h"

namespace state {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::Hex;

// Copies the value out of the state, because std::span has no operator== and the checks compare
// against byte vectors. The copy also stays valid when the state changes afterwards.
Bytes ValueAt(const ToneState& state, Address address) {
  const std::span<const std::uint8_t> value = state.Parameter(address);
  return {value.begin(), value.end()};
}

// A bulk dump block as a device sends it: F0, the body, F7.
Bytes Bulk(Address address, const Bytes& data) {
  // F0 is added here while F7 has to come at the end of what BulkBody returns: a message without
  // its F7 is one the model cannot follow, as the case SystemExclusiveWithoutItsEnd shows.
  Bytes message{0xF0};
  const Bytes body = dumpgen::BulkBody(0, address, data);
  message.insert(message.end(), body.begin(), body.end());
  return message;
}

// A kit row as the model holds it: its marker byte 0F at the table's default.
Bytes KitRow(std::uint32_t kit, std::uint8_t note) {
  // The lookup is dereferenced without a check, so call this with a kit and note that have a row.
  // The row is copied first, which keeps the change to byte 0F out of the tables.
  Bytes row = *dumpgen::DrumKitRow(kit, note);
  row[15] = 0x40;
  return row;
}

// The whole block of note 36 in one drum set-up. `setup` counts from 0 and is added to the high
// address byte 0x30, and note 36 is 0x24 in the middle byte: setup 1 reads the block at 0x312400,
// which belongs to drum set-up 2.
Bytes Drum36(const ToneState& state, int setup) {
  const std::span<const std::uint8_t> note =
      state.Block(MakeAddress(static_cast<std::uint8_t>(0x30 + setup), 36, 0));
  return {note.begin(), note.end()};
}

// Parts count from 0 in the middle address byte, so part 3 is 0x0802xx. Each part starts on the
// receive channel of its own number (byte 04), and the tenth differs in its voice: bank MSB 7F, a
// drum kit, where the others have 0/0/0.
TEST(PowerOn, TheAlwaysSentBytesHoldRealValues) {
  const ToneState& state = PowerOn();
  for (int part = 0; part < kPartCount; ++part) {
    SCOPED_TRACE(part);
    const auto mid = static_cast<std::uint8_t>(part);
    const Bytes voice = part == kTenthPart ? Bytes{0x7F, 0, 0} : Bytes{0, 0, 0};
    EXPECT_EQ(ValueAt(state, MakeAddress(8, mid, 0x01)), voice);
    EXPECT_EQ(ValueAt(state, MakeAddress(8, mid, 0x04)), Bytes{mid});
    // Volume is decimal 100, which is 0x64 in a message; pan 0x40 below is the centre. The reverb
    // send in byte 13 is decimal 40, while the chorus send (12) and the variation send (14) are 0.
    EXPECT_EQ(ValueAt(state, MakeAddress(8, mid, 0x0B)), Bytes{100});
    EXPECT_EQ(ValueAt(state, MakeAddress(8, mid, 0x0E)), Bytes{0x40});
    EXPECT_EQ(ValueAt(state, MakeAddress(8, mid, 0x12)), Bytes{0});
    EXPECT_EQ(ValueAt(state, MakeAddress(8, mid, 0x13)), Bytes{40});
    EXPECT_EQ(ValueAt(state, MakeAddress(8, mid, 0x14)), Bytes{0});
  }
  // Data bytes in a MIDI message have seven bits, so a held value of 0x80 or more could not be
  // sent as it stands.
  for (std::uint8_t byte : state.Memory()) ASSERT_LT(byte, 0x80);
  EXPECT_EQ(ValueAt(PowerOn(), 0x000004), Bytes{0x7F});
  // The size follows the parameter, not the block: the master volume at 0x000004 is one byte. An
  // address that starts no parameter gives an empty value, which is how a caller can tell the two
  // apart.
  EXPECT_EQ(PowerOnValue(0x000004).size(), 1u);
  EXPECT_TRUE(PowerOnValue(0x000001).empty());  // within the master tune, no parameter start
}

// One setting's power-on value is made from its block alone but is the whole state's, for
// every parameter: part heads' real values, effects at their power-on types' rows, drum notes.
TEST(PowerOn, EachValueAloneIsTheWholeStates) {
  for (const ParameterInfo& parameter : Parameters()) {
    const std::span<const std::uint8_t> held = PowerOn().Parameter(parameter.address);
    // Both sides are read at the same parameter address. ASSERT stops at the first mismatch, so a
    // fault that touches a whole table gives one message with its address and not hundreds.
    ASSERT_EQ(PowerOnValue(parameter.address), Bytes(held.begin(), held.end()))
        << std::hex << parameter.address;
  }
}

// The generator makes its power-on dump from the tables on its own: every block it has is the
// model's, byte for byte (effect rows of the power-on types, the standard kit's drum rows).
TEST(PowerOn, EveryBlockIsTheGeneratorsPowerOnBlock) {
  const dumpgen::ToneGenerator generator;
  for (const dumpgen::Block& block : generator.blocks()) {
    const std::span<const std::uint8_t> held = PowerOn().Block(block.address);
    // EXPECT and not ASSERT here: the loop goes on, so a run names each block that differs.
    EXPECT_EQ(Bytes(held.begin(), held.end()), block.data) << std::hex << block.address;
  }
  // Drum set-ups 3 and 4 play the standard kit too; a note without a row takes the table's own.
  EXPECT_EQ(Drum36(PowerOn(), 3), KitRow(dumpgen::kStandardKit, 36));
  // 0x300500 is note 5 of drum set-up 1. The standard kit has no row for it, so its block has to
  // equal the defaults of the drum table.
  const std::span<const std::uint8_t> low = PowerOn().Block(0x300500);
  EXPECT_EQ(Bytes(low.begin(), low.end()),
            dumpgen::LoadDescriptionTable("EX4C_DRUM_SETUP")->defaults);
}

TEST(MemoryMap, EveryTableEntryHasItsByteAndEveryParameterItsName) {
  // `size` is the running sum of the blocks before the current one. Requiring each offset to equal
  // it proves that the first block starts at 0 and that the blocks follow each other without gap
  // or overlap; the sum at the end must then be the whole memory.
  std::size_t size = 0;
  for (const MemoryBlock& block : MemoryBlocks()) {
    EXPECT_EQ(block.offset, size);
    size += block.size;
  }
  EXPECT_EQ(size, kMemorySize);
  for (const ParameterInfo& parameter : Parameters()) {
    ASSERT_FALSE(parameter.name.empty()) << std::hex << parameter.address;
  }
  // The label counts parts from 1 and the address from 0, so middle byte 02 is "Part 3".
  EXPECT_EQ(ParameterLabel(*FindParameter(0x08020B)), "Part 3 Volume");
  // These compare pointers, not contents: the lookup by label and the lookup by address must lead
  // to the same entry. A label that fits no parameter, such as a part beyond the sixteenth, gives
  // a null pointer.
  EXPECT_EQ(FindParameterByLabel("Part 3 Volume"), FindParameter(0x08020B));
  EXPECT_EQ(FindParameterByLabel("Reverb Type"), FindParameter(0x020100));
  EXPECT_EQ(FindParameterByLabel("Part 17 Volume"), nullptr);
  // With `true` the functions give a part's second block, which starts at low byte 30. Part index
  // 9 is the tenth part, and its second block has a description table of its own, so the table key
  // is checked along with the address.
  EXPECT_EQ(PartBlock(9, true).address, 0x080930u);
  EXPECT_EQ(PartBlock(9, true).tableKey, 0x080930u);  // EX4C_MULTI_PART2_TR10
  EXPECT_EQ(AdPartBlock(1, true).address, 0x100130u);
  // Set-up index 2 gives 0x30 + 2 = 0x32, and note 36 gives 0x24, hence 0x322400.
  EXPECT_EQ(DrumNoteBlock(2, 36).address, 0x322400u);
  // The shift binds tighter than the OR, so this is 0x300000 | 0x2400 = 0x302400. The first drum
  // set-up is carried from level 1 on, the third from level 3 on.
  EXPECT_EQ(FindParameter(0x300000 | 36 << 8)->lowestLevel, 1);
  EXPECT_EQ(FindParameter(0x320000 | 36 << 8)->lowestLevel, 3);  // drum set-up 3
}

// One row of the message table: the messages that prepare a fresh state, the one under test, and
// what has to come of it. The fields are filled by position in the table, so their order here
// matters.
struct MessageCase {
  const char* name;
  std::vector<Bytes> before;  // followed first
  Bytes message;
  Outcome outcome;
  Address address;  // a parameter the message sets (0: none checked)
  Bytes expected;
};

// GoogleTest finds this operator by the type's namespace and prints a case by its name; without it
// a failure would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const MessageCase& c) { return out << c.name; }

// An empty fixture: it ties the MessageCase parameter to the TEST_P below, and each case starts
// from its own power-on state.
class MessageTest : public testing::TestWithParam<MessageCase> {};

// Plays the preparing messages, takes a copy of the state, applies the message under test and
// checks the outcome, the reason, the value and, where the message was not followed, that nothing
// moved.
TEST_P(MessageTest, SetsWhatTheConverterSendsItFor) {
  const MessageCase& c = GetParam();
  ToneState state;
  for (const Bytes& message : c.before) {
    // A preparing message has to be followed, not merely without effect. Otherwise the case would
    // go on from a state other than the one it describes, so the test ends here.
    ASSERT_EQ(state.Apply(message).outcome, Outcome::kFollowed) << c.name;
  }
  // Copied after the preparing messages, so that the comparison at the end sees the tested message
  // alone.
  const ToneState before = state;
  const ApplyResult result = state.Apply(c.message);
  EXPECT_EQ(result.outcome, c.outcome) << result.reason;
  // The reason is empty exactly for the two outcomes that need no explanation. kCannotFollow and
  // kOutsideModel must both give one, since the round trip test prints it when a file holds an
  // event the model cannot follow.
  EXPECT_EQ(result.reason.empty(),
            c.outcome == Outcome::kFollowed || c.outcome == Outcome::kNoEffect);
  if (c.address != 0) {
    EXPECT_EQ(ValueAt(state, c.address), c.expected);
  }
  // A message that is refused or has no effect must leave the whole state as it was, so a
  // parameter change that is cut short may not store the bytes that did arrive.
  if (c.outcome != Outcome::kFollowed) {
    EXPECT_EQ(state, before);
  }
}

// Sets byte 04 of part 7, its receive channel, to 0, which is channel 1. Parts 1 and 7 then share
// that channel, and a controller sent on it has to reach both.
const Bytes kSeventhPartOnChannel1 = Hex("F0 43 10 4C 08 06 04 00 F7");

// Case names become test names, so they must be unique and made of letters, digits and
// underscores. Stored values can differ from the sent ones: a pitch bend range of 0C is held as
// 0x40 + 12 = 0x4C, and pan 0 as 1. Data past one parameter runs on into the next: 20 21 at 08 03
// 0B sets 0B to 20 and 0C to 21. The bytes of a voice may be set one at a time, but a write to the
// second byte of an effect type cannot be followed.
INSTANTIATE_TEST_SUITE_P(
    Messages, MessageTest,
    testing::Values(
        MessageCase{"BulkBlockOfAPart",
                    {},
                    Bulk(0x08030B, {0x20, 0x7F}),
                    Outcome::kFollowed,
                    0x08030C,
                    {0x7F}},
        MessageCase{"BulkBlockOfTheMasterTune",
                    {},
                    Bulk(0x000000, {1, 2, 3, 4, 0x50}),
                    Outcome::kFollowed,
                    0x000000,
                    {1, 2, 3, 4}},
        MessageCase{"ParameterChange",
                    {},
                    Hex("F0 43 15 4C 08 03 0B 20 F7"),
                    Outcome::kFollowed,
                    0x08030B,
                    {0x20}},
        MessageCase{"ParameterChangeOfTwoParameters",
                    {},
                    Hex("F0 43 10 4C 08 03 0B 20 21 F7"),
                    Outcome::kFollowed,
                    0x08030C,
                    {0x21}},
        MessageCase{"EffectTypeLoadsItsDefaultRow",
                    {},
                    Hex("F0 43 10 4C 02 01 00 02 00 F7"),
                    Outcome::kFollowed,
                    0x020102,
                    {0x05}},
        MessageCase{"EffectTypeLoadsTheSecondBlocksRow",
                    {Hex("F0 43 10 4C 02 01 10 33 F7")},
                    Hex("F0 43 10 4C 02 01 00 02 00 F7"),
                    Outcome::kFollowed,
                    0x020110,
                    {0x05}},
        MessageCase{"EffectTypeWithoutARowTakesTheTablesDefaults",
                    {Hex("F0 43 10 4C 02 01 02 33 F7")},
                    Hex("F0 43 10 4C 02 01 00 7F 7F F7"),
                    Outcome::kFollowed,
                    0x020102,
                    {0x12}},
        MessageCase{"MasterVolume",
                    {},
                    Hex("F0 7F 7F 04 01 00 64 F7"),
                    Outcome::kFollowed,
                    0x000004,
                    {0x64}},
        MessageCase{"GmSystemOn",
                    {Hex("F0 43 10 4C 08 00 0B 20 F7")},
                    Hex("F0 7E 7F 09 01 F7"),
                    Outcome::kFollowed,
                    0x08000B,
                    {100}},
        MessageCase{"VolumeReachesEveryPartOnTheChannel",
                    {kSeventhPartOnChannel1},
                    Hex("B0 07 33"),
                    Outcome::kFollowed,
                    0x08060B,
                    {0x33}},
        MessageCase{
            "PanZeroIsTheLeftmost", {}, Hex("B2 0A 00"), Outcome::kFollowed, 0x08020E, {0x01}},
        MessageCase{"ReverbSend", {}, Hex("B2 5B 11"), Outcome::kFollowed, 0x080213, {0x11}},
        MessageCase{"ChorusSend", {}, Hex("B2 5D 12"), Outcome::kFollowed, 0x080212, {0x12}},
        MessageCase{"VariationSend", {}, Hex("B2 5E 13"), Outcome::kFollowed, 0x080214, {0x13}},
        MessageCase{"PortamentoTimeInTheSecondBlock",
                    {},
                    Hex("B9 05 14"),
                    Outcome::kFollowed,
                    0x080968,
                    {0x14}},
        MessageCase{"Mono", {}, Hex("B4 7E 01"), Outcome::kFollowed, 0x080405, {0x00}},
        MessageCase{
            "Poly", {Hex("B4 7E 01")}, Hex("B4 7F 00"), Outcome::kFollowed, 0x080405, {0x01}},
        MessageCase{"BankSelectAndProgram",
                    {Hex("B3 00 00"), Hex("B3 20 0C")},
                    Hex("C3 1E"),
                    Outcome::kFollowed,
                    0x080301,
                    {0x00, 0x0C, 0x1E}},
        MessageCase{"ProgramAloneKeepsTheBank",
                    {Hex("B3 20 0C"), Hex("C3 1E")},
                    Hex("C3 05"),
                    Outcome::kFollowed,
                    0x080301,
                    {0x00, 0x0C, 0x05}},
        MessageCase{"PitchBendRange",
                    {Hex("B0 65 00"), Hex("B0 64 00")},
                    Hex("B0 06 0C"),
                    Outcome::kFollowed,
                    0x080023,
                    {0x4C}},
        MessageCase{"PartNonRegisteredParameter",
                    {Hex("B1 63 01"), Hex("B1 62 08")},
                    Hex("B1 06 50"),
                    Outcome::kFollowed,
                    0x080115,
                    {0x50}},
        MessageCase{"DrumNonRegisteredParameter",
                    {Hex("B9 63 18"), Hex("B9 62 24")},
                    Hex("B9 06 30"),
                    Outcome::kFollowed,
                    0x302400,
                    {0x30}},
        MessageCase{"DrumParameterOnAPartThatPlaysNoDrums",
                    {Hex("B1 63 18"), Hex("B1 62 24")},
                    Hex("B1 06 30"),
                    Outcome::kNoEffect,
                    0x302400,
                    {0x40}},
        MessageCase{"ChannelNoPartReceives",
                    {Hex("F0 43 10 4C 08 00 04 7F F7")},
                    Hex("B0 07 10"),
                    Outcome::kNoEffect,
                    0x08000B,
                    {100}},
        MessageCase{"NoteOn", {}, Hex("90 3C 40"), Outcome::kNoEffect, 0, {}},
        MessageCase{"MetaEvent", {}, Hex("FF 51 03 07 A1 20"), Outcome::kNoEffect, 0, {}},
        MessageCase{"DumpRequest", {}, Hex("F0 43 20 4C 00 00 00 F7"), Outcome::kNoEffect, 0, {}},
        MessageCase{
            "DataEntryWithNothingSelected", {}, Hex("B0 06 10"), Outcome::kCannotFollow, 0, {}},
        MessageCase{"DataEntryAfterTheNullParameter",
                    {Hex("B0 65 00"), Hex("B0 64 00"), Hex("B0 65 7F"), Hex("B0 64 7F")},
                    Hex("B0 06 10"),
                    Outcome::kCannotFollow,
                    0x080023,
                    {0x42}},
        MessageCase{"RegisteredParameterTheModelDoesNotHold",
                    {Hex("B0 65 00"), Hex("B0 64 02")},
                    Hex("B0 06 40"),
                    Outcome::kCannotFollow,
                    0,
                    {}},
        MessageCase{"UnknownNonRegisteredParameter",
                    {Hex("B0 63 05"), Hex("B0 62 05")},
                    Hex("B0 06 40"),
                    Outcome::kCannotFollow,
                    0,
                    {}},
        MessageCase{
            "ControllerNoParameterAnswersTo", {}, Hex("B0 54 40"), Outcome::kOutsideModel, 0, {}},
        MessageCase{"ControllerSomeModelsTakeForTheDecay",
                    {},
                    Hex("B0 4B 40"),
                    Outcome::kCannotFollow,
                    0,
                    {}},
        MessageCase{"AnotherMakersSystemExclusive",
                    {},
                    Hex("F0 41 10 42 12 40 00 7F 00 41 F7"),
                    Outcome::kCannotFollow,
                    0,
                    {}},
        MessageCase{"AnotherModel",
                    {},
                    Hex("F0 43 10 27 30 00 00 7E 00 F7"),
                    Outcome::kOutsideModel,
                    0,
                    {}},
        MessageCase{"ParameterChangeWhereNoTableReaches",
                    {},
                    Hex("F0 43 10 4C 05 00 00 01 F7"),
                    Outcome::kOutsideModel,
                    0,
                    {}},
        MessageCase{"ParameterChangeInsideAParameter",
                    {},
                    Hex("F0 43 10 4C 02 01 01 05 F7"),
                    Outcome::kCannotFollow,
                    0x020100,
                    {0x01, 0x00}},
        MessageCase{"BankMsbAlone",
                    {},
                    Hex("F0 43 10 4C 08 01 01 08 F7"),
                    Outcome::kFollowed,
                    0x080101,
                    {0x08, 0x00, 0x00}},
        MessageCase{"BankLsbAlone",
                    {Hex("F0 43 10 4C 08 01 03 50 F7")},
                    Hex("F0 43 10 4C 08 01 02 0C F7"),
                    Outcome::kFollowed,
                    0x080101,
                    {0x00, 0x0C, 0x50}},
        MessageCase{"ProgramAlone",
                    {Hex("F0 43 10 4C 08 01 01 08 F7")},
                    Hex("F0 43 10 4C 08 01 03 50 F7"),
                    Outcome::kFollowed,
                    0x080101,
                    {0x08, 0x00, 0x50}},
        MessageCase{"ProgramAndReceiveChannel",
                    {},
                    Hex("F0 43 10 4C 08 01 03 50 05 F7"),
                    Outcome::kFollowed,
                    0x080104,
                    {0x05}},
        MessageCase{"BankLsbAndProgram",
                    {},
                    Hex("F0 43 10 4C 08 01 02 0C 50 F7"),
                    Outcome::kFollowed,
                    0x080101,
                    {0x00, 0x0C, 0x50}},
        MessageCase{"CutoffByNonRegisteredParameter",
                    {Hex("B1 63 01"), Hex("B1 62 20")},
                    Hex("B1 06 50"),
                    Outcome::kFollowed,
                    0x080118,
                    {0x50}},
        MessageCase{"ResonanceByNonRegisteredParameter",
                    {Hex("B1 63 01"), Hex("B1 62 21")},
                    Hex("B1 06 51"),
                    Outcome::kFollowed,
                    0x080119,
                    {0x51}},
        MessageCase{"AttackByNonRegisteredParameter",
                    {Hex("B1 63 01"), Hex("B1 62 63")},
                    Hex("B1 06 52"),
                    Outcome::kFollowed,
                    0x08011A,
                    {0x52}},
        MessageCase{"DecayByNonRegisteredParameter",
                    {Hex("B1 63 01"), Hex("B1 62 64")},
                    Hex("B1 06 53"),
                    Outcome::kFollowed,
                    0x08011B,
                    {0x53}},
        MessageCase{"ReleaseByNonRegisteredParameter",
                    {Hex("B1 63 01"), Hex("B1 62 66")},
                    Hex("B1 06 54"),
                    Outcome::kFollowed,
                    0x08011C,
                    {0x54}},
        MessageCase{"ParameterChangeCutShort",
                    {},
                    Hex("F0 43 10 4C 00 00 00 01 02 F7"),
                    Outcome::kCannotFollow,
                    0x000000,
                    {0, 4, 0, 0}},
        MessageCase{"BulkBlockWhereNoTableReaches",
                    {},
                    Bulk(0x050000, {1, 2}),
                    Outcome::kOutsideModel,
                    0,
                    {}},
        MessageCase{"BulkBlockOfADrumSetUpTheModelDoesNotHold",
                    {},
                    Bulk(0x342400, {1, 2}),
                    Outcome::kOutsideModel,
                    0,
                    {}},
        MessageCase{"BulkBlockWhoseCountReachesPastItsData",
                    {},
                    Hex("F0 43 00 4C 00 05 08 00 0B 20 7F 00 F7"),
                    Outcome::kCannotFollow,
                    0x08000B,
                    {100}},
        MessageCase{"SystemExclusiveWithoutItsEnd",
                    {},
                    Hex("F0 43 10 4C 08 00 0B 20"),
                    Outcome::kCannotFollow,
                    0x08000B,
                    {100}},
        MessageCase{
            "EscapedPacket", {}, Hex("F7 43 10 4C 08 00 0B 20 F7"), Outcome::kCannotFollow, 0, {}},
        MessageCase{"EscapedRealTimeBytes", {}, Hex("F7 FA"), Outcome::kNoEffect, 0, {}}),
    [](const testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

// Choosing a kit for a part in a drum Part Mode loads the kit's rows into its drum set-up.
TEST(DrumKits, AKitChosenForADrumPartLoadsItsRows) {
  // A kit number packs a voice as bank MSB, bank LSB and program: 0x7F0019 is 7F, 00, 19, the
  // three values the messages below send on channel 10.
  const Bytes analog36 = KitRow(0x7F0019, 36);
  ToneState state;
  // The bank bytes are held until the program change takes them up, so C9 19 has to come last. The
  // tenth part is in drum set-up 1 from power-on, so no Part Mode message is needed.
  for (const char* message : {"B9 00 7F", "B9 20 00", "C9 19"}) state.Apply(Hex(message));
  EXPECT_EQ(state.DrumSetupKit(0), 0x7F0019u);
  // The whole row is compared, byte 0F included, so loading a kit must also put that byte at 0x40.
  EXPECT_EQ(Drum36(state, 0), analog36);

  // Part 2 into drum set-up 2 with the rock kit: set-up 2 takes its rows, set-up 1 stays.
  for (const char* message : {"B1 00 7F", "B1 20 00", "C1 10", "F0 43 10 4C 08 01 07 03 F7"}) {
    // Part 2 gets its voice before its Part Mode; the last message writes 3 to byte 07, which is
    // drum set-up 2. The rows must therefore be loaded when a part enters a set-up, not just when
    // a program change arrives.
    state.Apply(Hex(message));
  }
  EXPECT_EQ(state.DrumSetupKit(1), 0x7F0010u);
  // Byte 2 of a drum row is the note's level. The check on the next line shows that loading set-up
  // 2 has not touched the rows of set-up 1.
  EXPECT_EQ(Drum36(state, 1)[2], (*dumpgen::DrumKitRow(0x7F0010, 36))[2]);
  EXPECT_EQ(Drum36(state, 0), analog36);

  // The program alone, by a parameter change, chooses the kit as well.
  state.Apply(Hex("F0 43 10 4C 08 01 03 19 F7"));
  // The message writes just the third byte of part 2's voice. The bank 7F/00 is still there from
  // before, so program 19 makes the kit 0x7F0019 in place of 0x7F0010.
  EXPECT_EQ(state.DrumSetupKit(1), 0x7F0019u);
  EXPECT_EQ(Drum36(state, 1), analog36);

  // A voice that is no kit plays the standard kit's rows.
  state.Apply(Hex("B9 00 00"));
  // The program change takes up bank MSB 0 with the bank LSB 0 held since the first messages,
  // which makes the voice 00/00/05. That is no drum kit, yet the part is still in drum set-up 1,
  // so the set-up needs rows from somewhere.
  state.Apply(Hex("C9 05"));
  EXPECT_EQ(Drum36(state, 0)[2], (*dumpgen::DrumKitRow(0x7F0000, 36))[2]);
}

// Two parts in one drum set-up: the set-up holds the kit chosen last, whichever part chose it,
// and keeps it (and the notes set since) until a part in it chooses another.
TEST(DrumKits, ADrumSetUpOfTwoPartsHoldsTheKitChosenLast) {
  const std::uint8_t rock40 = (*dumpgen::DrumKitRow(0x7F0010, 40))[2];
  const std::uint8_t standard40 = (*dumpgen::DrumKitRow(0x7F0000, 40))[2];
  // The test needs a note whose level tells the two kits apart. If the tables ever gave both the
  // same level for note 40, the last check could no longer show which kit was loaded.
  ASSERT_NE(rock40, standard40);
  ToneState state;
  // Part 5 into drum set-up 1 beside the tenth part, then the rock kit for it.
  for (const char* message : {"F0 43 10 4C 08 04 07 02 F7", "B4 00 7F", "C4 10"}) {
    // Part Mode 2 is drum set-up 1, where the tenth part already is. No bank LSB is sent for
    // channel 5, so the 0 held from power-on is used and the kit is 0x7F0010.
    state.Apply(Hex(message));
  }
  EXPECT_EQ(state.DrumSetupKit(0), 0x7F0010u);
  EXPECT_EQ(Drum36(state, 0), KitRow(0x7F0010, 36));
  // Address 30 28 02 is drum set-up 1, note 0x28 = 40, byte 2. The value 10 marks the set-up: it
  // survives as long as no kit is loaded over it.
  state.Apply(Hex("F0 43 10 4C 30 28 02 10 F7"));  // note 40's level
  state.Apply(Hex("C4 10"));                       // the same kit again: the note stays
  state.Apply(Hex("F0 43 10 4C 08 04 07 00 F7"));  // part 5 leaves the set-up: the kit stays
  EXPECT_EQ(state.DrumSetupKit(0), 0x7F0010u);
  // The mark is still there, so neither the repeated program nor part 5 leaving the set-up has
  // loaded the rows again.
  EXPECT_EQ(state.Parameter(0x302802)[0], 0x10);
  // The tenth part chooses the standard kit: the set-up starts again from its rows.
  state.Apply(Hex("C9 00"));
  // The tenth part has had voice 7F/00/00 since power-on, so its own voice does not change here.
  // The rows are loaded all the same, because the set-up holds the rock kit: what counts is the
  // kit in the set-up, not the part's earlier voice.
  EXPECT_EQ(state.DrumSetupKit(0), 0x7F0000u);
  EXPECT_EQ(state.Parameter(0x302802)[0], standard40);
}

// Modulation, expression, sustain, pitch bend and the held bank have no address in the memory, so
// the model keeps them for each channel. These messages still count as followed, unlike a
// controller outside the model.
TEST(Channels, ControllersThatNoParameterHoldsAreTheChannelsUntilAReset) {
  ToneState state;
  for (const char* message : {"B4 01 20", "B4 0B 50", "B4 40 7F", "E4 00 50", "B4 00 08"}) {
    EXPECT_EQ(state.Apply(Hex(message)).outcome, Outcome::kFollowed) << message;
  }
  const ChannelState& channel = state.Channel(4);
  EXPECT_EQ(channel.modulation, 0x20);
  EXPECT_EQ(channel.expression, 0x50);
  EXPECT_EQ(channel.sustain, 0x7F);
  // The bend has 14 bits and arrives low byte first: E4 00 50 is 0 + (0x50 << 7) = 10240.
  EXPECT_EQ(channel.pitchBend, 0x50 << 7);
  // No program change has come yet, so the bank MSB is merely held by the channel. The next line
  // checks that the neighbouring channel has taken none of this.
  EXPECT_EQ(channel.heldBankMsb, 8);
  EXPECT_EQ(state.Channel(5), ChannelState{});

  state.Apply(Hex("B4 79 00"));  // reset all controllers: the held bank stays
  EXPECT_EQ(state.Channel(4).expression, 127);
  // The centre of the 14-bit range, 0x40 << 7, and so no bend.
  EXPECT_EQ(state.Channel(4).pitchBend, 8192);
  EXPECT_EQ(state.Channel(4).heldBankMsb, 8);
  // This is XG System On. Unlike reset all controllers it clears the held bank as well, and
  // afterwards the state equals a fresh one in full.
  state.Apply(Hex("F0 43 10 4C 00 00 7E 00 F7"));
  EXPECT_EQ(state.Channel(4), ChannelState{});
  EXPECT_EQ(state, PowerOn());
}

// The set-up file's deliberate rules are left out of the differences; everything else the
// level carries is in them, with the channels after the parameters.
TEST(Differences, ListWhatTheLevelCarriesLessTheSetUpFilesRules) {
  // One comparison of two states. The sides are not alike: `first` stands for the state after a
  // dump and `second` for the state after its set-up file, and some rules excuse a difference in
  // one direction.
  struct Case {
    const char* name;
    std::vector<const char*> first;   // applied to the first state, the one set up from
    std::vector<const char*> second;  // applied to the second
    int level;                        // as the tables count it: 1 STANDARD, 2 Level 2, 3 Level 3
    std::vector<std::string> expected;
  };
  // The parameter names after this prefix are looked up by address in the cases, so a change of
  // wording in the tables does not break the test.
  const std::string note36 = "Drum Setup 1, note 36 ";
  // Several cases come in pairs that mark where a rule ends. Voice 00/0C/1E may lose its bank LSB
  // below Level 3, but 00/0D/1E may not. A variation send is left out while the connection is 0
  // and listed once it is 1. Byte 0F of a drum note is left out when it equals byte 0E (20 and 20)
  // and listed when it differs (20 and 30). In the last case the names come in the model's order,
  // not in the order the messages were sent.
  const Case cases[] = {
      {"a part's volume", {}, {"B2 07 10"}, 1, {"Part 3 Volume"}},
      {"a Level 3 parameter below Level 3", {"F0 43 10 4C 02 40 00 05 F7"}, {}, 2, {}},
      {"a Level 3 parameter at Level 3", {"F0 43 10 4C 02 40 00 05 F7"}, {}, 3, {"EQ Type"}},
      {"a Level 3 voice sent with bank LSB 0 below Level 3",
       {"F0 43 10 4C 08 00 01 00 0C 1E F7"},
       {"F0 43 10 4C 08 00 01 00 00 1E F7"},
       2,
       {}},
      {"a Level 3 voice at Level 3",
       {"F0 43 10 4C 08 00 01 00 0C 1E F7"},
       {"F0 43 10 4C 08 00 01 00 00 1E F7"},
       3,
       {"Part 1 Bank Select MSB/LSB And Program"}},
      {"another voice's bank LSB below Level 3",
       {"F0 43 10 4C 08 00 01 00 0D 1E F7"},
       {"F0 43 10 4C 08 00 01 00 00 1E F7"},
       2,
       {"Part 1 Bank Select MSB/LSB And Program"}},
      {"a variation send while the connection is 0", {"B0 5E 40"}, {}, 1, {}},
      {"a variation send with a connection",
       {"F0 43 10 4C 02 01 5A 01 F7", "B0 5E 40"},
       {},
       1,
       {"Variation Connection", "Part 1 Variation Send"}},
      {"a never-sent reverb parameter", {"F0 43 10 4C 02 01 0B 10 F7"}, {}, 1, {}},
      {"a drum note's byte 0F equal to its byte 0E",
       {"F0 43 10 4C 30 24 0E 20 F7", "F0 43 10 4C 30 24 0F 20 F7"},
       {},
       1,
       {note36 + std::string(FindParameter(0x30240E)->name)}},
      {"a drum note's byte 0F of its own",
       {"F0 43 10 4C 30 24 0E 20 F7", "F0 43 10 4C 30 24 0F 30 F7"},
       {},
       1,
       {note36 + std::string(FindParameter(0x30240E)->name),
        note36 + std::string(FindParameter(0x30240F)->name)}},
      {"a channel's expression and held bank",
       {},
       {"B5 0B 20", "B5 00 01"},
       1,
       {"Channel 6 Bank Select Held", "Channel 6 Expression"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToneState first;
    ToneState second;
    for (const char* message : c.first) {
      // Each message must be followed. One that was ignored would leave the two states alike, and
      // a case that expects no differences would pass without testing its rule.
      ASSERT_EQ(first.Apply(Hex(message)).outcome, Outcome::kFollowed) << message;
    }
    for (const char* message : c.second) {
      ASSERT_EQ(second.Apply(Hex(message)).outcome, Outcome::kFollowed) << message;
    }
    std::vector<std::string> names;
    for (const Difference& d : Differences(first, second, LevelOfNumber(c.level)))
      names.push_back(d.name);
    // Compares the names in sequence, so a wrong order fails just as a missing or an extra
    // difference does.
    EXPECT_EQ(names, c.expected);
  }
  // What one message changed, whatever the level and the rules.
  ToneState before;
  // The EQ type is set before the copy is made, so both states share it. It must not appear as a
  // change, although it differs from power-on.
  before.Apply(Hex("F0 43 10 4C 02 40 00 05 F7"));
  ToneState after = before;
  after.Apply(Hex("F0 43 10 4C 02 01 00 02 00 F7"));  // a reverb type: its rows too
  const std::vector<const ParameterInfo*> changed = ChangedParameters(before, after);
  // Guards the call to front() below, which is undefined on an empty vector.
  ASSERT_FALSE(changed.empty());
  // The type at 0x020100 comes first, ahead of the parameters of its row, which start at 0x020102.
  EXPECT_EQ(changed.front()->address, 0x020100u);
  EXPECT_TRUE(ChangedParameters(after, after).empty());

  // Both values, and the limit.
  ToneState second;
  // Changes the volumes of parts 1, 2 and 3, one more than the limit of 2 below lets through.
  for (const char* message : {"B0 07 10", "B1 07 11", "B2 07 12"}) second.Apply(Hex(message));
  const std::vector<Difference> two = Differences(PowerOn(), second, VqLevel::kStandard, 2);
  // ASSERT, because two[1] is read next. The list is cut after the limit, so part 3 is dropped and
  // the second entry is part 2's volume at 0x08010B.
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].address, 0x08010Bu);
  // ValueText writes hexadecimal: the power-on volume 100 reads "64", and the volume that was sent
  // reads "11". The value of the first state comes first.
  EXPECT_EQ(ValueText(two[1].first) + " / " + ValueText(two[1].second), "64 / 11");
}

}  // namespace
}  // namespace state
