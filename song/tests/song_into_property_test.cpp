// Over generated songs and generated dumps: each dump put into each song, at each level. Before
// the first note the written song holds what the song holds there with the dump applied; every
// note of the song is in it, in its track and order, moved by the room or not at all.
#include <gtest/gtest.h>

#include "song/dump_blocks.h"
#include "song/song_into.h"
#include "song/song_reader.h"
#include "song/song_state.h"
#include "song/tests/song_test_support.h"
#include "state/play_order.h"
#include "tools/dumpgen/random_dump.h"
#include "tools/dumpgen/real_song.h"

namespace {

using song_testing::Bytes;
using song_testing::SetupOf;

// A song as sequencers write it, without its dump: the blocks taken out, every other event
// kept at its tick.
Bytes WithoutDump(const Bytes& input) {
  const song::SongReading reading = song::ReadSong(input);
  if (!reading.song) return {};
  const song::Song& song = *reading.song;
  dumpgen::SmfSpec spec;
  spec.format = song.format;
  spec.division = song.division;
  for (const song::SongTrack& track : song.tracks) {
    dumpgen::Track& written = spec.tracks.emplace_back();
    std::uint64_t now = 0;
    song::TrackEvents events(song, track);
    for (song::SongEvent event; events.Next(event);) {
      if (event.IsEndOfTrack(song.file)) {
        written.endDelta = static_cast<std::uint32_t>(event.tick - now);
        break;
      }
      if (song::IsBulkDumpBlock(song, event)) continue;
      written.events.push_back(
          {static_cast<std::uint32_t>(event.tick - now), event.Full(song.file)});
      now = event.tick;
    }
  }
  return dumpgen::BuildSmf(spec);
}

struct Note {
  std::uint64_t tick;
  std::vector<std::uint8_t> bytes;
  bool operator==(const Note&) const = default;
};

bool IsNoteOn(std::span<const std::uint8_t> bytes) {
  return bytes.size() == 3 && (bytes[0] & 0xF0) == 0x90 && bytes[2] != 0;
}

// Per track, its note ons and offs in order.
std::vector<std::vector<Note>> NotesOf(const Bytes& file) {
  std::vector<std::vector<Note>> notes;
  state::PlayOrder play(file);
  notes.resize(play.TrackCount());
  for (state::PlayedEvent event; play.Next(event);) {
    const std::uint8_t kind = event.bytes[0] & 0xF0;
    if (kind == 0x80 || kind == 0x90) {
      notes[event.track].push_back({event.tick, {event.bytes.begin(), event.bytes.end()}});
    }
  }
  return notes;
}

// The state just before the first note on, found by playing the file, or at its end.
song::PlayedState BeforeFirstNote(const Bytes& file) {
  song::EventIndex first{UINT32_MAX, 0};
  state::PlayOrder play(file);
  for (state::PlayedEvent event; play.Next(event);) {
    if (IsNoteOn(event.bytes)) {
      first = {event.track, event.index};
      break;
    }
  }
  return song::PlayToEvent(file, first);
}

TEST(SongIntoPropertyTest, EveryDumpPutIntoEverySongSetsItUpAndKeepsItsNotes) {
  constexpr int kPairs = 300;
  for (VqLevel level : kLevels) {
    int made = 0;
    for (int seed = 0; seed < kPairs; ++seed) {
      SCOPED_TRACE(std::string(LevelName(level)) + ", seed " + std::to_string(seed));
      const dumpgen::RealSong real = dumpgen::MakeRealSong(static_cast<std::uint64_t>(seed));
      const Bytes input = WithoutDump(real.bytes);
      ASSERT_FALSE(input.empty());
      const Bytes dumpFile = dumpgen::RandomDumpFile(static_cast<std::uint64_t>(seed) * 3 + 1);
      const ConversionResult setup = SetupOf(dumpFile, level);
      ASSERT_EQ(setup.outcome, ConversionResult::Outcome::Converted);
      const song::DumpForSongs dump =
          song::PrepareDump(dumpFile, setup.output, setup.dumpTrack, level);
      song::SongOptions options;
      options.level = level;
      const song::IntoResult result = song::MakeSongInto(input, dump, options);
      if (!result.song.made) {
        // Only an event that cannot be followed refuses a song: never the song's own check.
        const std::string& refusal = result.song.refusal;
        EXPECT_NE(refusal.find("which the model of the tone generator cannot follow"),
                  std::string::npos)
            << refusal;
        EXPECT_FALSE(real.cannotFollow.empty()) << refusal;
        continue;
      }
      ++made;
      const Bytes& output = result.song.bytes;

      // Before the first note: the song's state there with the dump applied.
      song::PlayedState expected = BeforeFirstNote(input);
      for (const Bytes& block : dump.blocks) expected.state.Apply(block);
      const song::PlayedState held = BeforeFirstNote(output);
      EXPECT_EQ(held.noteFound, expected.noteFound);
      EXPECT_EQ(
          song::SetupDifference(input, expected, expected.state, held.state, level, dump.unknown),
          "");

      // Every note in its track and order, all moved by the same room.
      const std::vector<std::vector<Note>> before = NotesOf(input);
      std::vector<std::vector<Note>> after = NotesOf(output);
      ASSERT_EQ(after.size(), before.size() + 1);  // the set-up's own track
      EXPECT_TRUE(after.back().empty());
      after.pop_back();
      const std::uint64_t moved = result.song.startShift + result.song.shift;
      for (std::vector<Note>& track : after) {
        for (Note& note : track) note.tick -= moved;
      }
      EXPECT_EQ(after, before);
    }
    // Every song is written but for those with an event nobody can follow before its first
    // note.
    int unfollowable = 0;
    for (int seed = 0; seed < kPairs; ++seed) {
      unfollowable +=
          dumpgen::MakeRealSong(static_cast<std::uint64_t>(seed)).cannotFollow.empty() ? 0 : 1;
    }
    EXPECT_GE(made, kPairs - unfollowable);
  }
}

}  // namespace
