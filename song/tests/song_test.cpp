// The song with its set-up: small songs and the exact events of the written song.
#include "song/song.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "song/song_plan.h"
#include "song/song_writer.h"
#include "song/tests/song_test_support.h"
#include "state/play_order.h"
#include "state/tone_state.h"
#include "tools/dumpgen/bulk_block.h"
#include "tools/dumpgen/dump_settings.h"
#include "tools/dumpgen/generated_files.h"
#include "tools/dumpgen/song_events.h"

namespace {

using song_testing::Bytes;
using song_testing::ListEvents;
using song_testing::Listing;
using song_testing::SetupOf;
using song_testing::SongOf;
using testing_support::Hex;
using testing_support::ToHex;

// A short block: recognised as the dump, it changes nothing, so the set-up is the GM System
// On and, half a second later, the VQ System On.
const Bytes kBlock = Hex("F0 03 43 00 4C");
// Written as ListEvents prints an event: F0, then the length a MIDI file stores after it (5 here),
// then the rest of the message. Cases that need the message in their input pass the same text
// through Hex.
const std::string kGm = "F0 05 7E 7F 09 01 F7";
const std::string kVq = "F0 08 43 10 4C 00 00 7E 00 F7";
const std::string kEnd = "FF 2F 00";

// One event at its absolute tick, which spares the cases from adding up delta times. The bytes
// start at the status byte; TrackOf works out the delta time.
struct At {
  std::uint32_t tick;
  Bytes bytes;
};

// A track from events at absolute ticks, closed at `end` (or right after its last event).
dumpgen::Track TrackOf(std::vector<At> events, std::uint32_t end = 0) {
  dumpgen::Track track;
  std::uint32_t now = 0;
  for (At& event : events) {
    // The subtraction is unsigned, so the events must come in ascending order of tick; an earlier
    // tick after a later one would wrap to a huge delta time. Equal ticks give 0 and keep the
    // order of the list.
    track.events.push_back({event.tick - now, std::move(event.bytes)});
    now = event.tick;
  }
  // An `end` at or before the last event puts the End of Track on that event's tick. With a block
  // at 0 and an `end` of 1920 the delta time is 1920.
  track.endDelta = end > now ? end - now : 0;
  return track;
}

// The defaults suit most cases: format 1 and 480 ticks per quarter note, the set-up file's own
// division, so that its ticks carry over unchanged at the default tempo. Cases with a single track
// pass format 0.
Bytes SongFile(std::vector<dumpgen::Track> tracks, std::uint16_t format = 1,
               std::uint16_t division = 480) {
  dumpgen::SmfSpec spec;
  spec.format = format;
  spec.division = division;
  spec.tracks = std::move(tracks);
  return dumpgen::BuildSmf(spec);
}

// A note on the first channel. The cases write a note's end as a velocity of 0, which MIDI takes
// as a note off.
Bytes Note(std::uint8_t key, std::uint8_t velocity = 0x40) { return {0x90, key, velocity}; }
// The second argument is the denominator's power of two: (4, 2) is 4/4 and (6, 3) is 6/8.
const Bytes kFourFour = dumpgen::TimeSignatureEvent(4, 2);
const Bytes kName = dumpgen::TrackNameEvent("Song");

// `expected` has one list per track in file order, each line an absolute tick, a colon and the
// event's bytes in hex. `bars` is how many whole bars the events after the set-up move, 0 when
// there was room for it.
struct SongCase {
  const char* name;
  Bytes input;
  Listing expected;
  std::uint64_t bars;
};

std::vector<SongCase> SongCases() {
  return {
      {"format 0, the dump at 0 and room before the first note: nothing moves",
       SongFile({TrackOf({{0, kBlock}, {960, Note(60)}})}, 0),
       {{"0: " + kGm, "480: " + kVq, "960: 90 3C 40", "960: " + kEnd}},
       0},
      {"format 1 without room: the notes move by one bar of 4/4; metas at T stay",
       SongFile({TrackOf({{0, kName}, {0, kFourFour}, {0, dumpgen::TempoEvent(500000)}}),
                 TrackOf({{0, kBlock}}),
                 TrackOf({{0, kName}, {240, Note(60)}, {480, Note(60, 0)}})}),
       {{"0: FF 03 04 53 6F 6E 67", "0: FF 58 04 04 02 18 08", "0: FF 51 03 07 A1 20",
         "0: " + kEnd},
        {"0: " + kGm, "480: " + kVq, "1920: " + kEnd},
        {"0: FF 03 04 53 6F 6E 67", "2160: 90 3C 40", "2400: 90 3C 00", "2400: " + kEnd}},
       1},
      {"a note at T moves; a bar of 3/4 is 1440 ticks",
       SongFile({TrackOf({{0, dumpgen::TimeSignatureEvent(3, 2)}}), TrackOf({{0, kBlock}}),
                 TrackOf({{100, Note(60)}})}),
       {{"0: FF 58 04 03 02 18 08", "0: " + kEnd},
        {"0: " + kGm, "480: " + kVq, "1440: " + kEnd},
        {"1540: 90 3C 40", "1540: " + kEnd}},
       1},
      {"a bar of 6/8 is 1440 ticks",
       SongFile({TrackOf({{0, dumpgen::TimeSignatureEvent(6, 3)}, {0, kBlock}, {0, Note(60)}})}, 0),
       {{"0: FF 58 04 06 03 18 08", "0: " + kGm, "480: " + kVq, "1440: 90 3C 40", "1440: " + kEnd}},
       1},
      {"at 240 beats a minute the set-up takes 960 ticks: two bars of 1/4",
       SongFile(
           {TrackOf({{0, dumpgen::TimeSignatureEvent(1, 2)}, {0, dumpgen::TempoEvent(250000)}}),
            TrackOf({{0, kBlock}, {0, Note(60)}})}),
       {{"0: FF 58 04 01 02 18 08", "0: FF 51 03 03 D0 90", "0: " + kEnd},
        {"0: " + kGm, "960: " + kVq, "960: 90 3C 40", "960: " + kEnd}},
       2},
      {"at 60 beats a minute half a second is 240 ticks: room before a note at 300",
       SongFile({TrackOf({{0, dumpgen::TempoEvent(1000000)}, {0, kBlock}, {300, Note(60)}})}, 0),
       {{"0: FF 51 03 0F 42 40", "0: " + kGm, "240: " + kVq, "300: 90 3C 40", "300: " + kEnd}},
       0},
      {"the dump in the middle of the song: what comes before it stays",
       SongFile({TrackOf({{0, Note(60)}, {480, Note(60, 0)}, {1920, kBlock}, {2160, Note(62)}}),
                 TrackOf({{1000, Note(64)}, {2020, Note(64, 0)}})}),
       {{"0: 90 3C 40", "480: 90 3C 00", "1920: " + kGm, "2400: " + kVq, "4080: 90 3E 40",
         "4080: " + kEnd},
        {"1000: 90 40 40", "3940: 90 40 00", "3940: " + kEnd}},
       1},
      {"an SMPTE division of 25 frames of 40 ticks: 1000 ticks a second",
       SongFile({TrackOf({{0, kBlock}, {400, Note(60)}})}, 0, 0xE728),
       {{"0: " + kGm, "500: " + kVq, "2400: 90 3C 40", "2400: " + kEnd}},
       1},
      {"a division of 96",
       SongFile({TrackOf({{0, kBlock}, {50, Note(60)}})}, 0, 96),
       {{"0: " + kGm, "96: " + kVq, "434: 90 3C 40", "434: " + kEnd}},
       1},
      {"a division of 960",
       SongFile({TrackOf({{0, kBlock}, {1000, Note(60)}})}, 0, 960),
       {{"0: " + kGm, "960: " + kVq, "1000: 90 3C 40", "1000: " + kEnd}},
       0},
      {"a later track with a dump keeps it, and it follows the set-up",
       SongFile({TrackOf({{0, kBlock}}, 1920), TrackOf({{0, kBlock}, {1920, Note(60)}})}),
       {{"0: " + kGm, "480: " + kVq, "3840: " + kEnd},
        {"1920: F0 03 43 00 4C", "3840: 90 3C 40", "3840: " + kEnd}},
       1},
      {"the dump track's own events between blocks follow the set-up",
       SongFile({TrackOf({{0, kBlock}, {4, dumpgen::TextMetaEvent(0x06, "x")}, {8, kBlock}})}, 0),
       {{"0: " + kGm, "480: " + kVq, "1924: FF 06 01 78", "1928: " + kEnd}},
       1},
      {"the set-up waits for the dump track's events before the dump, but for a note at T",
       SongFile({TrackOf({{0, kName}, {0, Note(60)}, {0, kBlock}, {1920, Note(60, 0)}})}, 0),
       {{"0: FF 03 04 53 6F 6E 67", "0: " + kGm, "480: " + kVq, "1920: 90 3C 40", "3840: 90 3C 00",
         "3840: " + kEnd}},
       1},
      {"a System On in an earlier track at T plays before the dump and stays before the set-up",
       SongFile({TrackOf({{0, Hex(kGm)}}), TrackOf({{0, kBlock}}), TrackOf({{100, Note(60)}})}),
       {{"0: " + kGm, "0: " + kEnd},
        {"0: " + kGm, "480: " + kVq, "1920: " + kEnd},
        {"2020: 90 3C 40", "2020: " + kEnd}},
       1},
      {"in a later track at T a System On stays before the set-up and a note follows it",
       SongFile({TrackOf({{0, kBlock}}), TrackOf({{0, Hex(kVq)}, {0, Note(60)}})}),
       {{"0: " + kGm, "480: " + kVq, "1920: " + kEnd},
        {"0: " + kVq, "1920: 90 3C 40", "1920: " + kEnd}},
       1},
      {"the fastest tempo between T and the end of the set-up counts",
       SongFile({TrackOf({{0, kBlock}, {100, dumpgen::TempoEvent(250000)}, {1900, Note(60)}})}, 0),
       {{"0: " + kGm, "960: " + kVq, "2020: FF 51 03 03 D0 90", "3820: 90 3C 40", "3820: " + kEnd}},
       1},
  };
}

// Runs each case at the default options through the conversion and the writing, then compares the
// whole listing, so that an event lost, added or out of order fails as surely as a wrong tick.
TEST(SongTest, TheSetUpTakesThePlaceOfTheDumpAndTheSongKeepsItsTiming) {
  for (const SongCase& c : SongCases()) {
    SCOPED_TRACE(c.name);
    const song::SongResult result = SongOf(c.input);
    // Stops here on a refusal, since the checks below read the written bytes, which a refused song
    // leaves empty.
    ASSERT_TRUE(result.made) << result.refusal;
    EXPECT_EQ(ListEvents(result.bytes), c.expected);
    EXPECT_EQ(result.bars, c.bars);
    // kBlock changes no parameter, so the two System Ons are the whole set-up.
    EXPECT_EQ(result.setupEvents, 2u);
    // The header keeps the song's format, track count and division.
    EXPECT_EQ(Bytes(result.bytes.begin(), result.bytes.begin() + 14),
              Bytes(c.input.begin(), c.input.begin() + 14));
  }
}

TEST(SongTest, RunningStatusStaysOnlyWhereEveryReaderReadsItAlike) {
  // A note before the dump, the dump, then a note with its status and one in running status.
  const Bytes input = Hex(R"(
    4D 54 68 64 00 00 00 06 00 00 00 01 01 E0
    4D 54 72 6B 00 00 00 16
    00 90 3C 40          # note on
    00 F0 03 43 00 4C    # the dump
    87 40 90 3E 40       # 960: note on with its status
    00 3F 40             # running status after a channel message
    00 FF 2F 00)");
  const song::SongResult result = SongOf(input);
  ASSERT_TRUE(result.made) << result.refusal;
  // The note at the dump's tick follows the set-up, with its status after the System On; the
  // song moves by a bar to make room.
  const Bytes expected = Hex(R"(
    4D 54 68 64 00 00 00 06 00 00 00 01 01 E0
    4D 54 72 6B 00 00 00 25
    00 F0 05 7E 7F 09 01 F7
    83 60 F0 08 43 10 4C 00 00 7E 00 F7
    8B 20 90 3C 40
    87 40 90 3E 40
    00 3F 40
    00 FF 2F 00)");
  EXPECT_EQ(ToHex(result.bytes), ToHex(expected));
}

TEST(SongTest, TheSetUpEventsAreThoseOfTheSetUpFileAtTheChosenLevel) {
  // A system block with changed values: the set-up holds their parameter changes too.
  const Bytes block = dumpgen::BulkBlock(0, 0x000000, Hex("04 00 00 00 40 00 40 00 00 40"));
  const Bytes input = SongFile({TrackOf({{0, block}, {1920, Note(60)}})}, 0);
  for (VqLevel level : kLevels) {
    SCOPED_TRACE(LevelName(level));
    const ConversionResult setup = SetupOf(input, level);
    ASSERT_EQ(setup.outcome, ConversionResult::Outcome::Converted);
    song::SongOptions options;
    options.level = level;
    const song::SongResult result = song::MakeSong(input, setup.output, setup.dumpTrack, options);
    ASSERT_TRUE(result.made) << result.refusal;
    const song::SetupEvents expected = song::SetupEventsOf(setup.output);
    EXPECT_GT(expected.events.size(), 2u);
    const Listing listing = ListEvents(result.bytes);
    ASSERT_EQ(listing[0].size(), expected.events.size() + 2);
    for (std::size_t i = 0; i < expected.events.size(); ++i) {
      const std::string& line = listing[0][i];
      EXPECT_EQ(line.substr(line.find(": ") + 2), ToHex(expected.events[i]));
      EXPECT_EQ(line.substr(0, line.find(':')), std::to_string(expected.ticks[i]));
    }
  }
}

TEST(SongTest, ASongWithoutADumpHasNoSetUp) {
  const Bytes input = SongFile({TrackOf({{0, Note(60)}})}, 0);
  EXPECT_EQ(SetupOf(input).outcome, ConversionResult::Outcome::NoBulkData);
}

TEST(SongTest, ForeignChunksAndMoreThanSixteenTracksAreKept) {
  std::vector<dumpgen::Track> tracks(20, TrackOf({{0, Note(60)}}));
  tracks[1] = TrackOf({{0, kBlock}});
  Bytes input = SongFile(tracks);
  const Bytes foreign = Hex("58 46 49 58 00 00 00 02 AB CD");  // "XFIX" chunk
  input.insert(input.begin() + 14, foreign.begin(), foreign.end());
  const song::SongResult result = SongOf(input);
  ASSERT_TRUE(result.made) << result.refusal;
  EXPECT_EQ(result.trackCount, 20u);
  EXPECT_EQ(ToHex(Bytes(result.bytes.begin() + 14, result.bytes.begin() + 24)), ToHex(foreign));
  const Listing listing = ListEvents(result.bytes);
  ASSERT_EQ(listing.size(), 20u);
  // At the dump's tick the notes of the first track and of the later ones follow the set-up.
  for (int t : {0, 2, 19})
    EXPECT_EQ(listing[t], (std::vector<std::string>{"1920: 90 3C 40", "1920: " + kEnd}));
}

// The ticks from each Note On to the Note Off that ends it, per track, and the play-order
// position of the last System On and of the first Note On of a song.
struct NotesOf {
  std::vector<std::vector<std::uint64_t>> lengths;
  std::size_t lastSystemOn = 0;
  std::vector<std::pair<std::size_t, std::uint64_t>> noteOns;  // play position, tick
};
NotesOf Notes(const Bytes& file) {
  NotesOf notes;
  state::PlayOrder play(file);
  std::vector<std::map<int, std::uint64_t>> sounding;
  std::size_t position = 0;
  for (state::PlayedEvent event; play.Next(event); ++position) {
    if (event.track >= notes.lengths.size()) {
      notes.lengths.resize(event.track + 1);
      sounding.resize(event.track + 1);
    }
    const std::string hex = ToHex(Bytes(event.bytes.begin(), event.bytes.end()));
    if (hex == kGm || hex == "F0 43 10 4C 00 00 7E 00 F7") notes.lastSystemOn = position;
    const std::uint8_t kind = event.bytes[0] & 0xF0;
    if (kind != 0x80 && kind != 0x90) continue;
    const int key = (event.bytes[0] & 0x0F) * 128 + event.bytes[1];
    auto& track = sounding[event.track];
    if (const auto it = track.find(key); it != track.end()) {
      notes.lengths[event.track].push_back(event.tick - it->second);
      track.erase(it);
    }
    if (kind == 0x90 && event.bytes[2] != 0) {
      track[key] = event.tick;
      notes.noteOns.push_back({position, event.tick});
    }
  }
  return notes;
}

TEST(SongTest, NotesAtTheDumpsTickMoveWithTheSong) {
  // Notes at the dump's tick (1920) in an earlier and a later track; the set-up (the GM and
  // the VQ System On, half a second apart) moves the song by a bar. The earlier track's notes
  // at T follow the set-up with the later track's, and keep their lengths; its note before T
  // stays, ended at T where it was. Its channel pressure at T goes with its note.
  const Bytes input =
      SongFile({TrackOf({{0, kName}, {0, kFourFour}, {0, dumpgen::TempoEvent(500000)}}),
                TrackOf({{0, Note(64)},
                         {1920, Note(64, 0)},
                         {1920, Note(60)},
                         {1920, Hex("D0 40")},
                         {2160, Note(60, 0)}}),
                TrackOf({{1920, kBlock}}), TrackOf({{1920, Note(67)}, {2400, Hex("80 43 00")}})});
  const song::SongResult result = SongOf(input);
  ASSERT_TRUE(result.made) << result.refusal;
  EXPECT_EQ(result.bars, 1u);
  EXPECT_EQ(ListEvents(result.bytes),
            (Listing{{"0: FF 03 04 53 6F 6E 67", "0: FF 58 04 04 02 18 08", "0: FF 51 03 07 A1 20",
                      "0: " + kEnd},
                     {"0: 90 40 40", "1920: 90 40 00", "3840: 90 3C 40", "3840: D0 40",
                      "4080: 90 3C 00", "4080: " + kEnd},
                     {"1920: " + kGm, "2400: " + kVq, "3840: " + kEnd},
                     {"3840: 90 43 40", "4320: 80 43 00", "4320: " + kEnd}}));
  const NotesOf in = Notes(input);
  const NotesOf out = Notes(result.bytes);
  EXPECT_EQ(out.lengths, in.lengths);
  // Nothing is silenced: every note but the one before the dump plays after the last System On.
  ASSERT_EQ(out.noteOns.size(), 3u);
  EXPECT_LT(out.noteOns[0].first, out.lastSystemOn);
  for (std::size_t i = 1; i < 3; ++i) EXPECT_GT(out.noteOns[i].first, out.lastSystemOn) << i;
}

TEST(SongTest, AtTheDumpsTickTheSongsOwnSetUpStaysAndItsNotesFollow) {
  // The song sends its own System On, then at the dump's tick, in an earlier track, a note in
  // among its own set-up of channel 1: volume, pan and pitch bend stay before the set-up (in
  // their order), the note follows it, and the dump's volume of part 1 wins as in the
  // original. The notes of the dump track before its first block follow the set-up too.
  // The dump sets the volume of parts 1 and 2: two set-up events, which make the song move.
  const Bytes volume = dumpgen::BulkBlock(0, 0x08000B, Hex("50"));
  const Bytes second = dumpgen::BulkBlock(0, 0x08010B, Hex("50"));
  const Bytes input = SongFile(
      {TrackOf({{0, Hex(kGm)}, {0, kFourFour}}),
       TrackOf({{1920, Hex("B0 07 64")},
                {1920, Note(60)},
                {1920, Hex("B0 0A 30")},
                {1920, Hex("E0 00 50")},
                {2160, Note(60, 0)}}),
       TrackOf(
           {{1920, Hex("91 3E 40")}, {1920, volume}, {1920, second}, {2400, Hex("91 3E 00")}})});
  const song::SongResult result = SongOf(input);
  ASSERT_TRUE(result.made) << result.refusal;
  EXPECT_FALSE(result.fromPowerOn);
  EXPECT_EQ(result.startEvents, 0u);
  const Listing out = ListEvents(result.bytes);
  ASSERT_EQ(result.bars, 1u);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1],
            (std::vector<std::string>{"1920: B0 07 64", "1920: B0 0A 30", "1920: E0 00 50",
                                      "3840: 90 3C 40", "4080: 90 3C 00", "4080: " + kEnd}));
  // The dump track: the set-up from 1920, then its note, a bar later.
  ASSERT_GE(out[2].size(), 3u + result.setupEvents);
  EXPECT_EQ(out[2][0].substr(0, 6), "1920: ");
  EXPECT_EQ(out[2][result.setupEvents], "3840: 91 3E 40");
  EXPECT_EQ(out[2][result.setupEvents + 1], "4320: 91 3E 00");
  EXPECT_EQ(out[2][0], "1920: B0 07 50");
  EXPECT_EQ(Notes(result.bytes).lengths, Notes(input).lengths);
}

TEST(SongTest, EveryTrackIsReadTheDumpInTheTwentyFourthToo) {
  const Bytes input = song_testing::ManyTrackSong(24);
  const ConversionResult setup = SetupOf(input);
  ASSERT_EQ(setup.outcome, ConversionResult::Outcome::Converted);
  EXPECT_EQ(setup.dumpTrack, 23);
  // The set-up file is the dump's alone: the same as with the dump in the second track.
  const ConversionResult early = SetupOf(song_testing::ManyTrackSong(24, 1));
  ASSERT_EQ(early.outcome, ConversionResult::Outcome::Converted);
  EXPECT_EQ(early.dumpTrack, 1);
  EXPECT_EQ(ToHex(setup.output), ToHex(early.output));

  const song::SongResult result = SongOf(input);
  ASSERT_TRUE(result.made) << result.refusal;
  EXPECT_EQ(result.trackCount, 24u);
  EXPECT_EQ(result.removedBlocks, 204u);
  const Listing in = ListEvents(input);
  const Listing out = ListEvents(result.bytes);
  ASSERT_EQ(out.size(), 24u);
  for (std::size_t t = 0; t < 23; ++t) EXPECT_EQ(out[t].size(), in[t].size()) << t;
  // The last track: its name, the set-up in place of the 204 blocks, its End of Track.
  EXPECT_EQ(out[23].size(), 1 + result.startEvents + result.setupEvents + 1);
  for (const std::string& line : out[23]) EXPECT_EQ(line.find("F0 43 00 4C"), std::string::npos);
}

// Songs that cannot be rewritten without losing or changing something.
TEST(SongTest, SongsThatCannotBeRewrittenAreRefusedWithTheReason) {
  const std::string header = "4D 54 68 64 00 00 00 06 00 01 00 02 01 E0  4D 54 72 6B ";
  const std::string dumpTrack = "4D 54 72 6B 00 00 00 0A 00 F0 03 43 00 4C 00 FF 2F 00";
  const struct {
    const char* name;
    std::string hex;
    std::string reason;
  } kCases[] = {
      {"a track cut short", header + "00 00 00 03 00 90 3C  " + dumpTrack,
       "track 1 is cut short in a channel message"},
      {"a track without its End of Track", header + "00 00 00 04 00 90 3C 40  " + dumpTrack,
       "track 1 ends without its End of Track"},
      {"a delta time of five bytes", header + "00 00 00 08 81 81 81 81 00 FF 2F 00  " + dumpTrack,
       "track 1 holds a delta time of more than four bytes (byte 22)"},
      {"bytes after the End of Track", header + "00 00 00 05 00 FF 2F 00 00  " + dumpTrack,
       "track 1 holds bytes after its End of Track (byte 26)"},
      {"a data byte with no status", header + "00 00 00 07 00 3C 40 00 FF 2F 00  " + dumpTrack,
       "track 1 holds a data byte where a status byte belongs (byte 23)"},
      {"a status byte F4", header + "00 00 00 06 00 F4 00 FF 2F 00  " + dumpTrack,
       "track 1 holds the status byte F4, which has no place in a MIDI file (byte 23)"},
      {"a chunk past the end of the file",
       "4D 54 68 64 00 00 00 06 00 01 00 02 01 E0 " + dumpTrack + " 4D 54 72 6B 00 00 01 00 00 FF",
       "the chunk at byte 32 runs past the end of the file"},
      {"a header naming three tracks",
       "4D 54 68 64 00 00 00 06 00 01 00 03 01 E0 " + dumpTrack + " " + dumpTrack,
       "its header names 3 tracks, but it holds 2"},
      {"format 2", "4D 54 68 64 00 00 00 06 00 02 00 01 01 E0 " + dumpTrack,
       "it is of format 2, whose tracks are independent patterns without a common time"},
      {"running status right after a meta event in another track",
       header + "00 00 00 0F 00 90 3C 40 00 FF 01 00 00 3E 40 00 FF 2F 00  " + dumpTrack,
       "track 1 holds a channel message in running status right after a meta or System Exclusive "
       "event (byte 31), which readers read differently"},
      {"running status right after the dump",
       "4D 54 68 64 00 00 00 06 00 00 00 01 01 E0 4D 54 72 6B 00 00 00 11 "
       "00 90 3C 40 00 F0 03 43 00 4C 00 3E 40 00 FF 2F 00",
       "track 1 holds a channel message in running status right after a meta or System Exclusive "
       "event (byte 33), which readers read differently"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Bytes input = Hex(c.hex);
    const ConversionResult setup = SetupOf(input);
    ASSERT_EQ(setup.outcome, ConversionResult::Outcome::Converted);
    const song::SongResult result = song::MakeSong(input, setup.output, setup.dumpTrack);
    EXPECT_FALSE(result.made);
    EXPECT_EQ(result.refusal, c.reason);
    EXPECT_TRUE(result.bytes.empty());
  }
}

// A dense song of `tracks` tracks with its dump in the last, its notes from the second bar on.
Bytes DenseSong(int tracks, std::uint64_t size) {
  dumpgen::DenseOptions options;
  options.size = size;
  options.tracks = tracks;
  options.setUpMeasure = true;
  options.dumpInLastTrack = true;
  return dumpgen::DenseFile(options);
}

// `input` with a status byte in place of the velocity of the last note of `track` (a note on
// or off): a damaged track that the conversion's tolerant reading still reads to its end.
Bytes WithStatusByteInLastNote(Bytes input, const song::SongTrack& track) {
  std::uint32_t at = track.dataEnd - 4;
  while (at > track.DataAt() && !(input[at - 2] >= 0x80 && input[at - 2] < 0xA0 &&
                                  input[at - 1] < 0x80 && input[at] < 0x80)) {
    --at;
  }
  EXPECT_GT(at, track.DataAt());
  input[at] = 0x90;
  return input;
}

// The song is checked as it is written, a piece of each track at a time: the bytes are those of
// a strict reading followed by the writing, and a damaged track, deep in a long track before
// the dump track or in the dump track itself, is refused with the strict reading's reason.
TEST(SongTest, EachTrackIsCheckedAsItIsWrittenAndDamageAnywhereRefusesTheSong) {
  const struct {
    const char* name;
    Bytes input;
  } kCases[] = {
      {"16 tracks of some 75 KB, more than one piece each", DenseSong(16, 1'200'000)},
      {"4 tracks of 150 KB", DenseSong(4, 600'000)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Bytes& input = c.input;
    const ConversionResult setup = SetupOf(input);
    ASSERT_EQ(setup.outcome, ConversionResult::Outcome::Converted);
    const song::SongResult made = song::MakeSong(input, setup.output, setup.dumpTrack);
    ASSERT_TRUE(made.made) << made.refusal;

    // The reference: every track read strictly first, then the song written from that reading.
    const song::SongReading reading = song::ReadSong(input);
    ASSERT_TRUE(reading.song) << reading.refusal;
    const song::SetupEvents events = song::SetupEventsOf(setup.output);
    const song::SongPlan plan = song::PlanSong(*reading.song, setup.dumpTrack, events.ticks);
    const song::SongWriting reference = song::WriteSong(*reading.song, plan, {}, events.events);
    ASSERT_TRUE(reference.bytes);
    EXPECT_TRUE(made.bytes == *reference.bytes);

    // A status byte inside a note at the end of a track (past its first piece): the second,
    // the one before the dump track, and the dump track.
    for (const int track : {1, setup.dumpTrack - 1, setup.dumpTrack}) {
      SCOPED_TRACE("damage in " + song::TrackName(track));
      const Bytes broken =
          WithStatusByteInLastNote(input, reading.song->tracks[static_cast<std::size_t>(track)]);
      const song::SongReading strict = song::ReadSong(broken);
      ASSERT_FALSE(strict.song);
      ASSERT_EQ(strict.refusal.rfind(song::TrackName(track) + " holds a status byte", 0), 0u)
          << strict.refusal;
      const ConversionResult brokenSetup = SetupOf(broken);
      ASSERT_EQ(brokenSetup.outcome, ConversionResult::Outcome::Converted);
      const song::SongResult refused =
          song::MakeSong(broken, brokenSetup.output, brokenSetup.dumpTrack);
      EXPECT_FALSE(refused.made);
      EXPECT_EQ(refused.refusal, strict.refusal);
      EXPECT_TRUE(refused.bytes.empty());
    }
  }
}

// Checked on several threads, a song reads as on one: every track's summary where all read
// cleanly, else the first damaged track in file order, wherever the damage lies and however
// many tracks are damaged.
TEST(SongTest, TracksCheckedOnThreadsReadAsOnOne) {
  const Bytes input = DenseSong(16, 1'200'000);
  const song::SongReading whole = song::ReadSong(input);
  ASSERT_TRUE(whole.song) << whole.refusal;
  const auto& tracks = whole.song->tracks;
  const auto broken = [&](std::initializer_list<std::size_t> damaged) {
    Bytes bytes = input;
    for (const std::size_t t : damaged) bytes = WithStatusByteInLastNote(bytes, tracks[t]);
    return bytes;
  };
  const struct {
    const char* name;
    Bytes input;
  } kCases[] = {
      {"no damage", input},
      {"the first track", broken({0})},
      {"a track in the middle", broken({7})},
      {"the dump track", broken({15})},
      {"two tracks, the later one checked first by some thread", broken({12, 3})},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const song::SongReading strict = song::ReadSong(c.input);
    for (const unsigned threads : {1u, 2u, 5u, 16u, 40u}) {
      SCOPED_TRACE(std::to_string(threads) + " threads");
      song::SongReading reading = song::ReadSongChunks(c.input);
      ASSERT_TRUE(reading.song);
      EXPECT_EQ(song::CheckTracks(*reading.song, threads), strict.refusal);
      if (!strict.song) continue;
      for (std::size_t t = 0; t < tracks.size(); ++t) {
        const song::SongTrack& checked = reading.song->tracks[t];
        EXPECT_TRUE(checked.checked);
        EXPECT_EQ(checked.dataEnd, tracks[t].dataEnd);
        EXPECT_EQ(checked.endTick, tracks[t].endTick);
        EXPECT_EQ(checked.eventCount, tracks[t].eventCount);
        EXPECT_EQ(checked.holdsBulkDump, tracks[t].holdsBulkDump);
        EXPECT_EQ(checked.lastBlockIndex, tracks[t].lastBlockIndex);
      }
    }
  }
  // Threads for about every 2 MB of tracks: one for an ordinary song.
  song::SongReading reading = song::ReadSongChunks(input);
  EXPECT_EQ(song::CheckThreads(*reading.song), 1u);
}

// The song read strictly before its conversion: where it reads cleanly the conversion starts
// at the dump track, finds what the whole search finds, and the song made from that reading is
// the song made from the bytes; where it does not, the conversion reads every track and the
// song is refused as it would be.
TEST(SongTest, ASongReadCleanlyFirstIsConvertedFromItsDumpTrack) {
  Bytes wrongCount = song_testing::ManyTrackSong(5, 2);
  wrongCount[11] = 6;  // the header names 6 tracks
  Bytes noDump = song_testing::ManyTrackSong(5, 2);
  const song::SongReading noDumpReading = song::ReadSong(noDump);
  ASSERT_TRUE(noDumpReading.song);
  {
    const song::SongTrack& dump = noDumpReading.song->tracks[2];
    for (std::uint32_t at = dump.DataAt(); at + 4 < dump.dataEnd; ++at) {
      if (noDump[at] == 0xF0 && noDump[at + 2] == 0x43) noDump[at + 4] = 0x4D;  // another model
    }
  }
  const Bytes dense = DenseSong(6, 600'000);
  const song::SongReading denseReading = song::ReadSong(dense);
  ASSERT_TRUE(denseReading.song);
  const struct {
    const char* name;
    Bytes input;
    int start;  // where the conversion starts
  } kCases[] = {
      {"the dump in the last track", song_testing::ManyTrackSong(6), 5},
      {"the dump in the third track", song_testing::ManyTrackSong(5, 2), 2},
      {"the dump in the first track", song_testing::ManyTrackSong(4, 0), 0},
      {"a dense song", dense, 5},
      {"a damaged track before the dump",
       WithStatusByteInLastNote(dense, denseReading.song->tracks[1]), 0},
      {"a damaged dump track", WithStatusByteInLastNote(dense, denseReading.song->tracks[5]), 0},
      {"a header that names another track count", wrongCount, 0},
      {"no dump at all", noDump, 5},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    song::CheckedSong checked = song::CheckSong(c.input);
    ASSERT_TRUE(checked.reading);
    EXPECT_EQ(checked.conversionStart, c.start);
    ConversionContext context(Preferences{0, 0, 0});
    const ConversionResult fromStart = ConvertImage(context, c.input, checked.conversionStart);
    const ConversionResult whole = SetupOf(c.input);
    ASSERT_EQ(fromStart.outcome, whole.outcome);
    EXPECT_EQ(fromStart.dumpTrack, whole.dumpTrack);
    EXPECT_TRUE(fromStart.output == whole.output);
    if (whole.outcome != ConversionResult::Outcome::Converted) continue;
    const song::SongResult made =
        song::MakeSong(std::move(*checked.reading), fromStart.output, fromStart.dumpTrack);
    const song::SongResult reference = song::MakeSong(c.input, whole.output, whole.dumpTrack);
    EXPECT_EQ(made.made, reference.made);
    EXPECT_EQ(made.refusal, reference.refusal);
    EXPECT_TRUE(made.bytes == reference.bytes);
  }
}

}  // namespace

namespace {

// Songs that set things up before their dump, played on the tone generator's state.
// The tone generator's state just before the first note of a file.
state::ToneState StateBeforeFirstNote(const Bytes& file) {
  // Applies the events of all tracks in play order and stops before the first sounding note, on
  // whatever channel. A file without such a note is played to its end.
  state::ToneState now;
  state::PlayOrder play(file);
  for (state::PlayedEvent event; play.Next(event);) {
    const auto& bytes = event.bytes;
    // A note on with velocity 0 is a note off and does not end the run.
    if (bytes.size() == 3 && (bytes[0] & 0xF0) == 0x90 && bytes[2] != 0) break;
    now.Apply(bytes);
  }
  return now;
}

// The state at the end of a file.
state::ToneState StateAtTheEnd(const Bytes& file) {
  state::ToneState now;
  state::PlayOrder play(file);
  for (state::PlayedEvent event; play.Next(event);) now.Apply(event.bytes);
  return now;
}

// A value the written song must hold. In the part parameters the middle byte of the address is the
// part, counted from 0: 0x08010B is the second part's volume.
struct Held {
  std::uint32_t address;  // a parameter's first byte
  Bytes value;
};

// What the state must be at the first note of the written song. The expected values are spelled
// out, so an error that both the original and the song went through alike would still show.
struct StateCase {
  const char* name;
  Bytes input;
  std::vector<Held> parameters;  // as the written song holds them before its first note
  std::uint8_t expression;       // channel 1's
  std::uint8_t modulation;
  // True when the events before the dump leave the tone generator as at power-on, so that the song
  // takes the set-up file's events. Otherwise the set-up is made against the state it finds.
  bool fromPowerOn;
};

std::vector<StateCase> StateCases() {
  // Three effect blocks of two bytes each. They hold no part parameters, so the volume, voice and
  // controllers set before them must outlast the set-up.
  const Bytes reverbType = dumpgen::BulkBlock(0, 0x020100, Hex("02 00"));
  const Bytes chorusType = dumpgen::BulkBlock(0, 0x020120, Hex("42 00"));
  const Bytes variationType = dumpgen::BulkBlock(0, 0x020140, Hex("09 00"));
  dumpgen::DumpSettings twoParts;
  twoParts.parts[0].volume = 0x70;
  twoParts.parts[1].volume = 0x30;
  // Sets the volume of the third channel, whose part the dump below leaves out. The song must
  // still hold 0x32 for it after the set-up.
  dumpgen::Track partial = TrackOf({{0, dumpgen::ControlChange(2, 7, 0x32)}});
  // No effect blocks, and the mask 0x0003 picks the first two parts, those given volumes above.
  for (dumpgen::Event& block : dumpgen::PartialDumpEvents(twoParts, {false, 0x0003}, 10, 4)) {
    partial.events.push_back(std::move(block));
  }
  // These entries carry delta times, unlike those given to TrackOf: the note comes 1920 ticks
  // after the last block, not at tick 1920.
  partial.events.push_back({1920, Note(60)});
  dumpgen::Track whole = TrackOf({});
  for (dumpgen::Event& block : dumpgen::DumpEvents(dumpgen::ExampleSettings(), 0, 4)) {
    whole.events.push_back(std::move(block));
  }
  whole.events.push_back({1920, Note(60)});
  // Each case sets up something before its dump that the song could lose. In the first, the voice
  // address 0x080001 holds bank and program together: the bank's controller 0 gives the first 00
  // and the program change the 28. An expression of 127 and a modulation of 0 are what a channel
  // holds when nothing has set them; the third case sends 0x50 and 0x1E instead. Only the GM
  // System On before a whole dump counts as power-on.
  return {
      {"a VQ System On, the master volume, a volume and a voice before an effects-only dump",
       SongFile({TrackOf({{0, kFourFour}}), TrackOf({{0, Hex(kVq)},
                                                     {120, Hex("F0 07 7F 7F 04 01 00 64 F7")},
                                                     {120, Hex("B0 07 5A")},
                                                     {120, Hex("B0 00 00")},
                                                     {120, Hex("C0 28")},
                                                     {130, reverbType},
                                                     {134, chorusType},
                                                     {138, variationType},
                                                     {1090, Note(60)}})}),
       {{0x000004, {0x64}},
        {0x08000B, {0x5A}},
        {0x080001, {0x00, 0x00, 0x28}},
        {0x020100, {0x02, 0x00}},
        {0x020120, {0x42, 0x00}},
        {0x020140, {0x09, 0x00}}},
       127,
       0,
       false},
      {"a GM System On in an earlier track at the tick of a whole dump",
       SongFile({TrackOf({{0, Hex(kGm)}}), whole}),
       {{0x08000B, {0x70}}, {0x08010B, {0x5A}}, {0x020100, {0x02, 0x00}}},
       127,
       0,
       true},
      {"expression and modulation set before an effects-only dump in another track",
       SongFile({TrackOf({{0, Hex("B0 0B 50")}, {0, Hex("B0 01 1E")}}),
                 TrackOf({{10, reverbType}, {960, Note(60)}})}),
       {{0x020100, {0x02, 0x00}}},
       0x50,
       0x1E,
       false},
      {"a partial dump holding two parts after a volume of a third",
       SongFile({partial}, 0),
       {{0x08000B, {0x70}}, {0x08010B, {0x30}}, {0x08020B, {0x32}}},
       127,
       0,
       false},
  };
}

TEST(SongOnTheStateTest, BeforeItsFirstNoteTheSongHoldsWhatTheOriginalHolds) {
  for (const StateCase& c : StateCases()) {
    SCOPED_TRACE(c.name);
    for (VqLevel level : kLevels) {
      SCOPED_TRACE(LevelName(level));
      const ConversionResult setup = SetupOf(c.input, level);
      ASSERT_EQ(setup.outcome, ConversionResult::Outcome::Converted);
      song::SongOptions options;
      options.level = level;
      const song::SongResult result =
          song::MakeSong(c.input, setup.output, setup.dumpTrack, options);
      ASSERT_TRUE(result.made) << result.refusal;
      EXPECT_EQ(result.fromPowerOn, c.fromPowerOn);
      const state::ToneState held = StateBeforeFirstNote(result.bytes);
      for (const Held& parameter : c.parameters) {
        const auto value = held.Parameter(parameter.address);
        EXPECT_EQ(ToHex(Bytes(value.begin(), value.end())), ToHex(parameter.value))
            << std::hex << parameter.address;
      }
      EXPECT_EQ(held.Channel(0).expression, c.expression);
      EXPECT_EQ(held.Channel(0).modulation, c.modulation);
    }
  }
}

// Parts that share a receive channel in the song's state: the set-up's channel messages for one
// part reach no other, at every level.
TEST(SongOnTheStateTest, PartsSharingAChannelInTheSongsStateAreSetUpApart) {
  for (const song_testing::SharedChannelCase& c : song_testing::SharedChannelCases()) {
    SCOPED_TRACE(c.name);
    dumpgen::Track track = song_testing::SetUpTrack(c);
    for (dumpgen::Event& block : dumpgen::PartialDumpEvents(c.settings, {false, c.dumpParts}, 10)) {
      track.events.push_back(std::move(block));
    }
    track.events.push_back({1920, Note(60)});
    const Bytes input = SongFile({TrackOf({{0, kFourFour}}), track});
    for (VqLevel level : kLevels) {
      SCOPED_TRACE(LevelName(level));
      const song::SongResult result = SongOf(input, level);
      ASSERT_TRUE(result.made) << result.refusal;
      EXPECT_FALSE(result.fromPowerOn);
      song_testing::ExpectParts(StateBeforeFirstNote(result.bytes), c);
    }
  }
}

TEST(SongOnTheStateTest, ASetUpBrokenOnPurposeIsRefusedAndNothingIsWritten) {
  const StateCase c = StateCases().front();
  const ConversionResult setup = SetupOf(c.input, VqLevel::kLevel3);
  song::SongOptions options;
  options.level = VqLevel::kLevel3;
  options.alterSetup = [](std::vector<Bytes>& events) { events.pop_back(); };
  const song::SongResult broken = song::MakeSong(c.input, setup.output, setup.dumpTrack, options);
  EXPECT_FALSE(broken.made);
  EXPECT_EQ(broken.refusal.rfind("the song's set-up does not reproduce its dump: ", 0), 0u)
      << broken.refusal;
  EXPECT_TRUE(broken.bytes.empty());
}

TEST(SongOnTheStateTest, WhatTheModelCannotFollowBeforeTheDumpRefusesTheSong) {
  const Bytes foreign = Hex("F0 08 41 10 42 12 40 00 7F F7");
  const Bytes input = SongFile(
      {TrackOf({{0, kFourFour}}), TrackOf({{10, foreign}, {20, kBlock}, {960, Note(60)}})});
  const song::SongResult result = SongOf(input);
  EXPECT_FALSE(result.made);
  EXPECT_EQ(result.refusal.rfind("track 2 at tick 10 holds another maker's System Exclusive", 0),
            0u)
      << result.refusal;
  // A System On after it brings the tone generator back to a state the model knows.
  const Bytes reset =
      SongFile({TrackOf({{0, kFourFour}}),
                TrackOf({{10, foreign}, {15, Hex(kGm)}, {20, kBlock}, {960, Note(60)}})});
  const song::SongResult made = SongOf(reset);
  EXPECT_TRUE(made.made) << made.refusal;
  // A damaged track after the dump is told first, though the model's refusal comes earlier in
  // the song: a status byte as the velocity of the last note of track 3.
  Bytes damaged =
      SongFile({TrackOf({{0, kFourFour}}), TrackOf({{10, foreign}, {20, kBlock}, {960, Note(60)}}),
                TrackOf({{0, Note(64)}, {960, Note(0x3E, 0x41)}})});
  const auto velocity = std::find(damaged.rbegin(), damaged.rend(), 0x41);
  ASSERT_NE(velocity, damaged.rend());
  *velocity = 0x90;
  const song::SongResult refused = SongOf(damaged);
  EXPECT_FALSE(refused.made);
  EXPECT_EQ(refused.refusal.rfind("track 3 holds a status byte inside a channel message", 0), 0u)
      << refused.refusal;
}

// A song as sequencers write them: its set-up spread over tracks, with display text, another
// model's messages, parameters of later models, a pedal, and a voice by parameter changes one
// byte at a time, then a dump in a track of its own.
struct MessySong {
  Bytes input;
  std::vector<Bytes> outside;  // the events outside the model, in play order
};

MessySong MessySongWith(const Bytes& extra) {
  const Bytes display = Hex("F0 0C 43 10 4C 06 00 00 48 65 6C 6C 6F F7");
  const Bytes otherModel = Hex("F0 07 43 10 49 00 00 7E F7");
  const Bytes laterPart = Hex("F0 08 43 10 4C 08 01 72 40 F7");
  const Bytes softPedal = Hex("B1 43 7F");
  const Bytes volume = dumpgen::BulkBlock(0, 0x08000B, Hex("50"));
  MessySong song;
  song.input = SongFile({TrackOf({{0, kFourFour}, {0, dumpgen::TempoEvent(500000)}}),
                         TrackOf({{0, Hex(kGm)},
                                  {0, display},
                                  {10, otherModel},
                                  {20, Hex("F0 08 43 10 4C 08 01 01 00 F7")},
                                  {22, Hex("F0 08 43 10 4C 08 01 02 00 F7")},
                                  {24, Hex("F0 08 43 10 4C 08 01 03 50 F7")},
                                  {30, extra},
                                  {1920, Note(62)}}),
                         TrackOf({{0, Hex("B1 63 01")},
                                  {0, Hex("B1 62 30")},
                                  {0, Hex("B1 06 44")},
                                  {5, laterPart},
                                  {6, softPedal},
                                  {7, Hex("B1 63 01")},
                                  {7, Hex("B1 62 20")},
                                  {7, Hex("B1 06 50")},
                                  {1920, Note(60)}}),
                         TrackOf({{480, volume}})});
  song.outside = {display, Hex("B1 06 44"), laterPart, softPedal, otherModel};
  return song;
}

TEST(SongOnTheStateTest, EventsOutsideTheModelStayAndAreCountedOnce) {
  const MessySong messy = MessySongWith(Hex("B1 07 60"));
  const song::SongResult result = SongOf(messy.input);
  ASSERT_TRUE(result.made) << result.refusal;
  EXPECT_FALSE(result.fromPowerOn);
  EXPECT_EQ(result.outsideEvents, messy.outside.size());
  EXPECT_EQ(result.firstOutside,
            "track 2, tick 0, a VQ parameter change to 06 00 00, an address no table holds");
  // Each stays in the song, byte for byte.
  const Listing listing = ListEvents(result.bytes);
  for (const Bytes& event : messy.outside) {
    bool found = false;
    for (const std::vector<std::string>& track : listing) {
      for (const std::string& line : track) found = found || line.ends_with(": " + ToHex(event));
    }
    EXPECT_TRUE(found) << ToHex(event);
  }
  // The voice by its three bytes and the cutoff by 01/20 are followed: before its first note
  // the song holds them, with the dump's volume.
  const state::ToneState held = StateBeforeFirstNote(result.bytes);
  EXPECT_EQ(ToHex(Bytes(held.Parameter(0x080101).begin(), held.Parameter(0x080101).end())),
            "00 00 50");
  EXPECT_EQ(held.Parameter(0x080118)[0], 0x50);
  EXPECT_EQ(held.Parameter(0x08000B)[0], 0x50);
}

TEST(SongOnTheStateTest, OnlyWhatTheModelCannotFollowRefusesAMessySong) {
  for (const char* event : {"B1 4C 40", "F0 05 7E 7F 09 03 F7", "F0 06 41 10 42 12 40 F7"}) {
    SCOPED_TRACE(event);
    const song::SongResult result = SongOf(MessySongWith(Hex(event)).input);
    EXPECT_FALSE(result.made);
    EXPECT_EQ(result.refusal.rfind("track 2 at tick 30 holds ", 0), 0u) << result.refusal;
  }
}

// The song's own check compares what the song will hear: a channel's selected parameter only
// where a later data entry reads it, the parts' element reserve and the voices as the song
// leaves them where the set-up goes.
TEST(SongOnTheStateTest, TheCheckComparesWhatTheSongWillHear) {
  struct Case {
    const char* name;
    std::vector<At> before;  // track 2, before the dump at tick 10 in track 3
    std::vector<At> after;   // track 2, after it
    Bytes block;
    std::vector<Held> parameters;  // at the end of the written song
  };
  const Case cases[] = {
      {"another parameter selected after the set-up, and selected again before its entry",
       {{0, Hex("B1 63 01")}, {0, Hex("B1 62 08")}, {0, Hex("B1 06 50")}},
       {{960, Hex("B1 63 01")}, {960, Hex("B1 62 0A")}, {960, Hex("B1 06 30")}},
       dumpgen::BulkBlock(0, 0x080116, Hex("52")),
       {{0x080115, {0x50}}, {0x080116, {0x52}}, {0x080117, {0x30}}}},
      {"an element reserve set before a dump of other parts",
       {{0, Hex("F0 08 43 10 4C 08 05 00 06 F7")}},
       {},
       dumpgen::BulkBlock(0, 0x080000, Hex("04")),
       {{0x080500, {0x06}}, {0x080000, {0x04}}}},
      {"a bank select held across the dump for a program change after it",
       {{0, Hex("B1 00 08")}},
       {{20, Hex("C1 10")}},
       dumpgen::BulkBlock(0, 0x080101, Hex("00 00 30")),
       {{0x080101, {0x08, 0x00, 0x10}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first note after the dump at 480, where the songs are compared.
    std::vector<At> second = c.before;
    for (const At& event : c.after) second.push_back(event);
    second.push_back({480, Note(60)});
    std::stable_sort(second.begin(), second.end(),
                     [](const At& a, const At& b) { return a.tick < b.tick; });
    const Bytes input = SongFile(
        {TrackOf({{0, kFourFour}}), TrackOf(second), TrackOf({{10, c.block}, {1920, Note(64)}})});
    const song::SongResult result = SongOf(input);
    if (!result.made) {
      ADD_FAILURE() << result.refusal;
      continue;
    }
    const state::ToneState held = StateAtTheEnd(result.bytes);
    for (const Held& parameter : c.parameters) {
      const auto value = held.Parameter(parameter.address);
      EXPECT_EQ(ToHex(Bytes(value.begin(), value.end())), ToHex(parameter.value))
          << std::hex << parameter.address;
    }
  }
  // A data entry that reads the selection the set-up changed: the song would sound otherwise.
  const Bytes reads = SongFile({TrackOf({{0, kFourFour}}),
                                TrackOf({{0, Hex("B1 63 01")},
                                         {0, Hex("B1 62 08")},
                                         {0, Hex("B1 06 50")},
                                         {960, Note(60)},
                                         {1000, Hex("B1 06 30")}}),
                                TrackOf({{10, dumpgen::BulkBlock(0, 0x080116, Hex("52"))}})});
  const song::SongResult refused = SongOf(reads);
  EXPECT_FALSE(refused.made);
  EXPECT_EQ(refused.refusal,
            "the song's set-up does not reproduce its dump: Channel 2 Parameter "
            "Selected");
}

TEST(SongOnTheStateTest, ABlockAtAnAddressNoTableHoldsStaysInTheSong) {
  const Bytes unknown = dumpgen::BulkBlock(0, 0x050000, Hex("01 02"));
  // The dump sets the volume of parts 1 and 2: two set-up events, which make the song move.
  const Bytes volume = dumpgen::BulkBlock(0, 0x08000B, Hex("50"));
  const Bytes second = dumpgen::BulkBlock(0, 0x08010B, Hex("50"));
  const Bytes input = SongFile({TrackOf({{0, volume}, {4, unknown}, {1920, Note(60)}})}, 0);
  const song::SongResult result = SongOf(input);
  ASSERT_TRUE(result.made) << result.refusal;
  EXPECT_EQ(result.removedBlocks, 1u);
  ASSERT_EQ(result.keptBlocks.size(), 1u);
  EXPECT_EQ(result.keptBlocks[0].tick, 4u);
  EXPECT_NE(result.keptBlocks[0].reason.find("05 00 00"), std::string::npos);
  const Listing listing = ListEvents(result.bytes);
  EXPECT_NE(std::find_if(listing[0].begin(), listing[0].end(),
                         [&](const std::string& line) {
                           return line.find(ToHex(unknown)) != std::string::npos;
                         }),
            listing[0].end());
}

}  // namespace
