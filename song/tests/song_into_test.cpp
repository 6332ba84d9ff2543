// A dump recorded apart, put into songs: where the set-up goes, what it holds against the
// song's own set-up, how the song moves, and what is refused.
#include "song/song_into.h"

#include <gtest/gtest.h>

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

struct At {
  std::uint32_t tick;
  Bytes bytes;
};

dumpgen::Track TrackOf(std::vector<At> events, std::uint32_t end = 0) {
  dumpgen::Track track;
  std::uint32_t now = 0;
  for (At& event : events) {
    track.events.push_back({event.tick - now, std::move(event.bytes)});
    now = event.tick;
  }
  track.endDelta = end > now ? end - now : 0;
  return track;
}

Bytes SongFile(std::vector<dumpgen::Track> tracks, std::uint16_t format = 1) {
  dumpgen::SmfSpec spec;
  spec.format = format;
  spec.tracks = std::move(tracks);
  return dumpgen::BuildSmf(spec);
}

Bytes Note(std::uint8_t key, std::uint8_t velocity = 0x40) { return {0x90, key, velocity}; }

// A dump recorded on its own: part 1's volume at 80, in a format 0 file.
const Bytes kDump = SongFile(
    {TrackOf({{0, dumpgen::TempoEvent(500000)}, {0, dumpgen::BulkBlock(0, 0x08000B, Hex("50"))}})},
    0);

song::IntoResult Into(const Bytes& song, const Bytes& dumpFile = kDump,
                      VqLevel level = VqLevel::kStandard) {
  const ConversionResult setup = SetupOf(dumpFile, level);
  const song::DumpForSongs dump = song::PrepareDump(dumpFile, setup.output, setup.dumpTrack, level);
  song::SongOptions options;
  options.level = level;
  return song::MakeSongInto(song, dump, options);
}

const std::string kGm = "F0 05 7E 7F 09 01 F7";
const std::string kVq = "F0 08 43 10 4C 00 00 7E 00 F7";
const std::string kEnd = "FF 2F 00";
const std::string kSetupName = "FF 03 06 53 65 74 2D 75 70";

struct IntoCase {
  const char* name;
  Bytes input;
  Listing expected;
  std::string line;  // what the report says, for OUT
};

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
    EXPECT_EQ(ListEvents(result.song.bytes), c.expected);
    EXPECT_EQ(song::IntoWrittenLine("OUT", result), c.line);
  }
}

TEST(SongIntoTest, WhatCannotBeMadeIsRefusedWithTheReason) {
  const Bytes block = dumpgen::BulkBlock(0, 0x08000B, Hex("50"));
  const Bytes foreign = Hex("F0 08 41 10 42 12 40 00 7F F7");
  struct Refused {
    const char* name;
    Bytes input;
    std::string refusal;
  };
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
    EXPECT_EQ(result.song.refusal.rfind(c.refusal, 0), 0u) << result.song.refusal;
    EXPECT_TRUE(result.song.bytes.empty());
  }
  EXPECT_EQ(song::IntoRefusal("d.mid", "s.mid", "why"),
            "cannot put the set-up of d.mid into s.mid: why; nothing was written");
}

TEST(SongIntoTest, ASetUpBrokenOnPurposeIsRefusedByTheCheck) {
  const Bytes input =
      SongFile({TrackOf({{0, dumpgen::ControlChange(0, 7, 90)}, {1920, Note(60)}})}, 0);
  const ConversionResult setup = SetupOf(kDump);
  const song::DumpForSongs dump =
      song::PrepareDump(kDump, setup.output, setup.dumpTrack, VqLevel::kStandard);
  song::SongOptions options;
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
  EXPECT_EQ(dump.blocks.size(), 2u);
  ASSERT_EQ(dump.unknown.size(), 1u);
  EXPECT_EQ(dump.unknown[0].first, 0x050000u);
  EXPECT_NE(song::DumpLeftOutNote(dump).find("1 block of the bulk dump is not in the set-up"),
            std::string::npos);
  EXPECT_TRUE(Into(SongFile({TrackOf({{0, Note(60)}})}, 0), dumpFile).song.made);
}

}  // namespace
