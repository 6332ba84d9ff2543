// The explanation of whole files: the example pinned at every level, one single-parameter dump
// per value format, and what a file without a dump or with unknown values gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "convert/bulk_dump.h"
#include "convert/table_store.h"
#include "explain/explain_file.h"
#include "explain/sent_words.h"
#include "song/tests/song_test_support.h"
#include "tables/names.h"
#include "tools/dumpgen/bulk_block.h"
#include "tools/dumpgen/smf_writer.h"

namespace {

using dumpgen::Bytes;
using explain::ExplainFile;
using explain::FileExplanation;

// Reads without line-end conversion, so that golden files compare byte for byte. A path that
// cannot be opened marks the test as failed but still returns, with an empty text.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path << " (tests run from the source folder)";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Bytes ReadBytes(const std::string& path) {
  const std::string text = ReadText(path);
  return Bytes(text.begin(), text.end());
}

// A format 0 file whose one track holds the given bulk dump blocks (device 0).
Bytes DumpFile(const std::vector<std::pair<std::uint32_t, Bytes>>& blocks) {
  // Each pair becomes one event, in the order given. The order matters where one block sets an
  // effect type and a later block is read under it.
  dumpgen::Track track;
  for (const auto& [address, data] : blocks) {
    track.events.push_back({4, dumpgen::BulkBlock(0, address, data)});
  }
  dumpgen::SmfSpec spec;
  spec.format = 0;
  spec.tracks = {track};
  return dumpgen::BuildSmf(spec);
}

// Level 3 is the default because it carries the parameters of the lower levels too, so a test that
// names no level sees its whole dump. The check has to be an EXPECT: a gtest ASSERT returns
// without a value and cannot be used in a function that returns one.
explain::Explanation Explained(const Bytes& file, VqLevel level = VqLevel::kLevel3) {
  FileExplanation result = ExplainFile(file, level);
  EXPECT_EQ(result.outcome, FileExplanation::Outcome::kExplained);
  // ExplainFile gets only bytes, so the name that starts the rendered text has to be set
  // afterwards.
  result.explanation.file = "test.mid";
  return result.explanation;
}

// ---- the example, pinned ----

TEST(ExampleExplanation, MatchesItsPinnedTextAndJsonAtEveryLevel) {
  const Bytes example = ReadBytes("examples/setup-dump.mid");
  for (VqLevel level : kLevels) {
    SCOPED_TRACE(LevelArgument(level));
    const FileExplanation result = ExplainFile(example, level);
    ASSERT_EQ(result.outcome, FileExplanation::Outcome::kExplained);
    explain::Explanation explanation = result.explanation;
    explanation.file = "examples/setup-dump.mid";
    // The level's argument word is part of the file name, as in setup-dump-standard.txt, so a
    // changed argument needs its golden files renamed as well.
    const std::string golden =
        std::string("explain/tests/golden/setup-dump-") + std::string(LevelArgument(level));
    // The whole output is compared, so any change of wording or layout needs the text and JSON
    // files of all levels renewed together.
    EXPECT_EQ(explain::RenderText(explanation, false), ReadText(golden + ".txt"));
    EXPECT_EQ(explain::RenderJson(explanation, false), ReadText(golden + ".json"));
  }
}

// Compares the README with the golden file, not with a fresh run; it is the test above that ties
// the golden file to the code. A change of the output therefore has to reach both the golden file
// and the README.
TEST(ExampleExplanation, TheReadmeShowsItAsItIs) {
  const std::string readme = ReadText("README.md");
  const std::string command = "$ pellum explain examples/setup-dump.mid --level standard\n";
  const std::size_t start = readme.find(command);
  ASSERT_NE(start, std::string::npos) << "the README shows the example's explanation";
  // Searched from the command on, so that the fence found is the one that closes this block and
  // `shown` is what lies between the two.
  const std::size_t end = readme.find("```", start);
  const std::string shown = readme.substr(start + command.size(), end - start - command.size());
  const std::string golden = ReadText("explain/tests/golden/setup-dump-standard.txt");
  // The README leaves lines out where it shows "  ...": every piece between is in the output,
  // in order, the first at its start and the last at its end.
  std::size_t from = 0;
  // `from` runs through the README's excerpt and `at` through the golden text. Each piece is
  // looked for only after the end of the one before it, so pieces in the wrong order fail.
  std::size_t at = 0;
  std::size_t found = 0;
  const std::string gap = "  ...\n";
  while (true) {
    const std::size_t next = shown.find(gap, from);
    // For the last piece the length is npos, which substr takes as all that is left.
    const std::string piece = shown.substr(from, next == std::string::npos ? next : next - from);
    found = golden.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece;
    // Only the first piece has a `from` of 0, since each later one starts behind a gap of 6
    // characters.
    if (from == 0) {
      EXPECT_EQ(found, 0u) << "the README's excerpt starts with the first line";
    }
    at = found + piece.size();
    if (next == std::string::npos) break;
    from = next + gap.size();
  }
  // The search returns the earliest match, so the last piece has to be long enough not to occur
  // sooner in the output; otherwise `at` stops short of the end and this fails.
  EXPECT_EQ(at, golden.size()) << "the README's excerpt ends with the last line";
}

// ---- one parameter per value format ----

struct SingleParameter {
  // Only a label for the failure trace; it is not checked against the format the table gives the
  // parameter.
  const char* format;
  std::uint32_t address;
  Bytes data;
  std::string group;
  std::string name;
  std::string shown;
};

// Each dump holds a single parameter, so exactly one setting must come out. The group is checked
// with the value because some values change it: Receive Channel 0x7F makes part 3 one that
// "receives no channel", and Part Mode 0x03 adds "Drum Setup 2" to part 2.
TEST(SingleParameterDumps, ShowTheirValueInTheUnitOfTheirFormat) {
  // Some of the values worked out: Transpose 0x34 is 52 - 64 = -12, and pan 0x30 is 48, which is
  // 16 left of 64. Master Tune takes the low four bits of each byte, 0x0464 = 1124, less 1024 is
  // 100 tenths of a cent. Detune is 0x8C = 140, less 128 is 12 tenths. The delay's two bytes hold
  // 7 bits each, 39 * 128 + 8 = 5000 tenths of a millisecond.
  const SingleParameter cases[] = {
      {"number", 0x000004, {0x64}, "System", "Master Volume", "100"},
      {"signed64", 0x000006, {0x34}, "System", "Transpose", "-12"},
      {"pan", 0x08000E, {0x30}, "Part 1 (receives channel 1)", "Pan", "L16"},
      {"note", 0x08000F, {0x24}, "Part 1 (receives channel 1)", "Note Limit Low", "C1"},
      {"switch", 0x080030, {0x00}, "Part 1 (receives channel 1)", "Receive Pitch Bend", "Off"},
      {"channel", 0x080204, {0x7F}, "Part 3 (receives no channel)", "Receive Channel", "Off"},
      {"part", 0x02015B, {0x40}, "Variation", "Variation Part", "A/D 1"},
      {"effecttype", 0x020100, {0x02, 0x01}, "Reverb", "Reverb Type", "Room 2"},
      {"program",
       0x080001,
       {0x00, 0x00, 0x19},
       "Part 1 (receives channel 1)",
       "Bank Select MSB/LSB And Program",
       "bank 0/0, program 25 (Acoustic Guitar (steel))"},
      {"partmode",
       0x080107,
       {0x03},
       "Part 2 (receives channel 2), Drum Setup 2",
       "Part Mode",
       "Drum Setup 2"},
      {"monopoly", 0x080005, {0x00}, "Part 1 (receives channel 1)", "Mono/Poly Mode", "Mono"},
      {"keyassign",
       0x080006,
       {0x02},
       "Part 1 (receives channel 1)",
       "Same Note Number Key On Assign",
       "Inst"},
      {"connection", 0x02015A, {0x01}, "Variation", "Variation Connection", "System"},
      {"hex", 0x024008, {0x10}, "Equaliser", "Reserved", "0x10"},
      {"nibbles", 0x000000, {0x00, 0x04, 0x06, 0x04}, "System", "Master Tune", "+10.0 cents"},
      {"nibbles", 0x080009, {0x08, 0x0C}, "Part 1 (receives channel 1)", "Detune", "+1.2 Hz"},
      {"word, named by the power-on type",
       0x020142,
       {0x27, 0x08},
       "Variation",
       "Variation Lch Delay",
       "500.0 ms"},
      {"eqtype", 0x024000, {0x04}, "Equaliser", "EQ Type", "Concert"},
      {"eqshape", 0x024004, {0x01}, "Equaliser", "EQ Shape 1", "Peaking"},
      {"tenths", 0x024003, {0x0C}, "Equaliser", "EQ Q 1", "1.2"},
      {"inputgain", 0x100100, {0x01}, "A/D Part 2", "Input Gain", "Line"},
      {"group",
       0x302603,
       {0x02},
       "Drum Setup 1, note 38 (D1, Acoustic Snare)",
       "Alternate Group",
       "2"},
  };
  for (const SingleParameter& c : cases) {
    SCOPED_TRACE(c.format);
    const explain::Explanation explanation = Explained(DumpFile({{c.address, c.data}}));
    // Has to be an ASSERT because settings[0] is read next. It ends the test at the first case
    // with a wrong count, and the trace names that case.
    ASSERT_EQ(explanation.settings.size(), 1u);
    const explain::Setting& setting = explanation.settings[0];
    EXPECT_EQ(setting.group, c.group);
    EXPECT_EQ(setting.name, c.name);
    EXPECT_EQ(setting.shown, c.shown);
    EXPECT_TRUE(setting.Sent());
  }
}

// The value and the power-on value are formatted separately: bytes that name no known type appear
// in hex, while the power-on type beside them keeps its name.
TEST(SingleParameterDumps, AnUnknownEffectTypeIsShownInHex) {
  const explain::Explanation explanation = Explained(DumpFile({{0x020120, {0x7E, 0x05}}}));
  ASSERT_EQ(explanation.settings.size(), 1u);
  EXPECT_EQ(explanation.settings[0].shown, "0x7E 0x05");
  EXPECT_EQ(explanation.settings[0].powerOnShown, "Chorus 1");
}

// The address holds the place: 0x30 is the first drum setup, 0x0D is note 13 and 0x02 is the
// level. With note 36 shown as C1, note 12 is C-1 and note 13 is C#-1.
TEST(SingleParameterDumps, ADrumNoteWithoutAGeneralMidiNameIsNamedByItsPitch) {
  const explain::Explanation explanation = Explained(DumpFile({{0x300D02, {0x10}}}));
  ASSERT_EQ(explanation.settings.size(), 1u);
  EXPECT_EQ(explanation.settings[0].group, "Drum Setup 1, note 13 (C#-1)");
  EXPECT_EQ(explanation.settings[0].shortName, "Level");
}

// ---- effect parameters, named by their type ----

const explain::Setting& SettingAt(const explain::Explanation& explanation, std::size_t at) {
  // EXPECT_LT reports a bad index without ending the test, and the clamp then lets the test go on
  // with the last setting. For an empty list size() - 1 wraps round to the largest value, the
  // index stays as it is and at() throws instead of reading outside the vector.
  EXPECT_LT(at, explanation.settings.size());
  return explanation.settings.at(std::min(at, explanation.settings.size() - 1));
}

// Sends address 020170 twice with a change of variation type between, and expects two settings
// with different names. A dump's parameters are thus named by the type in force when their block
// arrives, not by the one left at the end.
TEST(EffectParameterNames, FollowTheTypeInForceForEachBlock) {
  const explain::Explanation explanation = Explained(DumpFile({
      {0x020170, {0x00}},                    // before any type: the power-on Delay L,C,R
      {0x020140, {0x09, 0x00, 0x00, 0x01}},  // Early Reflection 1, and its parameter 1
      {0x020170, {0x20}},                    // under Early Reflection 1
      {0x020100, {0x01, 0x01, 23}},          // Hall 2, Reverb Time
  }));
  // The four blocks give 1 + 2 + 1 + 2 settings, because the second and the last hold a type and a
  // parameter each. That puts the two types at index 1 and 4, and the parameters checked below at
  // 0, 2, 3 and 5.
  ASSERT_EQ(explanation.settings.size(), 6u);
  const explain::Setting& hpf = SettingAt(explanation, 0);
  EXPECT_EQ(hpf.name, "Variation HPF Cutoff");
  EXPECT_EQ(hpf.shortName, "HPF Cutoff");
  EXPECT_EQ(hpf.shown, "Thru");
  const explain::Setting& erType = SettingAt(explanation, 2);
  EXPECT_EQ(erType.name, "Variation Type (Parameter 1)");
  EXPECT_EQ(erType.shortName, "Type (Parameter 1)");
  EXPECT_EQ(erType.shown, "L-H");
  const explain::Setting& liveness = SettingAt(explanation, 3);
  EXPECT_EQ(liveness.name, "Variation Liveness");
  EXPECT_EQ(liveness.shown, "32");
  // The short name usually drops the effect's word, as "HPF Cutoff" does above, but "Reverb Time"
  // keeps it in both names.
  const explain::Setting& time = SettingAt(explanation, 5);
  EXPECT_EQ(time.name, "Reverb Time");
  EXPECT_EQ(time.shortName, "Reverb Time");
  EXPECT_EQ(time.shown, "2.6 s");
  // The power-on value is the type's own default, in the same unit.
  EXPECT_NE(time.powerOnShown.find(" s"), std::string::npos) << time.powerOnShown;
  const std::string text = explain::RenderText(explanation, false);
  EXPECT_NE(text.find("  Reverb Time .................. 2.6 s"), std::string::npos) << text;
  const std::string json = explain::RenderJson(explanation, false);
  // "value" holds the raw byte in hex, so the 23 in the dump appears as 17. The line breaks and
  // spaces in the expected text also pin the order of the keys and their indentation.
  EXPECT_NE(json.find("\"name\": \"Reverb Time\",\n      \"shortName\": \"Reverb Time\",\n      "
                      "\"value\": \"17\",\n      \"shown\": \"2.6 s\""),
            std::string::npos)
      << json;
}

// Without rows for the type there is neither a name nor a unit to apply. The bytes 0x27 0x08 give
// the plain number 39 * 128 + 8 = 5000 here, though the same two bytes read "500.0 ms" under the
// power-on variation type.
TEST(EffectParameterNames, ATypeWithoutRowsKeepsTheNumberedParameterAndTheRawValue) {
  const explain::Explanation explanation = Explained(DumpFile({
      {0x020120, {0x57, 0x00, 0x10}},        // Ensemble Detune, parameter 1
      {0x020140, {0x40, 0x00, 0x27, 0x08}},  // Thru, parameter 1 as a word
  }));
  // Each block gives its type first and then its parameter, so the parameters are at 1 and 3.
  ASSERT_EQ(explanation.settings.size(), 4u);
  EXPECT_EQ(SettingAt(explanation, 1).name, "Chorus Parameter 1");
  EXPECT_EQ(SettingAt(explanation, 1).shortName, "Parameter 1");
  EXPECT_EQ(SettingAt(explanation, 1).shown, "16");
  EXPECT_EQ(SettingAt(explanation, 3).name, "Variation Parameter 1");
  EXPECT_EQ(SettingAt(explanation, 3).shown, "5000");
}

// ---- all, and what a level leaves out ----

TEST(ExplanationText, AllListsEveryParameterOfTheDump) {
  // The seven bytes fill four parameters: four for Master Tune, whose 0x0400 is the centre, then
  // 0x64 = 100 for the volume, 0 for the attenuator and 0x40, the centre, for Transpose. Only the
  // volume is away from power-on.
  const explain::Explanation explanation = Explained(
      DumpFile({{0x000000, {0x00, 0x04, 0x00, 0x00, 0x64, 0x00, 0x40}}}), VqLevel::kStandard);
  EXPECT_EQ(explain::RenderText(explanation, true),
            "test.mid: VQ bulk dump in track 1, 1 block; 1 setting differs from power-on.\n"
            "\n"
            "System\n"
            "  Master Tune .................. 0.0 cents    power-on\n"
            "  Master Volume ................ 100          power-on 127\n"
            "  Master Attenuator ............ 0            power-on\n"
            "  Transpose .................... 0            power-on\n");
  // The same explanation without the unchanged settings. The headline is the same in both texts,
  // because it counts what differs and not what is listed.
  EXPECT_EQ(explain::RenderText(explanation, false),
            "test.mid: VQ bulk dump in track 1, 1 block; 1 setting differs from power-on.\n"
            "\n"
            "System\n"
            "  Master Volume ................ 100          power-on 127\n");
}

TEST(ExplanationText, SettingsTheLevelDoesNotSendAreListedApart) {
  // A Level 2 parameter, a Level 3 one and a voice that only Level 3 has by its bank.
  const Bytes file =
      DumpFile({{0x020110, {0x05}}, {0x024000, {0x01}}, {0x080201, {0x00, 0x0C, 0x1E}}});
  // The two settings left out are Rev Delay and EQ Type. The voice is not among them, because it
  // is still sent, only with another bank LSB; so it appears in the main list and once more in the
  // closing section, with the bank it is sent as.
  const explain::Explanation standard = Explained(file, VqLevel::kStandard);
  EXPECT_EQ(standard.LeftOutCount(), 2u);
  EXPECT_EQ(explain::RenderText(standard, false),
            "test.mid: VQ bulk dump in track 1, 3 blocks; 3 settings differ from power-on.\n"
            "\n"
            "Part 3 (receives channel 3)\n"
            "  Voice ........................ bank 0/12, program 30  power-on bank 0/0, program 0 "
            "(Acoustic Grand Piano), bank LSB sent as 0\n"
            "\n"
            "Not sent at STANDARD: 2 settings.\n"
            "Reverb\n"
            "  Rev Delay .................... 8.0 ms       power-on 0.1 ms, Level 2 and 3\n"
            "Equaliser\n"
            "  EQ Type ...................... Jazz         power-on Flat, Level 3 only\n"
            "\n"
            "Sent with bank LSB 0 at STANDARD: 1 Level 3 voice.\n"
            "Part 3 (receives channel 3)\n"
            "  Voice ........................ bank 0/12, program 30  sent as bank 0/0\n");
  // At Level 3 nothing is left out and no bank is changed, so both closing sections must be gone
  // altogether, not shown with a count of 0.
  const explain::Explanation level3 = Explained(file, VqLevel::kLevel3);
  EXPECT_EQ(level3.LeftOutCount(), 0u);
  EXPECT_EQ(explain::RenderText(level3, false).find("Not sent"), std::string::npos);
  EXPECT_EQ(explain::RenderText(level3, false).find("bank LSB"), std::string::npos);
}

// What the conversion sends in any case (a part's voice, receive channel, volume, pan and
// sends) differs from power-on only where its value is not the real power-on value; the
// headline says apart which parts send it as well.
TEST(ExplanationText, AlwaysSentSettingsDifferOnlyFromTheirRealPowerOnValues) {
  // In the reverb case the send of part 2 differs and is counted, while the four sends of 0x28
  // equal power-on and appear only as "sent as well". Their addresses have the middle bytes 02,
  // 03, 04 and 06, which the headline counts from 1 and joins into runs: "parts 3-5 and 7".
  const struct {
    const char* name;
    std::vector<std::pair<std::uint32_t, Bytes>> blocks;
    std::string summary;
    std::vector<std::string> listed;  // the names the text lists, in order
  } cases[] = {
      {"a part's volume at 100 and pan at centre",
       {{0x08020B, {0x64}}, {0x08020E, {0x40}}},
       "VQ bulk dump in track 1, 2 blocks; 0 settings differ from power-on; the volume and pan "
       "of part 3 are sent as well.",
       {}},
      {"the tenth part's drum voice, others' own receive channels",
       {{0x080901, {0x7F, 0x00, 0x00}}, {0x080004, {0x00}}, {0x080104, {0x00}}},
       "VQ bulk dump in track 1, 3 blocks; 1 setting differs from power-on; the voice of part "
       "10 is sent as well.",
       {"Receive Channel"}},
      {"reverb sends of several parts",
       {{0x080113, {0x50}},
        {0x080213, {0x28}},
        {0x080313, {0x28}},
        {0x080413, {0x28}},
        {0x080613, {0x28}}},
       "VQ bulk dump in track 1, 5 blocks; 1 setting differs from power-on; the reverb send of "
       "parts 3-5 and 7 is sent as well.",
       {"Reverb Send"}},
      {"effects only",
       {{0x020100, {0x02, 0x00}}},
       "VQ bulk dump in track 1, 1 block; 1 setting differs from power-on.",
       {"Type"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // In the receive channel case both blocks hold channel 0. That is part 1's own channel but not
    // part 2's, so a single Receive Channel is listed.
    const explain::Explanation explanation = Explained(DumpFile(c.blocks), VqLevel::kLevel3);
    EXPECT_EQ(explain::Summary(explanation), c.summary);
    std::vector<std::string> listed;
    for (const explain::Setting& setting : explanation.settings) {
      if (setting.Listed()) listed.push_back(setting.shortName);
      // No power-on value is a marker: every one is a value the tone generator holds.
      EXPECT_EQ(std::count(setting.powerOn.begin(), setting.powerOn.end(), 0xFF), 0)
          << setting.name;
    }
    EXPECT_EQ(listed, c.listed);
    // Ties the headline's count to the list: a setting that is merely sent in any case must raise
    // neither.
    EXPECT_EQ(explanation.DifferingCount(), c.listed.size());
  }
}

// A dump's track that ends before its End of Track still converts, and the explanation says
// where it ends, why, and how much of the dump was read.
TEST(ExplainFile, ATrackThatEndsBeforeItsEndOfTrackSaysWhereAndWhatWasRead) {
  // Covers a file cut short, damaged data inside a track and a chunk that ends too early, beside
  // the whole example, which must give no note at all.
  const Bytes example = ReadBytes("examples/setup-dump.mid");
  Bytes cut = example;
  cut.resize(3000);  // as head -c 3000 leaves it
  // One block, then a status byte that has no place in a file; one block and no End of Track.
  const Bytes volume = {0x64};
  const Bytes block = dumpgen::BulkBlock(0, 0x000004, volume);
  // Assembles the file by hand so that the track can end wrongly. The first body byte is the delta
  // time of the block. The chunk length is written into its lowest byte only, so the body has to
  // stay below 256 bytes.
  auto track = [&](const Bytes& tail) {
    Bytes body = {0x00};
    body.insert(body.end(), block.begin(), block.end());
    body.insert(body.end(), tail.begin(), tail.end());
    Bytes file = {
        'M', 'T',  'h',  'd', 0,   0,   0,   6, 0, 0, 0,
        1,   0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, static_cast<std::uint8_t>(body.size())};
    file.insert(file.end(), body.begin(), body.end());
    return file;
  };
  // A proper End of Track follows the bad status byte, so the test also shows that reading does
  // not pick up again behind the damage.
  const Bytes damaged = track({0x00, 0xF4, 0x00, 0xFF, 0x2F, 0x00});
  const Bytes noEnd = track({});
  // The header chunk takes 14 bytes and the head of the track chunk 8, which makes 22; then come
  // one byte of delta time and the block. The damaged track and the one without an End of Track
  // both end at this byte.
  const std::size_t afterBlock = 22 + 1 + block.size();
  const struct {
    const char* name;
    const Bytes& file;
    std::string note;
  } cases[] = {
      {"the whole example", example, ""},
      {"the example cut at 3000 bytes", cut,
       "track 2 ends at byte 2997, before its End of Track (the file is cut short there): 59 "
       "blocks of its bulk dump were read, the last at 30 19 00; nothing after that point was "
       "read"},
      {"damaged data", damaged,
       "track 1 ends at byte " + std::to_string(afterBlock) +
           ", before its End of Track (its data is damaged there): 1 block of its bulk dump "
           "was read, the last at 00 00 04; nothing after that point was read"},
      {"no End of Track", noEnd,
       "track 1 ends at byte " + std::to_string(afterBlock) +
           ", before its End of Track (its chunk ends there): 1 block of its bulk dump was "
           "read, the last at 00 00 04; nothing after that point was read"},
  };
  // The cut example is said to end at byte 2997 though the file has 3000 bytes: the place named is
  // the end of what could be read, not the end of the file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FileExplanation result = ExplainFile(c.file, VqLevel::kStandard);
    ASSERT_EQ(result.outcome, FileExplanation::Outcome::kExplained);
    const explain::Explanation& explanation = result.explanation;
    EXPECT_EQ(explain::TrackEndingNote(explanation.ending, explanation.dumpTrack), c.note);
    const std::string text = explain::RenderText(explanation, false);
    // With a note, the warning has to start right after the first line break, which makes it the
    // second line of the text. With an empty note the word must not occur at all, since find then
    // has to give npos.
    EXPECT_EQ(text.find("Warning: "), c.note.empty() ? std::string::npos : text.find('\n') + 1);
  }
  // The cut example converts what it holds: the first 59 blocks of the whole example.
  const FileExplanation whole = ExplainFile(example, VqLevel::kStandard);
  const FileExplanation part = ExplainFile(cut, VqLevel::kStandard);
  EXPECT_EQ(part.explanation.blocks, 59u);
  EXPECT_TRUE(part.explanation.ending.fileEnds);
  // A shorter set-up file shows that the missing blocks were not filled in from elsewhere.
  EXPECT_LT(part.setup.size(), whole.setup.size());
}

TEST(ExplanationJson, AFileNameThatIsNotUtf8IsWrittenWithAReplacementCharacter) {
  explain::Explanation explanation = Explained(DumpFile({{0x000004, {0x64}}}));
  explanation.file = "bad\xFF.mid";
  // Declared outside because EXPECT_NO_THROW runs its statement in a block of its own, and the
  // text is needed after it.
  std::string json;
  EXPECT_NO_THROW(json = explain::RenderJson(explanation, false));
  // The byte FF occurs nowhere in UTF-8, and EF BF BD is the UTF-8 form of the replacement
  // character U+FFFD. The rest of the name has to come through unchanged.
  EXPECT_NE(json.find("\"file\": \"bad\xEF\xBF\xBD.mid\""), std::string::npos) << json;
}

TEST(ExplainFile, ExplainsADumpInTheTwentyFourthTrack) {
  // The same dump in the last of 24 tracks and in the second: the same settings, only the
  // track named otherwise.
  for (VqLevel level : kLevels) {
    const FileExplanation late = ExplainFile(song_testing::ManyTrackSong(24), level);
    // The second argument puts the dump at index 1, which is the second track.
    const FileExplanation early = ExplainFile(song_testing::ManyTrackSong(24, 1), level);
    ASSERT_EQ(late.outcome, FileExplanation::Outcome::kExplained);
    ASSERT_EQ(early.outcome, FileExplanation::Outcome::kExplained);
    // The explanation counts tracks from 0, so the 24th is 23 here and 24 in the text below.
    EXPECT_EQ(late.explanation.dumpTrack, 23);
    EXPECT_EQ(late.explanation.blocks, 204u);
    const std::string lateText = explain::RenderText(late.explanation, true);
    const std::string earlyText = explain::RenderText(early.explanation, true);
    ASSERT_NE(lateText.find("VQ bulk dump in track 24, 204 blocks;"), std::string::npos);
    // The first line names the track and so has to differ; both texts are compared from their
    // first line break on.
    EXPECT_EQ(lateText.substr(lateText.find('\n')), earlyText.substr(earlyText.find('\n')));
    // The converted set-up files have to be equal as well: the dump's track must leave no trace in
    // them.
    EXPECT_EQ(late.setup, early.setup);
  }
}

// A sound file without a dump and bytes that are not MIDI at all give the same outcome here. A
// caller that has to tell them apart needs a check of its own, as SetupOfFile makes by looking for
// the header chunk.
TEST(ExplainFile, AFileWithoutADumpHasNothingToExplain) {
  dumpgen::SmfSpec spec;
  spec.tracks = {dumpgen::Track{{{0, {0x90, 0x3C, 0x40}}, {480, {0x80, 0x3C, 0x00}}}}};
  EXPECT_EQ(ExplainFile(dumpgen::BuildSmf(spec), VqLevel::kStandard).outcome,
            FileExplanation::Outcome::kNoBulkData);
  const Bytes notMidi = {'R', 'I', 'F', 'F'};
  EXPECT_EQ(ExplainFile(notMidi, VqLevel::kStandard).outcome,
            FileExplanation::Outcome::kNoBulkData);
}

// ---- the names cover the description tables ----

TEST(ParameterNames, NameEveryParameterStartOfEveryDescriptionTableWithItsSize) {
  // These are start addresses of blocks in hex, used twice: as the text of the table's key and,
  // read with base 16, as the number FindParameterName looks up. A new description table is
  // covered only once its address is added here.
  const char* const keys[] = {"000000", "020100", "020110", "020120", "020130", "020140",
                              "020170", "024000", "030000", "030020", "080000", "080030",
                              "080900", "080930", "100000", "100030", "300000"};
  BlockTable blocks;
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    AddressKey address;
    // Writes one byte of value 6 and then the six hex digits; the size given keeps the text within
    // the key's buffer.
    std::snprintf(address.text, sizeof address.text, "%c%s", 6, key);
    BlockHandle loaded = TableStore::LoadTable(blocks, kClassDescription, address.c_str());
    DescriptionTable table;
    ASSERT_TRUE(table.Attach(blocks, loaded));
    const auto block = static_cast<std::uint32_t>(std::stoul(key, nullptr, 16));
    for (std::uint32_t entry = 0; entry < table.entryCount; ++entry) {
      const std::optional<tables::ParameterName> row = tables::FindParameterName(block, entry);
      // A size of 0 marks a byte that belongs to the parameter before it, such as the second byte
      // of a two-byte effect type. The check goes both ways: a parameter without a name fails, and
      // so does a name where no parameter starts.
      if (table.sizes[entry] == 0) {
        EXPECT_FALSE(row.has_value()) << "entry " << entry << " follows a parameter start";
      } else {
        // The row is dereferenced next, so a missing one has to end the test here.
        ASSERT_TRUE(row.has_value()) << "entry " << entry;
        EXPECT_EQ(row->size, table.sizes[entry]) << row->name;
      }
    }
    // Each table is given back before the next key is loaded into the same BlockTable.
    TableStore::ReleaseTable(blocks, loaded);
  }
}

}  // namespace

// What the level does with a setting, in the one set of words the desktop and the page show.
TEST(SentWords, OneWordingForEachOutcome) {
  struct Case {
    ParameterOutcome outcome;
    bool bankLsbCleared;
    bool alwaysSent;
    std::uint8_t lowestLevel;
    std::string_view words;
  };
  // The third row sets both flags and expects the bank text, so a cleared bank LSB goes before
  // "always sent". The two kNotAtLevel rows differ only in the lowest level, which alone chooses
  // between "Level 3 only" and "Level 2 and 3".
  const Case cases[] = {
      {ParameterOutcome::kSent, false, false, 1, "yes"},
      {ParameterOutcome::kSent, false, true, 1, "yes, always sent"},
      {ParameterOutcome::kSent, true, true, 1, "yes, with bank LSB 0"},
      {ParameterOutcome::kNotAtLevel, false, false, 3, "no, Level 3 only"},
      {ParameterOutcome::kNotAtLevel, false, false, 2, "no, Level 2 and 3"},
      {ParameterOutcome::kUnchanged, false, false, 1, "no, unchanged"},
      {ParameterOutcome::kNoDataByte, false, false, 1, "no, not a data byte"},
  };
  for (const Case& c : cases) {
    explain::Setting setting;
    setting.outcome = c.outcome;
    setting.bankLsbCleared = c.bankLsbCleared;
    setting.alwaysSent = c.alwaysSent;
    setting.lowestLevel = c.lowestLevel;
    EXPECT_EQ(explain::SentWords(setting), c.words);
    const auto all = explain::AllSentWords();
    // A text that SentWords gives but the list lacks would never reach the translations, so each
    // expected text is looked up there too.
    EXPECT_NE(std::find(all.begin(), all.end(), c.words), all.end()) << c.words;
  }
}
