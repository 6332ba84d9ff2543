// A file played in play order: by tick, then track, then order in the track, with each event's
// complete bytes.
#include "state/play_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/hex.h"
#include "tools/dumpgen/smf_writer.h"

namespace state {
namespace {

using testing_support::Hex;
using testing_support::ToHex;

// Writes each event as "track tick index: bytes". The hex text is made inside the loop because the
// next call of Next reuses the byte buffer.
std::vector<std::string> Played(std::span<const std::uint8_t> file) {
  std::vector<std::string> events;
  PlayOrder order(file);
  PlayedEvent event;
  while (order.Next(event)) {
    events.push_back(std::to_string(event.track) + " " + std::to_string(event.tick) + " " +
                     std::to_string(event.index) + ": " +
                     ToHex({event.bytes.begin(), event.bytes.end()}));
  }
  return events;
}

TEST(PlayOrder, EventsComeByTickThenTrackThenTheirOrderInTheTrack) {
  dumpgen::SmfSpec spec;
  spec.runningStatus = true;
  spec.tracks.push_back({{{0, Hex("FF 51 03 07 A1 20")}, {10, Hex("90 3C 40")}}});
  // The deltas 10, 0, 0, 5 add up to ticks 10, 10, 10 and 15. The length bytes 05 and 01 of the F0
  // and F7 events must not appear in the played bytes, while the meta event above keeps its 03.
  spec.tracks.push_back({{{10, Hex("F0 05 7E 7F 09 01 F7")},
                          {0, Hex("B0 07 64")},
                          {0, Hex("B0 0A 40")},  // running status in the file
                          {5, Hex("F7 01 FA")}}});
  // The 7 is the delta of the end-of-track event, expected at 20 + 7 = 27.
  spec.tracks.push_back({{{0, Hex("C0 05")}, {20, Hex("80 3C 00")}}, true, 7});
  spec.division = 96;
  const dumpgen::Bytes file = dumpgen::BuildSmf(spec);

  PlayOrder order(file);
  EXPECT_EQ(order.Format(), 1);
  EXPECT_EQ(order.Division(), 96);
  EXPECT_EQ(order.TrackCount(), 3u);
  // At tick 10, track 0 (its note and its end) comes before track 1.
  EXPECT_EQ(Played(file), (std::vector<std::string>{
                              "0 0 0: FF 51 03 07 A1 20",
                              "2 0 0: C0 05",
                              "0 10 1: 90 3C 40",
                              "0 10 2: FF 2F 00",
                              "1 10 0: F0 7E 7F 09 01 F7",
                              "1 10 1: B0 07 64",
                              "1 10 2: B0 0A 40",
                              "1 15 3: F7 FA",
                              "1 15 4: FF 2F 00",
                              "2 20 1: 80 3C 00",
                              "2 27 2: FF 2F 00",
                          }));
}

TEST(PlayOrder, ATrackEndsAtItsEndOfTrackEventOrWhereTheReaderStops) {
  dumpgen::Bytes file;
  dumpgen::AppendHeaderChunk(file, 1, 2, 480);
  // The second note lies behind the end-of-track event and must not be played.
  dumpgen::AppendChunk(file, "MTrk", Hex("00 90 3C 40  00 FF 2F 00  00 90 3E 40"));
  // The length 7F announces 127 bytes but one follows, so this track stops after its note, without
  // an end-of-track event.
  dumpgen::AppendChunk(file, "MTrk", Hex("00 90 3C 40  00 F0 7F 01"));  // a length past the end
  // Everything is at tick 0, so track 0 plays to its end before track 1 starts.
  EXPECT_EQ(Played(file),
            (std::vector<std::string>{"0 0 0: 90 3C 40", "0 0 1: FF 2F 00", "1 0 0: 90 3C 40"}));
  // The header chunk breaks off inside its length field; like the empty image below, it yields no
  // events.
  EXPECT_TRUE(Played(Hex("4D 54 68 64 00 00")).empty());
  EXPECT_TRUE(Played({}).empty());
}

}  // namespace
}  // namespace state
