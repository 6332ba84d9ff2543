// Songs as sequencers write them: valid files, the same for a seed on every run, laid out as
// they say (the dump where they say, the event that cannot be followed where they say) and
// holding the kinds of events they say they hold, over seeds 1-500.
#include "tools/dumpgen/real_song.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "tests/support/hex.h"
#include "tools/dumpgen/tests/smf_reading.h"
#include "tools/dumpgen/tone_generator.h"

namespace dumpgen {
namespace {

using dumpgen_testing::ParseSmf;
using dumpgen_testing::ReadEvent;
using dumpgen_testing::ReadFile;
using dumpgen_testing::SysExBody;

constexpr std::uint64_t kSeeds = 500;

// A song with its file read by the tests' own reader.
struct ReadSong {
  RealSong song;
  ReadFile file;
};

const std::vector<ReadSong>& Songs() {
  static const std::vector<ReadSong> songs = [] {
    std::vector<ReadSong> all;
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
      RealSong song = MakeRealSong(seed);
      ReadFile file = ParseSmf(song.bytes);
      all.push_back({std::move(song), std::move(file)});
    }
    return all;
  }();
  return songs;
}

bool IsControl(const ReadEvent& e, int controller) {
  return e.bytes.size() == 3 && (e.bytes[0] & 0xF0) == 0xB0 && e.bytes[1] == controller;
}
bool IsBulkBlock(const ReadEvent& e) {
  if (e.bytes[0] != 0xF0) return false;
  const Bytes body = SysExBody(e);
  return body.size() > 3 && body[0] == 0x43 && (body[1] & 0xF0) == 0x00 && body[2] == 0x4C;
}
// The address of a VQ parameter change with `dataBytes` data bytes, or nothing.
std::optional<std::uint32_t> ParameterChangeAddress(const ReadEvent& e, std::size_t dataBytes) {
  if (e.bytes[0] != 0xF0) return std::nullopt;
  const Bytes body = SysExBody(e);
  if (body.size() != 7 + dataBytes || body[0] != 0x43 || (body[1] & 0xF0) != 0x10 ||
      body[2] != 0x4C) {
    return std::nullopt;
  }
  return std::uint32_t{body[3]} << 16 | std::uint32_t{body[4]} << 8 | body[5];
}
bool SysExStarts(const ReadEvent& e, const Bytes& head) {
  if (e.bytes[0] != 0xF0) return false;
  const Bytes body = SysExBody(e);
  return body.size() >= head.size() && std::equal(head.begin(), head.end(), body.begin());
}
// A non-registered parameter: control change 99 `msb` and then 98 with an LSB `lsb` accepts,
// on one channel, at `i` and the event after it.
bool IsNrpnAt(const std::vector<ReadEvent>& events, std::size_t i,
              const std::function<bool(int msb, int lsb)>& accepts) {
  if (i + 1 >= events.size() || !IsControl(events[i], 99) || !IsControl(events[i + 1], 98) ||
      events[i].bytes[0] != events[i + 1].bytes[0]) {
    return false;
  }
  return accepts(events[i].bytes[2], events[i + 1].bytes[2]);
}

// Whether the event at `i` of a track is one of the kind's.
using KindTest = std::function<bool(const std::vector<ReadEvent>& events, std::size_t i)>;

const std::map<SongKind, KindTest>& KindTests() {
  const auto one = [](std::function<bool(const ReadEvent&)> test) -> KindTest {
    return [test](const std::vector<ReadEvent>& events, std::size_t i) { return test(events[i]); };
  };
  const auto address = [](std::size_t dataBytes, std::function<bool(std::uint32_t)> test) {
    return [=](const std::vector<ReadEvent>& events, std::size_t i) {
      const std::optional<std::uint32_t> at = ParameterChangeAddress(events[i], dataBytes);
      return at && test(*at);
    };
  };
  const auto controls = [one](int low, int high) {
    return one([=](const ReadEvent& e) {
      return e.bytes.size() == 3 && (e.bytes[0] & 0xF0) == 0xB0 && e.bytes[1] >= low &&
             e.bytes[1] <= high;
    });
  };
  const auto nrpn = [](std::function<bool(int, int)> accepts) {
    return [=](const std::vector<ReadEvent>& events, std::size_t i) {
      return IsNrpnAt(events, i, accepts);
    };
  };
  static const std::map<SongKind, KindTest> tests = {
      {SongKind::kSystemOn, one([](const ReadEvent& e) {
         return SysExStarts(e, {0x7E, 0x7F, 0x09, 0x01, 0xF7}) ||
                SysExStarts(e, {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7});
       })},
      {SongKind::kProgramChange,
       one([](const ReadEvent& e) { return (e.bytes[0] & 0xF0) == 0xC0; })},
      {SongKind::kVoiceByteByByte, address(1,
                                           [](std::uint32_t a) {
                                             return (a >> 16) == 0x08 && ((a >> 8) & 0xFF) < 16 &&
                                                    (a & 0xFF) >= 1 && (a & 0xFF) <= 3;
                                           })},
      {SongKind::kPartNrpn, nrpn([](int msb, int lsb) {
         return msb == 1 &&
                (lsb == 0x20 || lsb == 0x21 || lsb == 0x63 || lsb == 0x64 || lsb == 0x66);
       })},
      {SongKind::kSoundControllers, controls(71, 74)},
      {SongKind::kPitchBendRange,
       [](const std::vector<ReadEvent>& events, std::size_t i) {
         return i + 2 < events.size() && IsControl(events[i], 101) && events[i].bytes[2] == 0 &&
                IsControl(events[i + 1], 100) && events[i + 1].bytes[2] == 0 &&
                IsControl(events[i + 2], 6);
       }},
      {SongKind::kEffectType,
       address(2, [](std::uint32_t a) { return a == 0x020100 || a == 0x020120 || a == 0x020140; })},
      {SongKind::kLayeredParts, address(1,
                                        [](std::uint32_t a) {
                                          return (a >> 16) == 0x08 && ((a >> 8) & 0xFF) < 16 &&
                                                 (a & 0xFF) == 0x04;
                                        })},
      {SongKind::kDisplayText,
       [](const std::vector<ReadEvent>& events, std::size_t i) {
         const Bytes head = {0x43, 0x10, 0x4C, 0x06, 0x00, 0x00};
         return SysExStarts(events[i], head) && SysExBody(events[i]).size() > head.size() + 1;
       }},
      {SongKind::kInsertionPast, address(1,
                                         [](std::uint32_t a) {
                                           return (a >= 0x030030 && a <= 0x03007F) ||
                                                  (a >> 8) == 0x0301;
                                         })},
      {SongKind::kPartPast, address(1,
                                    [](std::uint32_t a) {
                                      return (a >> 16) == 0x08 && ((a >> 8) & 0xFF) < 16 &&
                                             (a & 0xFF) >= 0x72 && (a & 0xFF) <= 0x77;
                                    })},
      {SongKind::kPartAbove16, address(1,
                                       [](std::uint32_t a) {
                                         return (a >> 16) == 0x08 && ((a >> 8) & 0xFF) >= 0x10 &&
                                                ((a >> 8) & 0xFF) <= 0x1F;
                                       })},
      {SongKind::kOtherModel, one([](const ReadEvent& e) {
         return SysExStarts(e, {0x43, 0x10, 0x49}) || SysExStarts(e, {0x43, 0x73});
       })},
      {SongKind::kEqNrpn,
       nrpn([](int msb, int lsb) { return msb == 1 && lsb >= 0x30 && lsb <= 0x35; })},
      {SongKind::kDrumNrpnOutside,
       nrpn([](int msb, int) { return (msb >= 0x30 && msb <= 0x34) || msb == 0x24; })},
      {SongKind::kPedals, one([](const ReadEvent& e) {
         return IsControl(e, 67) || IsControl(e, 84) || IsControl(e, 95);
       })},
      {SongKind::kOtherMaker, one([](const ReadEvent& e) { return SysExStarts(e, {0x41}); })},
      {SongKind::kUniversalMode, one([](const ReadEvent& e) {
         return SysExStarts(e, {0x7E, 0x7F, 0x09, 0x03, 0xF7});
       })},
      {SongKind::kUnselectedDataEntry,
       // A data entry right after the null parameter or after no parameter number at all in the
       // track on that channel.
       [](const std::vector<ReadEvent>& events, std::size_t i) {
         if (!IsControl(events[i], 6)) return false;
         for (std::size_t k = i; k-- > 0;) {
           const ReadEvent& e = events[k];
           if (e.bytes[0] != events[i].bytes[0]) continue;
           if (IsControl(e, 100) || IsControl(e, 98)) return IsControl(e, 100) && e.bytes[2] == 127;
           if (IsControl(e, 6)) return false;
         }
         return true;
       }},
      {SongKind::kController75To78, controls(75, 78)},
      {SongKind::kNotesAtTickZero, one([](const ReadEvent& e) {
         return e.tick == 0 && (e.bytes[0] & 0xF0) == 0x90 && e.bytes.size() == 3 && e.bytes[2] > 0;
       })},
  };
  return tests;
}

// Whether any event of the song, before its dump's first block or anywhere, is of the kind.
bool Finds(const ReadSong& read, SongKind kind, bool beforeDumpOnly) {
  const KindTest& test = KindTests().at(kind);
  for (const dumpgen_testing::ReadTrack& track : read.file.tracks) {
    for (std::size_t i = 0; i < track.events.size(); ++i) {
      if (beforeDumpOnly && track.events[i].tick >= read.song.dumpTick) break;
      if (test(track.events, i)) return true;
    }
  }
  return false;
}

std::size_t BulkBlockCount(const dumpgen_testing::ReadTrack& track) {
  return static_cast<std::size_t>(
      std::count_if(track.events.begin(), track.events.end(), IsBulkBlock));
}

TEST(RealSong, TheSameSeedMakesTheSameSongAndAnotherSeedAnother) {
  for (std::uint64_t seed : {1u, 77u, 425u}) {
    EXPECT_EQ(MakeRealSong(seed).bytes, Songs()[seed - 1].song.bytes) << "seed " << seed;
    EXPECT_NE(MakeRealSong(seed + 1).bytes, Songs()[seed - 1].song.bytes) << "seed " << seed;
  }
}

TEST(RealSong, EverySongIsAFormat1FileWithItsDumpWhereItSays) {
  const std::size_t wholeDump = ToneGenerator().blocks().size();
  for (const ReadSong& read : Songs()) {
    const RealSong& song = read.song;
    SCOPED_TRACE("a song of " + std::to_string(song.trackCount) + " tracks");
    EXPECT_EQ(read.file.format, 1u);
    EXPECT_EQ(read.file.trackCount, read.file.tracks.size());
    ASSERT_EQ(read.file.tracks.size(), static_cast<std::size_t>(song.trackCount));
    ASSERT_GE(song.trackCount, 4);
    ASSERT_LE(song.trackCount, 24);
    // The dump is in the one track, its first block at the tick the song says.
    for (int t = 0; t < song.trackCount; ++t) {
      const std::size_t blocks = BulkBlockCount(read.file.tracks[static_cast<std::size_t>(t)]);
      if (t != song.dumpTrack) {
        EXPECT_EQ(blocks, 0u) << "track " << t + 1;
        continue;
      }
      EXPECT_EQ(blocks == wholeDump, !song.Holds(SongKind::kPartialDump)) << blocks << " blocks";
      const auto& events = read.file.tracks[static_cast<std::size_t>(t)].events;
      const auto first = std::find_if(events.begin(), events.end(), IsBulkBlock);
      ASSERT_NE(first, events.end());
      EXPECT_EQ(first->tick, song.dumpTick);
      if (song.place == DumpPlace::kOwnTrack) {
        // A name, the dump and the end of the track: nothing else.
        EXPECT_EQ(events.size(), blocks + 2);
      }
    }
    if (song.place == DumpPlace::kVeryStart) {
      EXPECT_EQ(song.dumpTick, 0u);
    }
  }
}

TEST(RealSong, ManySongsHaveMoreThan16TracksAndDumpsLieInEveryPlace) {
  std::map<std::string, int> seen;
  for (const ReadSong& read : Songs()) {
    const RealSong& song = read.song;
    if (song.trackCount > 16) ++seen["more than 16 tracks"];
    if (song.dumpTrack >= 16) ++seen["the dump past track 16"];
    if (song.trackCount == 24 && song.dumpTrack == 23) ++seen["the dump in track 24"];
    if (song.dumpTrack == 0) ++seen["the dump in track 1"];
    ++seen[std::string(DumpPlaceName(song.place))];
    // The set-up is spread: tracks other than the dump's that send channel messages or System
    // Exclusive before the music starts.
    int setUpTracks = 0;
    for (const dumpgen_testing::ReadTrack& track : read.file.tracks) {
      for (const ReadEvent& e : track.events) {
        if ((e.bytes[0] & 0xF0) == 0x90) break;
        if (e.bytes[0] != 0xFF && !IsBulkBlock(e)) {
          ++setUpTracks;
          break;
        }
      }
    }
    if (setUpTracks >= 3) ++seen["a set-up in 3 tracks or more"];
  }
  const std::pair<const char*, int> kAtLeast[] = {
      {"more than 16 tracks", 120}, {"the dump past track 16", 30},
      {"the dump in track 24", 5},  {"the dump in track 1", 30},
      {"after the set-up", 150},    {"in a track of its own", 80},
      {"at the very start", 80},    {"a set-up in 3 tracks or more", 350},
  };
  for (const auto& [what, least] : kAtLeast) EXPECT_GE(seen[what], least) << what;
}

// Every kind a song says it holds is in its file, and every kind is in some songs. The kinds
// that cannot be followed are before the dump in the songs that say so and in no other.
TEST(RealSong, SongsHoldTheKindsTheySay) {
  std::map<SongKind, int> holding;
  for (const ReadSong& read : Songs()) {
    for (int k = 0; k < kSongKindCount; ++k) {
      const auto kind = static_cast<SongKind>(k);
      if (!read.song.Holds(kind)) continue;
      ++holding[kind];
      if (!KindTests().contains(kind)) continue;  // the layout's kinds: tested on their own
      EXPECT_TRUE(Finds(read, kind, false))
          << SongKindName(kind) << ", song of " << read.song.trackCount << " tracks";
    }
    // The music sends data entries and control changes 75-78 of its own, after the dump.
    for (SongKind kind :
         {SongKind::kOtherMaker, SongKind::kUniversalMode, SongKind::kController75To78}) {
      EXPECT_EQ(Finds(read, kind, true), read.song.Holds(kind)) << SongKindName(kind);
    }
  }
  for (int k = 0; k < kSongKindCount; ++k) {
    const auto kind = static_cast<SongKind>(k);
    EXPECT_GE(holding[kind], 2) << SongKindName(kind);
  }
}

// The event that cannot be followed: one in fifty songs, each kind in turn, in the track and at
// the tick the song says, after every System On and before the dump.
TEST(RealSong, TheEventThatCannotBeFollowedIsWhereTheSongSays) {
  int songs = 0;
  for (const ReadSong& read : Songs()) {
    const RealSong& song = read.song;
    if (song.cannotFollow.empty()) continue;
    ++songs;
    ASSERT_EQ(song.cannotFollow.size(), 1u);
    const RealSong::Unfollowable& event = song.cannotFollow[0];
    EXPECT_TRUE(song.Holds(event.kind));
    EXPECT_NE(song.place, DumpPlace::kVeryStart);
    EXPECT_LT(event.tick, song.dumpTick);
    const auto& events = read.file.tracks.at(static_cast<std::size_t>(event.track)).events;
    bool found = false;
    for (std::size_t i = 0; i < events.size(); ++i) {
      found = found || (events[i].tick == event.tick && KindTests().at(event.kind)(events, i));
    }
    EXPECT_TRUE(found) << SongKindName(event.kind) << " in track " << event.track + 1 << " at tick "
                       << event.tick;
    for (const dumpgen_testing::ReadTrack& track : read.file.tracks) {
      for (std::size_t i = 0; i < track.events.size(); ++i) {
        if (KindTests().at(SongKind::kSystemOn)(track.events, i)) {
          EXPECT_LT(track.events[i].tick, event.tick) << "a System On after it";
        }
      }
    }
  }
  EXPECT_EQ(songs, static_cast<int>(kSeeds / 50));
}

}  // namespace
}  // namespace dumpgen
