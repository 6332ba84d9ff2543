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

song::IntoResult Into(const Bytes& song, const Bytes& dumpFile = kDump, std::int16_t level = 0) {
  const ConversionResult setup = SetupOf(dumpFile, level);
  const song::DumpForSongs dump = song::PrepareDump(dumpFile, setup.output, setup.dumpTrack, level);
  song::SongOptions options;
  options.level = level;
  return song::MakeSongInto(song, dump, options);
}

TEST(SongIntoTest, Explore) {
  const std::vector<Bytes> songs = {
      SongFile(
          {TrackOf({{0, dumpgen::TrackNameEvent("Song")}}),
           TrackOf(
               {{0, dumpgen::ControlChange(0, 7, 90)}, {1920, Note(60)}, {2400, Note(60, 0)}})}),
      SongFile({TrackOf({{0, Note(60)}, {480, Note(60, 0)}})}, 0),
      SongFile({TrackOf({{0, dumpgen::GmSystemOn()},
                         {10, dumpgen::ControlChange(0, 10, 20)},
                         {1920, Note(60)}})},
               0),
      SongFile({TrackOf({}, 0)}),
  };
  for (const Bytes& s : songs) {
    const song::IntoResult r = Into(s);
    std::cout << r.song.refusal << "\n" << song::IntoWrittenLine("out.mid", r) << "\n";
    for (const auto& t : ListEvents(r.song.bytes)) {
      std::cout << "--\n";
      for (const auto& l : t) std::cout << l << "\n";
    }
  }
}

}  // namespace
