// A dump recorded apart, put into songs: where the set-up goes, what it holds against the
// song's own set-up, how the song moves, and what is refused.
#include "song/song_into.h"

#include <gtest/gtest.h>

#include "song/into_report.h"
#include "song/song_state.h"
#include "song/tests/song_test_support.h"
#include "state/play_order.h"
#include "state/tone_state.h"
#include "tools/dumpgen/bulk_block.h"
#include "tools/dumpgen/song_events.h"

namespace {

using song_testing::Bytes;
using song_testing::ListEvents;
using song_testing::Listing;
using song_testing::SetupOf;
using testing_support::Hex;
using testing_support::ToHex;

// One event of a test track at its absolute tick. Song files store delta times instead, and
// TrackOf does that conversion.
struct At {
  std::uint32_t tick;
  Bytes bytes;
};

// Turns absolute ticks into the delta times of a track: ticks 0, 1920 and 2400 become 0, 1920 and
// 480. The events must come in ascending tick order, since the subtraction is unsigned and an
// earlier tick would wrap to a huge delta. Events at the same tick keep their order in the list,
// with a delta of 0.
dumpgen::Track TrackOf(std::vector<At> events, std::uint32_t end = 0) {
  dumpgen::Track track;
  std::uint32_t now = 0;
  for (At& event : events) {
    track.events.push_back({event.tick - now, std::move(event.bytes)});
    now = event.tick;
  }
  // An `end` at or before the last event puts End of Track on that event's tick, so the default 0
  // means "right after the last event". With a name at tick 0 and an end of 960 the delta is 960.
  track.endDelta = end > now ? end - now : 0;
  return track;
}

// The division is left at the default of SmfSpec, and the expected ticks in the cases rest on it:
// a bar is 1920 ticks in 4/4 and 1440 in 3/4.
Bytes SongFile(std::vector<dumpgen::Track> tracks, std::uint16_t format = 1) {
  dumpgen::SmfSpec spec;
  spec.format = format;
  spec.tracks = std::move(tracks);
  return dumpgen::BuildSmf(spec);
}

// A note on channel 1. Velocity 0 makes it a note off under the same status byte, which is how the
// cases end their notes.
Bytes Note(std::uint8_t key, std::uint8_t velocity = 0x40) { return {0x90, key, velocity}; }

// A dump recorded on its own: part 1's volume at 80, in a format 0 file.
const Bytes kDump = SongFile(
    {TrackOf({{0, dumpgen::TempoEvent(500000)}, {0, dumpgen::BulkBlock(0, 0x08000B, Hex("50"))}})},
    0);

// Takes a dump the whole way into a song: convert it, prepare it, put it in. The same level has to
// reach all three steps, or the set-up would be made for one level and judged at another.
song::IntoResult Into(const Bytes& song, const Bytes& dumpFile = kDump,
                      VqLevel level = VqLevel::kStandard) {
  const ConversionResult setup = SetupOf(dumpFile, level);
  const song::DumpForSongs dump = song::PrepareDump(dumpFile, setup.output, setup.dumpTrack, level);
  song::SongOptions options;
  options.level = level;
  return song::MakeSongInto(song, dump, options);
}

// Events as ListEvents prints them after the tick. In a song file a length follows F0, so 05 here
// counts the bytes from 7E through F7, and 08 in the next constant counts from 43 through F7.
const std::string kGm = "F0 05 7E 7F 09 01 F7";
const std::string kVq = "F0 08 43 10 4C 00 00 7E 00 F7";
const std::string kEnd = "FF 2F 00";
const std::string kSetupName = "FF 03 06 53 65 74 2D 75 70";

// One song with its whole expected result: `expected` holds one list per track in file order, each
// entry as "tick: bytes".
struct IntoCase {
  const char* name;
  Bytes input;
  Listing expected;
  std::string line;  // what the report says, for OUT
};

// Each case takes kDump, so the volume to reach is 0x50 (80). Where the song sets 90 (0x5A) first,
// the set-up must play after that event at the same tick, which its place in the last track gives.
// In the 3/4 case the song moves twice by 1440: the program change goes from 0 to 1440, behind the
// System Ons, and the notes go on to 2880, leaving a bar for the set-up.
std::vector<IntoCase> IntoCases() {
  const Bytes name = dumpgen::TrackNameEvent("Song");
  return {
      {"a song with its own System On: no System On is added, the set-up holds the difference",
       SongFile({TrackOf({{0, dumpgen::GmSystemOn()},
                          {10, dumpgen::ControlChange(0, 10, 20)},
                          {10, dumpgen::ControlChange(0, 7, 90)},
                          {1920, Note(60)}})},
                0),
       {{"0: " + kGm, "10: B0 0A 14", "10: B0 07 5A", "10: B0 07 50", "1920: 90 3C 40",
         "1920: " + kEnd}},
       "Wrote OUT: the song (format 0, 1 track) with 1 set-up event just before its first note "
       "(tick 1920); its timing is unchanged."},
      {"a song without one: the System Ons at the very start, the song a bar later, the set-up "
       "in a track of its own after its events at T",
       SongFile({TrackOf({{0, name}}), TrackOf({{0, dumpgen::ControlChange(0, 7, 90)},
                                                {1920, Note(60)},
                                                {2400, Note(60, 0)}})}),
       {{"0: FF 03 04 53 6F 6E 67", "0: " + kEnd},
        {"1920: B0 07 5A", "3840: 90 3C 40", "4320: 90 3C 00", "4320: " + kEnd},
        {"0: " + kSetupName, "0: " + kGm, "480: " + kVq, "1920: B0 07 50", "1920: " + kEnd}},
       "Wrote OUT: the song (format 1, 3 tracks) with 1 set-up event in a track of its own "
       "(track 3), just before its first note (track 2, tick 1920); the song starts 1 bar later "
       "to make room for the set-up."},
      {"format 0 with a note at tick 0 and nothing before it: today's set-up, the song a bar "
       "later",
       SongFile({TrackOf({{0, Note(60)}, {480, Note(60, 0)}})}, 0),
       {{"0: " + kGm, "480: " + kVq, "484: B0 07 50", "1920: 90 3C 40", "2400: 90 3C 00",
         "2400: " + kEnd}},
       "Wrote OUT: the song (format 0, 1 track) with 3 set-up events just before its first note "
       "(tick 0); the song starts 1 bar later to make room for the set-up."},
      {"format 1, notes at tick 0 in two tracks: the System Ons first, then the song's program "
       "change, then the set-up, then both notes",
       SongFile({TrackOf({{0, dumpgen::TimeSignatureEvent(3, 2)}}),
                 TrackOf({{0, dumpgen::ProgramChange(1, 5)}, {0, Note(60)}}),
                 TrackOf({{0, {0x91, 64, 64}}})}),
       {{"0: FF 58 04 03 02 18 08", "0: " + kEnd},
        {"1440: C1 05", "2880: 90 3C 40", "2880: " + kEnd},
        {"2880: 91 40 40", "2880: " + kEnd},
        {"0: " + kSetupName, "0: " + kGm, "480: " + kVq, "1440: B0 07 50", "1440: " + kEnd}},
       "Wrote OUT: the song (format 1, 4 tracks) with 1 set-up event in a track of its own "
       "(track 4), just before its first note (track 2, tick 0); the song starts 2 bars later to "
       "make room for the set-up."},
      {"a note at tick 0 and a later track's name at tick 0 after it in play order: the name "
       "stays at tick 0, the track's events from its first that moves on move by both shifts",
       SongFile({TrackOf({{0, dumpgen::ControlChange(0, 7, 90)}, {0, Note(60)}}),
                 TrackOf({{0, dumpgen::TrackNameEvent("Bass")},
                          {0, dumpgen::ProgramChange(1, 5)},
                          {480, {0x91, 64, 64}}})}),
       {{"1920: B0 07 5A", "3840: 90 3C 40", "3840: " + kEnd},
        {"0: FF 03 04 42 61 73 73", "3840: C1 05", "4320: 91 40 40", "4320: " + kEnd},
        {"0: " + kSetupName, "0: " + kGm, "480: " + kVq, "1920: B0 07 50", "1920: " + kEnd}},
       "Wrote OUT: the song (format 1, 3 tracks) with 1 set-up event in a track of its own "
       "(track 3), just before its first note (track 1, tick 0); the song starts 2 bars later to "
       "make room for the set-up."},
      {"a song without notes: the set-up after its last event",
       SongFile({TrackOf({{0, name}}, 960)}),
       {{"0: FF 03 04 53 6F 6E 67", "960: " + kEnd},
        {"0: " + kSetupName, "0: " + kGm, "480: " + kVq, "484: B0 07 50", "484: " + kEnd}},
       "Wrote OUT: the song (format 1, 2 tracks) with 3 set-up events in a track of its own "
       "(track 2), after its last event, as it holds no note; its timing is unchanged."},
  };
}

TEST(SongIntoTest, TheSetUpGoesJustBeforeTheFirstNoteAgainstTheSongsState) {
  for (const IntoCase& c : IntoCases()) {
    SCOPED_TRACE(c.name);
    const song::IntoResult result = Into(c.input);
    ASSERT_TRUE(result.song.made) << result.song.refusal;
    // Compares whole tracks, so an event that is added, lost or moved by one tick fails the case,
    // even where the resulting state would be the same.
    EXPECT_EQ(ListEvents(result.song.bytes), c.expected);
    EXPECT_EQ(song::IntoWrittenLine("OUT", result).Text(), c.line);
  }
}

// The model just before the file's first note on.
state::ToneState BeforeFirstNote(const Bytes& file) {
  // No track has this number, so it stands for "no note on found", and PlayToEvent then plays the
  // file to its end.
  song::EventIndex first{UINT32_MAX, 0};
  state::PlayOrder play(file);
  for (state::PlayedEvent event; play.Next(event);) {
    // The size is tested before the bytes are read. The mask drops the channel, so 0x99 counts as
    // well as 0x90, while velocity 0 is a note off and is passed over.
    if (event.bytes.size() == 3 && (event.bytes[0] & 0xF0) == 0x90 && event.bytes[2] != 0) {
      first = {event.track, event.index};
      break;
    }
  }
  // The loop above finds just the position of the note; the state comes from playing the file
  // again from its start up to there.
  return song::PlayToEvent(file, first).state;
}

// A drum set-up holds the kit chosen last. Made against a song's state, the set-up gives the
// drum set-up a kit again where another part enters its Part Mode or changes its voice: the part
// that plays it in the dump (the tenth, the standard kit) chooses last, and a note is sent where
// the kit's row or the song's value differs from the dump's. Put into the song and as the song's
// own dump (--song) alike.
TEST(SongIntoTest, ADrumSetUpGivenAKitOnTheWayEndsWithTheDumpsKitAndNotes) {
  // The middle byte of the address is the part counted from 0: 02 is part 3, and 09 below is part
  // 10. Value 02 at 07 is the Part Mode that plays Drum Setup 1.
  const Bytes kitOfPart3 = dumpgen::BulkBlock(0, 0x080207, Hex("02"));
  // The first block fills three addresses in a row with 7F 00 00, the voice that DrumSetupKit must
  // report at the end as 0x7F0000.
  const Bytes tenthPart[] = {dumpgen::BulkBlock(0, 0x080901, Hex("7F 00 00")),
                             dumpgen::BulkBlock(0, 0x080907, Hex("02"))};
  // 1C in the address is note 28 and 02 its level, here set to 90 (0x5A), twice the 45 (0x2D) of
  // the standard kit.
  const Bytes note28Level = dumpgen::ParameterChange(0, 0x301C02, Hex("5A"));
  struct DrumCase {
    const char* name;
    std::vector<Bytes> songSetup;
    std::vector<Bytes> dump;
    std::uint8_t level;  // of note 28 (0x1C) in Drum Setup 1 when the first note plays
  };
  // Each case fails in its own way if kits and notes are sent in the wrong order. In the first,
  // part 3 choosing last would leave level 100. In the second, song and dump both say 90, so a
  // plain comparison would send nothing, yet the kit loaded on the way puts 45 back and 90 must be
  // sent again. In the third no kit is loaded, so the song's 90 would stay unless 45 is sent.
  const DrumCase cases[] = {
      {"part 3 enters the set-up with another kit (its level 100), part 10 keeps the standard "
       "kit (45)",
       {dumpgen::ControlChange(0, 7, 90)},
       {dumpgen::BulkBlock(0, 0x080201, Hex("7F 00 19")), kitOfPart3, tenthPart[0], tenthPart[1]},
       0x2D},
      {"the song's level of note 28 is the dump's; the kit reloads its row on the way",
       {dumpgen::ControlChange(0, 7, 90), note28Level},
       {dumpgen::BulkBlock(0, 0x080201, Hex("7F 00 00")), kitOfPart3, tenthPart[0], tenthPart[1],
        dumpgen::BulkBlock(0, 0x301C02, Hex("5A"))},
       0x5A},
      {"part 3 already holds the standard kit: nothing reloads, the kit's level goes out",
       {dumpgen::ControlChange(2, 0, 0x7F), dumpgen::ProgramChange(2, 0), note28Level},
       {kitOfPart3, tenthPart[0], tenthPart[1], dumpgen::BulkBlock(0, 0x301C02, Hex("2D"))},
       0x2D},
  };
  for (const DrumCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<At> song;
    std::vector<At> dump;
    std::vector<At> withDump;
    for (const Bytes& event : c.songSetup) {
      song.push_back({0, event});
      withDump.push_back({0, event});
    }
    for (const Bytes& block : c.dump) {
      dump.push_back({0, block});
      // Ten ticks after the song's own events, so that they are already in effect when the dump
      // arrives, as they are for a dump recorded apart.
      withDump.push_back({10, block});
    }
    // A note on channel 10 marks where the state is read. Its key is 36, not the note 28 whose
    // level is tested.
    song.push_back({1920, Bytes{0x99, 36, 100}});
    withDump.push_back({1920, Bytes{0x99, 36, 100}});

    const song::IntoResult into = Into(SongFile({TrackOf(song)}, 0), SongFile({TrackOf(dump)}, 0));
    const song::SongResult own = song_testing::SongOf(SongFile({TrackOf(withDump)}, 0));
    for (const song::SongResult* made : {&into.song, &own}) {
      EXPECT_TRUE(made->made) << made->refusal;
      // Goes on to the other result, so a refusal in one way of writing does not hide what the
      // other one does.
      if (!made->made) continue;
      const state::ToneState held = BeforeFirstNote(made->bytes);
      EXPECT_EQ(held.DrumSetupKit(0), 0x7F0000u);
      EXPECT_EQ(held.Parameter(0x301C02)[0], c.level);
    }
  }
}

TEST(SongIntoTest, WhatCannotBeMadeIsRefusedWithTheReason) {
  const Bytes block = dumpgen::BulkBlock(0, 0x08000B, Hex("50"));
  // Well formed, with a length of 08 that fits, but its maker's ID is 41 where kVq has 43.
  const Bytes foreign = Hex("F0 08 41 10 42 12 40 00 7F F7");
  struct Refused {
    const char* name;
    Bytes input;
    std::string refusal;
  };
  // Each refusal is given by its beginning. The damaged song is a bare header: it names one track
  // and the file ends there.
  const Refused cases[] = {
      {"a song with a dump of its own",
       SongFile(
           {TrackOf({{0, dumpgen::TrackNameEvent("x")}}), TrackOf({{0, block}, {960, Note(60)}})}),
       "it holds a bulk dump of its own, in track 2: write it as the song with its own set-up "
       "(--song) instead"},
      {"an event before the first note that the model cannot follow, as --song says it",
       SongFile({TrackOf({{10, foreign}, {960, Note(60)}})}, 0),
       "track 1 at tick 10 holds another maker's System Exclusive"},
      {"a damaged song", Hex("4D 54 68 64 00 00 00 06 00 00 00 01 01 E0"), "its header names 1"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    const song::IntoResult result = Into(c.input);
    EXPECT_FALSE(result.song.made);
    // rfind from position 0 can match nowhere but at the start, so the text after the expected
    // words is left open.
    EXPECT_EQ(result.song.refusal.rfind(c.refusal, 0), 0u) << result.song.refusal;
    EXPECT_TRUE(result.song.bytes.empty());
  }
  EXPECT_EQ(song::IntoRefusal("d.mid", "s.mid", "why").Text(),
            "cannot put the set-up of d.mid into s.mid: why; nothing was written");
}

// The same songs as --song takes them, their dump recorded apart.
TEST(SongIntoTest, PartsSharingAChannelInTheSongsStateAreSetUpApart) {
  for (const song_testing::SharedChannelCase& c : song_testing::SharedChannelCases()) {
    SCOPED_TRACE(c.name);
    dumpgen::Track track = song_testing::SetUpTrack(c);
    // The number is a delta time here, not a tick as in TrackOf: the note comes 1920 ticks after
    // the last event of the set-up track.
    track.events.push_back({1920, Note(60)});
    const Bytes input = SongFile({TrackOf({{0, dumpgen::TrackNameEvent("Song")}}), track});
    dumpgen::Track dump = TrackOf({{0, dumpgen::TempoEvent(500000)}});
    for (dumpgen::Event& block : dumpgen::PartialDumpEvents(c.settings, {false, c.dumpParts})) {
      // These events carry delta times of their own and so are appended directly, after the tempo
      // event at tick 0.
      dump.events.push_back(std::move(block));
    }
    const Bytes dumpFile = SongFile({dump}, 0);
    for (VqLevel level : kLevels) {
      SCOPED_TRACE(LevelName(level));
      const song::IntoResult result = Into(input, dumpFile, level);
      ASSERT_TRUE(result.song.made) << result.song.refusal;
      EXPECT_FALSE(result.song.fromPowerOn);
      song_testing::ExpectParts(song::PlayToFirstNoteAfter(result.song.bytes, {0, 0}).state, c);
    }
  }
}

// The song sets volume 90 and the dump wants 80. Without its last event the set-up leaves 90
// standing, and the check must name that parameter and refuse the song.
TEST(SongIntoTest, ASetUpBrokenOnPurposeIsRefusedByTheCheck) {
  const Bytes input =
      SongFile({TrackOf({{0, dumpgen::ControlChange(0, 7, 90)}, {1920, Note(60)}})}, 0);
  const ConversionResult setup = SetupOf(kDump);
  const song::DumpForSongs dump =
      song::PrepareDump(kDump, setup.output, setup.dumpTrack, VqLevel::kStandard);
  song::SongOptions options;
  // Stands between making the set-up and checking it; the list must not be empty for pop_back.
  options.alterSetup = [](std::vector<Bytes>& events) { events.pop_back(); };
  const song::IntoResult result = song::MakeSongInto(input, dump, options);
  EXPECT_FALSE(result.song.made);
  EXPECT_EQ(result.song.refusal, "the song's set-up does not reproduce its dump: Part 1 Volume");
}

TEST(SongIntoTest, ABlockTheSetUpDoesNotCarryIsSaidOnceForTheDump) {
  const Bytes dumpFile = SongFile({TrackOf({{0, dumpgen::BulkBlock(0, 0x08000B, Hex("50"))},
                                            {4, dumpgen::BulkBlock(0, 0x050000, Hex("01 02"))}})},
                                  0);
  const ConversionResult setup = SetupOf(dumpFile);
  const song::DumpForSongs dump =
      song::PrepareDump(dumpFile, setup.output, setup.dumpTrack, VqLevel::kStandard);
  // Both blocks are kept in `blocks`, also the one the set-up cannot carry; `unknown` then names
  // that one by its address.
  EXPECT_EQ(dump.blocks.size(), 2u);
  ASSERT_EQ(dump.unknown.size(), 1u);
  EXPECT_EQ(dump.unknown[0].first, 0x050000u);
  EXPECT_NE(
      song::DumpLeftOutNote(dump).Text().find("1 block of the bulk dump is not in the set-up"),
      std::string::npos);
  // A block left out is worth a note but is no reason to refuse the song.
  EXPECT_TRUE(Into(SongFile({TrackOf({{0, Note(60)}})}, 0), dumpFile).song.made);
}

}  // namespace
