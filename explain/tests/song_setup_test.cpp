// What a song without a dump sets up before its first note, where each setting came from, and
// the comparison of two files' set-ups; over generated dumps, a file, its set-up file and its
// song set up the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "explain/explain_file.h"
#include "explain/setup_diff.h"
#include "explain/value_format.h"
#include "song/song.h"
#include "state/memory_map.h"
#include "tools/dumpgen/bulk_block.h"
#include "tools/dumpgen/dump_settings.h"
#include "tools/dumpgen/generated_files.h"
#include "tools/dumpgen/smf_writer.h"

namespace {

using dumpgen::Bytes;
using explain::FileExplanation;

// F0, the length, the body and F7.
Bytes SysEx(const Bytes& body) {
  // The length counts the closing F7 but not the F0: the four body bytes of kGmSystemOn give F0 05
  // 7E 7F 09 01 F7. The caller passes the body without either framing byte.
  Bytes event = {0xF0};
  dumpgen::AppendVarLen(event, static_cast<std::uint32_t>(body.size() + 1));
  event.insert(event.end(), body.begin(), body.end());
  event.push_back(0xF7);
  return event;
}

// A VQ parameter change of device 0.
Bytes ParameterChange(std::uint32_t address, const Bytes& data) {
  // The address goes out as three bytes, high byte first, and each cast keeps only the low eight
  // bits: 0x02010C becomes 02 01 0C. With one data byte the body is seven bytes, and with F7 that
  // makes the "8 bytes" of the expected messages; two data bytes make 9.
  Bytes body = {0x43,
                0x10,
                0x4C,
                static_cast<std::uint8_t>(address >> 16),
                static_cast<std::uint8_t>(address >> 8),
                static_cast<std::uint8_t>(address)};
  body.insert(body.end(), data.begin(), data.end());
  return SysEx(body);
}

// Tests use the two resets and the two note events as whole events and put the delta time before
// them. The note is key 60 on channel 1; its note-on is what ends the set-up in most of the songs
// below.
const Bytes kVqSystemOn = ParameterChange(0x00007E, {0x00});
const Bytes kGmSystemOn = SysEx({0x7E, 0x7F, 0x09, 0x01});
const Bytes kNoteOn = {0x90, 0x3C, 0x40};
const Bytes kNoteOff = {0x80, 0x3C, 0x00};

// A track's place in the vector decides its number in the expected texts: the first is "track 1".
// The format stays at what SmfSpec starts with.
Bytes Song(std::vector<dumpgen::Track> tracks) {
  dumpgen::SmfSpec spec;
  spec.tracks = std::move(tracks);
  return dumpgen::BuildSmf(spec);
}

// One setting as the text lists it: its group, its name there, its value and where it came
// from ("track 2, tick 120, Control Change 7 = 90 ch 1 (Volume)").
struct Expected {
  std::string group;
  std::string name;
  std::string shown;
  // Stays empty when the setting's origin is not known, so a setting without an origin cannot
  // match an expectation that names one.
  std::string from;
};

// Reduces an explanation to the settings that differ, in the order the explanation holds them, so
// that a whole list can be compared at once. A setting that an event touched but left at its
// power-on value drops out here.
std::vector<Expected> Listed(const explain::Explanation& explanation) {
  std::vector<Expected> listed;
  for (const explain::Setting& s : explanation.settings) {
    if (!s.differs) continue;
    std::string from;
    if (s.origin.Known()) {
      // The origin counts tracks from 0 and the texts count them from 1; the tick is taken as it
      // is.
      from = "track " + std::to_string(s.origin.track + 1) + ", tick " +
             std::to_string(s.origin.tick) + ", " + s.origin.message;
    }
    listed.push_back({s.group, s.shortName, s.shown, from});
  }
  return listed;
}

// Comparing two vectors of Expected with EXPECT_EQ needs this operator, and it must stay in the
// namespace of Expected to be found by argument-dependent lookup from inside the library. A new
// field of Expected has to be added here too, or a mismatch in it would pass unnoticed.
bool operator==(const Expected& a, const Expected& b) {
  return a.group == b.group && a.name == b.name && a.shown == b.shown && a.from == b.from;
}

// GoogleTest prints the entries of a failed comparison through this operator; without it a failure
// would show raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Expected& e) {
  return out << e.group << " / " << e.name << " = " << e.shown << " (" << e.from << ")";
}

// One row of the table below. A row may leave out its last two lists, as their default
// initialisers make them empty; the fields are therefore ordered with the optional ones at the
// end.
struct SongCase {
  const char* name;
  std::vector<dumpgen::Track> tracks;
  std::vector<Expected> settings;  // empty: the song sets nothing up (exit 1)
  // A row with events here but no settings still counts as explained: the other maker's message is
  // such a case, with an empty settings list and one entry here.
  std::vector<std::string> unfollowed = {};
  // Expected whole like the list before it, so a row that leaves it out also states that no event
  // is reported as outside the model.
  std::vector<std::string> outside = {};
};

const char* const kPart1 = "Part 1 (receives channel 1)";

// Runs a table of small songs through ExplainFirstNote and compares the complete lists, so an
// extra setting, a missing one or a changed order fails as much as a wrong value.
TEST(SongSetup, TheStateBeforeTheFirstNoteIsListedWithWhereEachSettingCameFrom) {
  // The number before each event is a delta to the event before it in the same track, while the
  // expected texts give absolute ticks: deltas 0, 10, 0 and 5 put the events at ticks 0, 10, 10
  // and 15. Signed values are counted from 64: transpose 0x34 is 52 and shows as -12, pan 0x30 is
  // 48 and shows as L16, vibrato rate 0x50 is 80 and shows as +16.
  const SongCase cases[] = {
      {"parameter changes only",
       {{{{0, kVqSystemOn},
          {10, ParameterChange(0x000006, {0x34})},
          {0, ParameterChange(0x02010C, {50})},
          {5, ParameterChange(0x08000B, {90})},
          {470, kNoteOn},
          {480, kNoteOff}}}},
       {{"System", "Transpose", "-12",
         "track 1, tick 10, System Exclusive, 8 bytes (VQ Parameter Change 00 00 06 = 34)"},
        {"Reverb", "Return", "50",
         "track 1, tick 10, System Exclusive, 8 bytes (VQ Parameter Change 02 01 0C = 32)"},
        {kPart1, "Volume", "90",
         "track 1, tick 15, System Exclusive, 8 bytes (VQ Parameter Change 08 00 0B = 5A)"}}},
      {"bank, program, volume and pan by control change",
       {{{{0, kGmSystemOn},
          {120, {0xB0, 0x00, 0x00}},
          {0, {0xB0, 0x20, 0x00}},
          {0, {0xC0, 0x28}},
          {0, {0xB0, 0x07, 90}},
          {0, {0xB0, 0x0A, 0x30}},
          {0, {0xB0, 0x0B, 100}},
          {360, kNoteOn}}}},
       {{kPart1, "Voice", "bank 0/0, program 40 (Violin)",
         "track 1, tick 120, Program Change 40 ch 1"},
        {kPart1, "Volume", "90", "track 1, tick 120, Control Change 7 = 90 ch 1 (Volume)"},
        {kPart1, "Pan", "L16", "track 1, tick 120, Control Change 10 = 48 ch 1 (Pan)"},
        {"Channel 1", "Expression", "100",
         "track 1, tick 120, Control Change 11 = 100 ch 1 (Expression)"}}},
      {"RPN 0/0 and a part NRPN, in the track after the conductor",
       {{{{0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}}}},
        {{{0, {0xB0, 0x65, 0x00}},
          {0, {0xB0, 0x64, 0x00}},
          {0, {0xB0, 0x06, 0x0C}},
          {5, {0xB1, 0x63, 0x01}},
          {0, {0xB1, 0x62, 0x08}},
          {0, {0xB1, 0x06, 0x50}},
          {10, kNoteOn}}}},
       {{kPart1, "Bend Pitch Control", "+12",
         "track 2, tick 0, Control Change 6 = 12 ch 1 (Data Entry MSB)"},
        {"Part 2 (receives channel 2)", "Vibrato Rate", "+16",
         "track 2, tick 5, Control Change 6 = 80 ch 2 (Data Entry MSB)"}}},
      {"a VQ System On halfway resets what came before",
       {{{{0, ParameterChange(0x020100, {0x02, 0x00})},
          {0, {0xB0, 0x07, 0x40}},
          {240, kVqSystemOn},
          {0, {0xB0, 0x0A, 0x10}},
          {240, kNoteOn}}}},
       {{kPart1, "Pan", "L48", "track 1, tick 240, Control Change 10 = 16 ch 1 (Pan)"}}},
      {"another maker's message is listed apart",
       {{{{0, SysEx({0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41})}, {0, kNoteOn}}}},
       {},
       {"track 1, tick 0: another maker's System Exclusive (F0 41 10 42 12 40 00 ...)"}},
      {"the events outside the model are listed apart from those it cannot follow",
       {{{{0, ParameterChange(0x060000, {0x48, 0x69})},
          {0, {0xB0, 0x54, 0x3C}},
          {0, {0xB0, 0x4C, 0x40}},
          {0, {0xB0, 0x07, 0x20}},
          {10, kNoteOn}}}},
       {{kPart1, "Volume", "32", "track 1, tick 0, Control Change 7 = 32 ch 1 (Volume)"}},
       {"track 1, tick 0: control change 76, which some models take as the part's decay or the "
        "vibrato's rate, depth or delay and others ignore"},
       {"track 1, tick 0: a VQ parameter change to 06 00 00, an address no table holds",
        "track 1, tick 0: control change 84"}},
      {"a voice by parameter changes, one byte at a time, after a program change",
       {{{{0, {0xB1, 0x00, 0x00}},
          {0, {0xC1, 81}},
          {10, ParameterChange(0x080101, {0x00})},
          {2, ParameterChange(0x080102, {0x00})},
          {2, ParameterChange(0x080103, {80})},
          {10, kNoteOn}}}},
       {{"Part 2 (receives channel 2)", "Voice", "bank 0/0, program 80 (Lead 1 (square))",
         "track 1, tick 14, System Exclusive, 8 bytes (VQ Parameter Change 08 01 03 = 50)"}}},
      {"notes before any set-up", {{{{0, kNoteOn}, {480, kNoteOff}, {0, {0xB0, 0x07, 0x20}}}}}, {}},
      {"a set-up in the second track at the tick of the first note in the first plays after it",
       {{{{0, kNoteOn}}}, {{{0, {0xB0, 0x07, 0x20}}}}},
       {}},
      {"a file without notes is taken as it ends",
       {{{{0, {0xB0, 0x07, 0x20}}, {1920, {0xB0, 0x07, 0x21}}}}},
       {{kPart1, "Volume", "33", "track 1, tick 1920, Control Change 7 = 33 ch 1 (Volume)"}}},
  };
  for (const SongCase& c : cases) {
    // Adds the row's name to each failure below, since the assertions themselves are the same for
    // all rows.
    SCOPED_TRACE(c.name);
    const FileExplanation result = explain::ExplainFirstNote(Song(c.tracks), VqLevel::kLevel3);
    // Only a row that expects neither settings nor events that cannot be followed ends in
    // kNoBulkData, as when the first note comes before any set-up.
    if (c.settings.empty() && c.unfollowed.empty()) {
      EXPECT_EQ(result.outcome, FileExplanation::Outcome::kNoBulkData);
      // The bytes are a readable MIDI file with nothing to list, which must be told apart from a
      // file that is not MIDI at all.
      EXPECT_FALSE(result.notMidi);
      // Nothing was explained, so the lists of the explanation are not looked at.
      continue;
    }
    // Fatal on purpose: the comparisons below read the explanation. A failure here also ends the
    // test, so later rows do not run.
    ASSERT_EQ(result.outcome, FileExplanation::Outcome::kExplained);
    EXPECT_EQ(Listed(result.explanation), c.settings);
    // Rebuilt as "track, tick: what" with the track counted from 1, so that one string comparison
    // covers place, wording and order.
    std::vector<std::string> unfollowed;
    for (const explain::Unfollowed& event : result.explanation.unfollowed) {
      unfollowed.push_back("track " + std::to_string(event.track + 1) + ", tick " +
                           std::to_string(event.tick) + ": " + event.what);
    }
    EXPECT_EQ(unfollowed, c.unfollowed);
    // Kept as a list of its own and compared even when the row expects none, so an event that
    // moves from one list to the other fails both comparisons.
    std::vector<std::string> outside;
    for (const explain::Unfollowed& event : result.explanation.outside) {
      outside.push_back("track " + std::to_string(event.track + 1) + ", tick " +
                        std::to_string(event.tick) + ": " + event.what);
    }
    EXPECT_EQ(outside, c.outside);
  }
}

TEST(SongSetup, TextAndJsonTellTheFirstNoteTheOriginsAndWhatWasNotFollowed) {
  // One event for each part of the output: a reverb type that is listed, another maker's message
  // that is not followed, and a note at tick 20 that ends the set-up.
  const Bytes song = Song({{{{0, ParameterChange(0x020100, {0x01, 0x01})},
                             {0, SysEx({0x41, 0x10, 0x42, 0x12})},
                             {20, kNoteOn}}}});
  FileExplanation result = explain::ExplainFirstNote(song, VqLevel::kLevel3);
  ASSERT_EQ(result.outcome, FileExplanation::Outcome::kExplained);
  // ExplainFirstNote receives only bytes, so the caller fills in the file name that the heading of
  // the text begins with.
  result.explanation.file = "song.mid";
  const std::string text = explain::RenderText(result.explanation, false);
  // The type's own parameters are what it loads: no difference.
  EXPECT_EQ(text.substr(0, text.find("\n\nNot followed")),
            "song.mid: set-up before the first note (track 1, tick 20); 1 setting differs from "
            "power-on.\n"
            "\n"
            "Reverb\n"
            "  Type ......................... Hall 2       from track 1, tick 0, System "
            "Exclusive, 9 bytes (VQ Parameter Change 02 01 00 = 01 01); power-on Hall 1");
  // The blank line before the heading and the line end after the entry are part of the pattern, so
  // layout changes show here as well as changes of wording.
  EXPECT_NE(text.find("\nNot followed: 1 event that the model of the tone generator cannot "
                      "follow.\n  track 1, tick 0: another maker's System Exclusive (F0 41 10 42 "
                      "12)\n"),
            std::string::npos)
      << text;
  const std::string json = explain::RenderJson(result.explanation, false);
  // The track is written counted from 1 and the indentation is matched too, so a change to the
  // JSON writer's spacing fails these checks.
  EXPECT_NE(json.find("\"firstNote\": {\n    \"track\": 1,\n    \"tick\": 20\n  }"),
            std::string::npos)
      << json;
  EXPECT_NE(
      json.find(
          "\"from\": {\n        \"track\": 1,\n        \"tick\": 0,\n        "
          "\"message\": \"System Exclusive, 9 bytes (VQ Parameter Change 02 01 00 = 01 01)\"\n "
          "     }"),
      std::string::npos);
  EXPECT_NE(json.find("\"notFollowed\": [\n    {\n      \"track\": 1,"), std::string::npos);
  // An empty list is still written as a key with an empty array, so a reader of the JSON can rely
  // on the key being there.
  EXPECT_NE(json.find("\"outsideModel\": []"), std::string::npos) << json;

  // The events outside the model under a heading of their own, after those not followed.
  const Bytes outside = Song({{{{0, ParameterChange(0x060000, {0x48})},
                                {0, SysEx({0x43, 0x10, 0x49, 0x00, 0x00, 0x7E, 0x00})},
                                {0, SysEx({0x41, 0x10, 0x42, 0x12})},
                                {20, kNoteOn}}}});
  // Two of the four events belong outside the model, a parameter change to an unknown address and
  // a message for another model; the third is another maker's and stays under "Not followed".
  FileExplanation apart = explain::ExplainFirstNote(outside, VqLevel::kLevel3);
  ASSERT_EQ(apart.outcome, FileExplanation::Outcome::kExplained);
  const std::string listed = explain::RenderText(apart.explanation, false);
  EXPECT_NE(listed.find("\nNot followed: 1 event that the model of the tone generator cannot "
                        "follow.\n  track 1, tick 0: another maker's System Exclusive (F0 41 10 "
                        "42 12)\n\nOutside the model: 2 events that change nothing the model of "
                        "the tone generator holds.\n  track 1, tick 0: a VQ parameter change to "
                        "06 00 00, an address no table holds\n  track 1, tick 0: a message for "
                        "another model (F0 43 10 49 00 00 7E ...)\n"),
            std::string::npos)
      << listed;
  EXPECT_NE(explain::RenderJson(apart.explanation, false)
                .find("\"outsideModel\": [\n    {\n      \"track\": 1,\n      \"tick\": 0,\n "
                      "     \"what\": \"a VQ parameter change to 06 00 00, an address no table "
                      "holds\""),
            std::string::npos);
}

// The two settings sit in different tracks at tick 0, one in a dump and one as a plain control
// change, so the flag passed to ExplainSong decides whether the control change counts.
TEST(SongSetup, FirstNoteTakesTheDumpAndTheMessagesAroundItTogether) {
  dumpgen::Track conductor{{{0, {0xB0, 0x0B, 100}}}};
  dumpgen::Track dump{{{0, dumpgen::BulkBlock(0, 0x020100, Bytes{0x02, 0x00})}, {480, kNoteOn}}};
  const Bytes file = Song({conductor, dump});
  Preferences preferences;
  preferences.outputVQLevel = 2;
  const FileExplanation dumpOnly = explain::ExplainSong(file, preferences, false);
  ASSERT_EQ(dumpOnly.outcome, FileExplanation::Outcome::kExplained);
  // Without the flag the dump alone is the source, although the file also has a note and an
  // Expression message before it.
  EXPECT_EQ(dumpOnly.explanation.source, explain::Explanation::Source::kDump);
  const FileExplanation both = explain::ExplainSong(file, preferences, true);
  ASSERT_EQ(both.outcome, FileExplanation::Outcome::kExplained);
  const std::vector<Expected> listed = Listed(both.explanation);
  // Needed before front() and back(), which are undefined on an empty vector. At least two entries
  // also make sure that the two comparisons look at different ones; what lies between them is not
  // checked.
  ASSERT_GE(listed.size(), 2u);
  // The list goes by group and not by track: the reverb from track 2 comes first and the channel's
  // Expression from track 1 comes last. The 12 bytes are three of header, two of byte count, three
  // of address, two of data, the checksum and F7.
  EXPECT_EQ(
      listed.front(),
      (Expected{
          "Reverb", "Type", "Room 1",
          "track 2, tick 0, System Exclusive, 12 bytes (VQ Bulk Dump 02 01 00, 2 data bytes)"}));
  EXPECT_EQ(listed.back(),
            (Expected{"Channel 1", "Expression", "100",
                      "track 1, tick 0, Control Change 11 = 100 ch 1 (Expression)"}));
}

// A drum note's level by NRPN 26/note on `channel`.
std::vector<dumpgen::Event> DrumLevel(std::uint8_t channel, std::uint8_t note, std::uint8_t level) {
  // The channel counts from 0, so 9 gives status 0xB9, which the expected texts call channel 10.
  // It must be below 16, or it would change the upper half of the status byte.
  const auto status = static_cast<std::uint8_t>(0xB0 | channel);
  // The two NRPN bytes come before the data entry because they choose what the data entry sets.
  // All deltas are 0, so appended to a track the three events fall on the tick of its last event.
  return {{0, {status, 0x63, 0x1A}}, {0, {status, 0x62, note}}, {0, {status, 0x06, level}}};
}

// As for a dump, a song's setting is compared with what its kit or effect type loads: drum
// levels that a program change on a drum part loads are no change, and an effect parameter's
// value and power-on value are shown in the units of the type in force.
TEST(SongSetup, ADrumNoteIsComparedWithItsKitAndAnEffectParameterWithItsType) {
  // Holds only a tempo, a time signature and a text, none of which sets up the tone generator. It
  // moves the other tracks to numbers 2 to 4, so a mistake in the track numbers of the origins
  // would show.
  dumpgen::Track conductor{{{0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}},
                            {0, {0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08}},
                            {0, {0xFF, 0x01, 0x04, 'i', 'n', 't', 'r'}}}};
  // The effects and the tenth part's kit (Room, bank 127/0 program 8), with one drum level its
  // kit loads and one it does not.
  dumpgen::Track effects{{{0, kGmSystemOn},
                          {10, ParameterChange(0x020100, {0x01, 0x01})},  // Reverb: Hall 2
                          {0, ParameterChange(0x020140, {0x09, 0x00})},   // Variation: ER 1
                          {0, ParameterChange(0x020144, {0x00, 0x10})},   // its Room Size
                          {0, {0xB9, 0x00, 0x7F}},
                          {0, {0xB9, 0x20, 0x00}},
                          {0, {0xC9, 0x08}}}};
  // Appended after the track's program change, which loads the kit's own levels; the levels sent
  // here must follow it to be the ones in force at the first note. Level 123 is what the kit loads
  // for note 41, while 100 for note 36 differs from the kit's 127.
  for (const dumpgen::Event& event : DrumLevel(9, 41, 123)) effects.events.push_back(event);
  for (const dumpgen::Event& event : DrumLevel(9, 36, 100)) effects.events.push_back(event);
  // Part 2 plays drum set-up 2 with the Rock kit (bank 127/0 program 16), its level for note
  // 36 set to the kit's own; part 1 a violin.
  dumpgen::Track parts{{{20, ParameterChange(0x080107, {0x03})},
                        {0, {0xB1, 0x00, 0x7F}},
                        {0, {0xC1, 0x10}},
                        {0, {0xC0, 0x28}}}};
  for (const dumpgen::Event& event : DrumLevel(1, 36, 119)) parts.events.push_back(event);
  // The first note is at tick 480, well after the last set-up event at tick 20, so all three
  // set-up tracks count in full. The note itself is on channel 10.
  dumpgen::Track notes{{{480, {0x99, 0x24, 0x64}}, {240, {0x89, 0x24, 0x00}}}};

  FileExplanation result =
      explain::ExplainFirstNote(Song({conductor, effects, parts, notes}), VqLevel::kLevel3);
  ASSERT_EQ(result.outcome, FileExplanation::Outcome::kExplained);
  const std::string kPart2 = "Part 2 (receives channel 2), Drum Setup 2";
  const std::string kPart10 = "Part 10 (receives channel 10), Drum Setup 1";
  const std::string kDrum36 = "Drum Setup 1, note 36 (C1, Bass Drum 1)";
  // Parts are listed by number, not by the time or track of their events: part 1 from track 3
  // stands before part 10 from track 2. Neither the level 119 for note 36 in Drum Setup 2 nor the
  // level 123 for note 41 may appear, as both equal what their kit loads.
  EXPECT_EQ(
      Listed(result.explanation),
      (std::vector<Expected>{
          {"Reverb", "Type", "Hall 2",
           "track 2, tick 10, System Exclusive, 9 bytes (VQ Parameter Change 02 01 00 = 01 01)"},
          {"Variation", "Type", "Early Reflection 1",
           "track 2, tick 10, System Exclusive, 9 bytes (VQ Parameter Change 02 01 40 = 09 00)"},
          {"Variation", "Room Size", "2.6 m",
           "track 2, tick 10, System Exclusive, 9 bytes (VQ Parameter Change 02 01 44 = 00 10)"},
          {kPart1, "Voice", "bank 0/0, program 40 (Violin)",
           "track 3, tick 20, Program Change 40 ch 1"},
          {kPart2, "Voice", "bank 127/0, program 16 (Power Kit)",
           "track 3, tick 20, Program Change 16 ch 2"},
          {kPart2, "Part Mode", "Drum Setup 2",
           "track 3, tick 20, System Exclusive, 8 bytes (VQ Parameter Change 08 01 07 = 03)"},
          {kPart10, "Voice", "bank 127/0, program 8 (Room Kit)",
           "track 2, tick 10, Program Change 8 ch 10"},
          {kDrum36, "Level", "100",
           "track 2, tick 10, Control Change 6 = 100 ch 10 (Data Entry MSB)"}}));

  // The power-on values as the kit and the type in force have them; with --all the settings
  // that an event set to what its kit or type loads are listed unchanged.
  std::map<std::string, std::string> powerOn;
  // Walks all settings, not just those that differ, so that values equal to their power-on value
  // can be checked too.
  for (const explain::Setting& s : result.explanation.settings) {
    powerOn[s.group + " / " + s.shortName] = s.shown + ", power-on " + s.powerOnShown;
  }
  // No event sets the initial delay or the reverb time, so their two values agree; only the room
  // size was sent, as 00 10. A name that is not in the map yields an empty string and fails the
  // comparison.
  EXPECT_EQ(powerOn["Variation / Room Size"], "2.6 m, power-on 3.1 m");
  EXPECT_EQ(powerOn["Variation / Initial Delay"], "25.3 ms, power-on 25.3 ms");
  EXPECT_EQ(powerOn["Reverb / Reverb Time"], "2.8 s, power-on 2.8 s");
  EXPECT_EQ(powerOn[kDrum36 + " / Level"], "100, power-on 127");
  EXPECT_EQ(powerOn["Drum Setup 1, note 41 (F1, Low Floor Tom) / Level"], "123, power-on 123");
  EXPECT_EQ(powerOn["Drum Setup 2, note 36 (C1, Bass Drum 1) / Level"], "119, power-on 119");
  result.explanation.file = "song.mid";
  const std::string text = explain::RenderText(result.explanation, false);
  // The count in the heading must agree with the eight entries compared above.
  EXPECT_NE(text.find("8 settings differ from power-on.\n"), std::string::npos) << text;
  EXPECT_NE(
      text.find("\n  Room Size .................... 2.6 m        from track 2, tick 10, System "
                "Exclusive, 9 bytes (VQ Parameter Change 02 01 44 = 00 10); power-on "
                "3.1 m\n"),
      std::string::npos)
      << text;
  // With false as its second argument the text leaves out a setting that an event set to the value
  // its kit loads.
  EXPECT_EQ(text.find("note 41"), std::string::npos) << text;
}

// ---- diff ----

TEST(SetupDiff, NamesEachDifferenceWithBothValuesAndTheRulesOfTheSetUpFileApart) {
  // The three data bytes from 08 00 01 on are the voice's bank MSB, bank LSB and program: 00 0C 1E
  // is bank 0/12, program 30. The second song sends the same program with LSB 0, so the two voices
  // differ in the LSB alone.
  const Bytes a = Song({{{{0, ParameterChange(0x020100, {0x01, 0x01})},
                          {0, ParameterChange(0x080001, {0x00, 0x0C, 0x1E})},
                          {10, kNoteOn}}}});
  const Bytes b = Song({{{{0, ParameterChange(0x080001, {0x00, 0x00, 0x1E})},
                          {0, {0xB0, 0x0B, 0x50}},
                          {10, kNoteOn}}}});
  const explain::FileSetup first = explain::SetupOfFile(a, false);
  const explain::FileSetup second = explain::SetupOfFile(b, false);
  ASSERT_EQ(first.outcome, explain::FileSetup::Outcome::kRead);
  // The tick is that of the first note, not of the last set-up event, which is at tick 0.
  EXPECT_EQ(explain::SetupSourceText(first), "set-up before the first note (track 1, tick 10)");

  // At Level 3 the voice's bank LSB counts; at STANDARD it is the set-up file's rule.
  std::map<std::string, std::string> level3;
  for (const explain::SetupDifference& d :
       explain::CompareSetups(first.state, second.state, VqLevel::kLevel3)) {
    // The rule is added to the text only when there is one, so the plain "a -> b" strings expected
    // below also state that no rule applies at Level 3.
    level3[d.first.group + " / " + d.first.shortName] =
        d.first.shown + " -> " + d.second.shown + (d.rule.empty() ? "" : " (" + d.rule + ")");
  }
  EXPECT_EQ(level3["Reverb / Type"], "Hall 2 -> Hall 1");
  EXPECT_EQ(level3["Reverb / Reverb Time"], "2.8 s -> 2.1 s");  // each type's default
  // kPart1 is a plain character pointer and has to become a std::string before a literal can be
  // added to it.
  EXPECT_EQ(level3[std::string(kPart1) + " / Voice"],
            "bank 0/12, program 30 -> bank 0/0, program 30 (Distortion Guitar)");
  EXPECT_EQ(level3["Channel 1 / Expression"], "127 -> 80");
  const auto standard = explain::CompareSetups(first.state, second.state, VqLevel::kStandard);
  // Searches by short name, which is enough here because only part 1 has a voice that differs
  // between the two songs.
  const auto voice = std::find_if(standard.begin(), standard.end(),
                                  [](const auto& d) { return d.first.shortName == "Voice"; });
  // The iterator is dereferenced next, which would be undefined at the end of the list.
  ASSERT_NE(voice, standard.end());
  EXPECT_EQ(voice->rule, "a Level 3 voice, sent with bank LSB 0 below Level 3");

  const std::string text = explain::RenderDiffText("a.mid", first, "b.mid", second, standard);
  EXPECT_NE(text.find("a.mid: set-up before the first note (track 1, tick 10).\nb.mid: "),
            std::string::npos)
      << text;
  // The comparison at STANDARD is rendered, so the text holds both kinds: the reverb type as a
  // real difference, and the voice's LSB under the heading of the rules.
  EXPECT_NE(text.find("\nReverb\n  Type ......................... Hall 2 -> Hall 1\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\nBy the rules of the set-up file:\n"), std::string::npos);
  EXPECT_TRUE(explain::CompareSetups(first.state, first.state, VqLevel::kLevel3).empty());
  // Four bytes that do not begin as a MIDI file must give an outcome of their own and not an empty
  // set-up, which could pass for a file that sets nothing.
  EXPECT_EQ(explain::SetupOfFile(Bytes{'R', 'I', 'F', 'F'}, false).outcome,
            explain::FileSetup::Outcome::kNotMidi);
}

// ---- over generated dumps: a file, its set-up file and its song set up the same ----

dumpgen::DumpSettings GeneratedSettings(std::uint32_t seed) {
  // Seed 0 stands for the fixed example settings; the other seeds draw theirs at random.
  if (seed == 0) return dumpgen::ExampleSettings();
  // The C++ standard fixes the sequence of std::mt19937, and the remainder below avoids the
  // library's distributions, whose results may vary between implementations. A failing seed thus
  // draws the same values on any platform.
  std::mt19937 random(seed);
  // Yields 0 to n - 1. n must not be 0, and above 256 the cast to eight bits would cut the result.
  auto below = [&](unsigned n) { return static_cast<std::uint8_t>(random() % n); };
  static constexpr std::uint16_t kReverbs[] = {0x0100, 0x0201, 0x0300, 0x0400, 0x1000, 0x1300};
  static constexpr std::uint16_t kChoruses[] = {0x4100, 0x4202, 0x4300, 0x4400, 0x5700};
  static constexpr std::uint16_t kVariations[] = {0x0500, 0x0900, 0x1400, 0x4700, 0x4B00, 0x4001};
  dumpgen::DumpSettings settings;
  // The index is drawn below the size of its own table, so a type can be added to a table without
  // touching this line; it does change what the existing seeds draw.
  settings.reverbType = kReverbs[below(std::size(kReverbs))];
  settings.chorusType = kChoruses[below(std::size(kChoruses))];
  settings.variationType = kVariations[below(std::size(kVariations))];
  settings.variationConnection = below(2);
  settings.masterVolume = below(128);
  // A value is drawn only when its condition holds, so the number of draws varies by part, and
  // adding or removing one changes everything drawn after it for the same seed.
  for (auto& part : settings.parts) {
    if (below(3) == 0) part.volume = below(128);
    if (below(4) == 0) part.pan = below(128);
    if (below(4) == 0) part.variationSend = below(128);
    // Bank LSBs of 0 to 19 bring in voices whose LSB may be cleared at lower levels.
    // std::uint8_t{0} keeps both arms of the conditional at one byte; a plain 0 would make the
    // result an int, which braces refuse to narrow.
    if (below(5) == 0)
      part.voice = dumpgen::Voice{0, below(2) == 0 ? std::uint8_t{0} : below(20), below(128)};
  }
  // Added for each random seed, so a drum note with drawn values is part of each of these dumps.
  // Values inside braces are evaluated from left to right, which keeps the two draws in a fixed
  // order.
  settings.drumNotes.push_back({0, 38, below(128), below(128), {}, {}});
  return settings;
}

// A song of the generated dump: a conductor track, the dump and notes.
Bytes GeneratedSong(const dumpgen::DumpSettings& settings) {
  dumpgen::Track conductor{{{0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}}}};
  dumpgen::Track dump{dumpgen::DumpEvents(settings, 0, 4)};
  dumpgen::Track notes{{{1920, kNoteOn}, {480, kNoteOff}}};
  return Song({conductor, dump, notes});
}

// Counts the differences that no rule of the set-up file accounts for. Each is also reported by
// itself through ADD_FAILURE, which does not stop the loop, so one run names them all and the
// caller's check for 0 adds the total.
std::size_t RealDifferences(const Bytes& a, const Bytes& b, VqLevel level) {
  const explain::FileSetup first = explain::SetupOfFile(a, false);
  const explain::FileSetup second = explain::SetupOfFile(b, false);
  std::size_t real = 0;
  for (const explain::SetupDifference& d :
       explain::CompareSetups(first.state, second.state, level)) {
    if (!d.rule.empty()) continue;
    ADD_FAILURE() << d.first.name << ": " << d.first.shown << " -> " << d.second.shown;
    ++real;
  }
  return real;
}

TEST(GeneratedDumps, AFileItsSetUpFileAndItsSongSetUpTheSame) {
  for (std::uint32_t seed = 0; seed < 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Bytes file = GeneratedSong(GeneratedSettings(seed));
    for (VqLevel level : kLevels) {
      SCOPED_TRACE(LevelName(level));
      const FileExplanation dump = explain::ExplainFile(file, level);
      ASSERT_EQ(dump.outcome, FileExplanation::Outcome::kExplained);
      // The set-up file made for a level is compared under the rules of that same level; at
      // another level an intended change, such as a cleared bank LSB, could count as a real
      // difference.
      EXPECT_EQ(RealDifferences(file, dump.setup, level), 0u);
      // The song is built from the original file, the set-up made above and the track in which the
      // explanation found the dump.
      const song::SongResult made = song::MakeSong(file, dump.setup, dump.explanation.dumpTrack);
      ASSERT_TRUE(made.made) << made.refusal;
      EXPECT_EQ(RealDifferences(file, made.bytes, level), 0u);

      // explain --first-note of the set-up file, and explain of the song, list what explain
      // of the file sends, with the same values and power-on values (a drum note's its kit's, an
      // effect parameter's its type's), and nothing else; a Level 3 voice sent with bank LSB 0
      // is listed with that LSB.
      std::map<std::string, const explain::Setting*> sent;
      // Keyed by the three-byte address as hex text, which is the same in both explanations, while
      // the pointers lead into dump.explanation. That explanation must stay unchanged as long as
      // the map is used.
      for (const explain::Setting& s : dump.explanation.settings) {
        // A setting sent with its power-on value is left out, because the other side too collects
        // only settings that differ.
        if (s.Sent() && s.differs) sent[explain::HexText({s.address, 3})] = &s;
      }
      // The set-up file and the song go through the same checks, each explained by what it sets up
      // before its first note.
      for (const Bytes& set : {dump.setup, made.bytes}) {
        const FileExplanation setup = explain::ExplainFirstNote(set, level);
        ASSERT_EQ(setup.outcome, FileExplanation::Outcome::kExplained);
        std::map<std::string, const explain::Setting*> listed;
        for (const explain::Setting& s : setup.explanation.settings) {
          // Settings with a channel of 0 or more are left aside, so the comparison rests on the
          // settings that are identified by their address.
          if (s.differs && s.channel < 0) listed[explain::HexText({s.address, 3})] = &s;
        }
        for (const auto& [address, s] : sent) {
          const auto found = listed.find(address);
          // Names the missing setting and guards the use of the iterator on the next line.
          ASSERT_NE(found, listed.end()) << s->group << " / " << s->name;
          const explain::Setting& l = *found->second;
          EXPECT_EQ(l.group + " / " + l.shortName, s->group + " / " + s->shortName);
          EXPECT_EQ(l.powerOnShown, s->powerOnShown) << s->name;
          // The value bytes are compared instead of the shown text, because clearing the LSB
          // changes that text: bank 0/12, program 30 is expected back as the bytes 0, 0 and 30.
          if (s->bankLsbCleared) {
            EXPECT_EQ(l.value, (Bytes{s->value[0], 0, s->value[2]})) << s->name;
          } else {
            EXPECT_EQ(l.shown, s->shown) << s->name;
          }
        }
        // The loop above finds each sent setting in the list; this one looks the other way, so
        // that together they require the same set of addresses on both sides.
        for (const auto& [address, s] : listed) {
          EXPECT_EQ(sent.count(address), 1u) << s->group << " / " << s->name << " = " << s->shown;
        }
      }
    }
  }
}

}  // namespace
