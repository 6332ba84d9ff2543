// Over many generated songs: the written song is the input with its dump blocks replaced by the
// set-up events, every other event kept with its bytes, moved by whole bars or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "song/dump_blocks.h"
#include "song/song.h"
#include "song/song_reader.h"
#include "song/song_state.h"
#include "song/tests/song_test_support.h"
#include "state/play_order.h"
#include "tools/dumpgen/dump_settings.h"
#include "tools/dumpgen/smf_writer.h"
#include "tools/dumpgen/song_events.h"

namespace {

using song_testing::Bytes;
using song_testing::SetupOf;
using song_testing::SongOf;
using testing_support::ToHex;

class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  unsigned Below(unsigned n) { return static_cast<unsigned>(engine_() % n); }
  bool OneIn(unsigned n) { return Below(n) == 0; }

 private:
  std::mt19937 engine_;
};

struct GeneratedSong {
  Bytes bytes;
  int dumpTrack = 0;
  std::uint32_t dumpTick = 0;
};

// A channel message on `channel`, now and then a program change.
Bytes ChannelEvent(Random& random, unsigned channel) {
  const auto c = static_cast<std::uint8_t>(channel);
  if (random.OneIn(8))
    return {static_cast<std::uint8_t>(0xC0 | c), static_cast<std::uint8_t>(random.Below(128))};
  if (random.OneIn(4))
    return {static_cast<std::uint8_t>(0xB0 | c), 11, static_cast<std::uint8_t>(random.Below(128))};
  return {static_cast<std::uint8_t>(0x90 | c), static_cast<std::uint8_t>(36 + random.Below(48)),
          static_cast<std::uint8_t>(random.Below(128))};
}

Bytes Note(Random& random, unsigned channel) {
  return {static_cast<std::uint8_t>(0x90 | channel),
          static_cast<std::uint8_t>(36 + random.Below(48)),
          static_cast<std::uint8_t>(random.Below(128))};
}

dumpgen::DumpSettings Settings(Random& random) {
  if (random.OneIn(3)) return dumpgen::ExampleSettings();
  dumpgen::DumpSettings settings;
  if (random.OneIn(2)) settings.masterVolume = static_cast<std::uint8_t>(random.Below(128));
  for (int part = 0; part < dumpgen::kPartCount; ++part) {
    if (random.OneIn(4)) settings.parts[part].volume = static_cast<std::uint8_t>(random.Below(128));
    if (random.OneIn(6))
      settings.parts[part].pan = static_cast<std::uint8_t>(1 + random.Below(127));
  }
  return settings;
}

// What a song sends to set a channel up before its dump: now and then a reset and the master
// volume, then the part's volume, pan, voice, controllers no parameter holds, pitch bend and
// its range, and a parameter change.
std::vector<Bytes> SetUpMessages(Random& random, unsigned channel) {
  const auto c = static_cast<std::uint8_t>(channel);
  const auto any = [&] { return static_cast<std::uint8_t>(random.Below(128)); };
  std::vector<Bytes> messages;
  if (random.OneIn(3))
    messages.push_back(random.OneIn(2) ? dumpgen::GmSystemOn() : dumpgen::VqSystemOn());
  if (random.OneIn(4)) messages.push_back(dumpgen::MasterVolumeMessage(any()));
  if (random.OneIn(2)) messages.push_back(dumpgen::ControlChange(c, 7, any()));
  if (random.OneIn(2))
    messages.push_back(
        dumpgen::ControlChange(c, 10, static_cast<std::uint8_t>(1 + random.Below(127))));
  if (random.OneIn(3)) {
    messages.push_back(dumpgen::ControlChange(c, 0, 0));
    messages.push_back(dumpgen::ControlChange(c, 32, 0));
    messages.push_back(dumpgen::ProgramChange(c, any()));
  }
  if (random.OneIn(3)) messages.push_back(dumpgen::ControlChange(c, 1, any()));
  if (random.OneIn(3)) messages.push_back(dumpgen::ControlChange(c, 11, any()));
  if (random.OneIn(4)) messages.push_back(dumpgen::ControlChange(c, 64, random.OneIn(2) ? 127 : 0));
  if (random.OneIn(4))
    messages.push_back(dumpgen::PitchBend(c, static_cast<std::uint16_t>(random.Below(16384))));
  if (random.OneIn(4)) {
    for (Bytes& message : dumpgen::PitchBendRange(c, static_cast<std::uint8_t>(random.Below(13)))) {
      messages.push_back(std::move(message));
    }
  }
  if (random.OneIn(4)) {
    const std::uint8_t volume[] = {any()};
    messages.push_back(dumpgen::ParameterChange(0, 0x080000u | channel << 8 | 0x0B, volume));
  }
  return messages;
}

// A whole dump, or now and then a part of it: its effect blocks, or some parts.
std::vector<dumpgen::Event> Dump(Random& random) {
  const dumpgen::DumpSettings settings = Settings(random);
  const std::uint32_t spacing = random.Below(6);
  if (!random.OneIn(3)) return dumpgen::DumpEvents(settings, 0, spacing);
  dumpgen::DumpPart part;
  part.effects = random.OneIn(2);
  part.parts = static_cast<std::uint16_t>(random.OneIn(2) ? random.Below(0x10000) : 0);
  if (!part.effects && part.parts == 0) part.parts = 0x0003;
  return dumpgen::PartialDumpEvents(settings, part, 0, spacing);
}

GeneratedSong Generate(Random& random) {
  static constexpr std::uint16_t kDivisions[] = {96, 120, 384, 480, 960, 0xE728, 0xE250};
  dumpgen::SmfSpec spec;
  const int tracks = 1 + static_cast<int>(random.Below(5));
  spec.format = tracks == 1 ? 0 : 1;
  spec.division = kDivisions[random.Below(std::size(kDivisions))];
  spec.runningStatus = random.OneIn(2);

  GeneratedSong song;
  song.dumpTrack = static_cast<int>(random.Below(static_cast<unsigned>(tracks)));
  song.dumpTick = random.OneIn(2) ? 0 : random.Below(4000);
  // Half of the songs leave room for the set-up: nothing after the dump for a while.
  const bool room = random.OneIn(2);
  const std::uint32_t roomEnd = song.dumpTick + 20000;
  for (int t = 0; t < tracks; ++t) {
    dumpgen::Track track;
    std::uint32_t now = 0;
    auto add = [&](std::uint32_t tick, Bytes bytes) {
      track.events.push_back({tick - now, std::move(bytes)});
      now = tick;
    };
    if (random.OneIn(2)) add(0, dumpgen::TrackNameEvent("Track " + std::to_string(t)));
    if (t == 0 && random.OneIn(2)) {
      add(0, dumpgen::TimeSignatureEvent(static_cast<std::uint8_t>(2 + random.Below(6)),
                                         static_cast<std::uint8_t>(1 + random.Below(3))));
    }
    if (t == 0 && random.OneIn(2)) add(0, dumpgen::TempoEvent(250000 + random.Below(1000000)));
    // Set-up messages at the start, where they play before the dump.
    if (random.OneIn(2) && (t <= song.dumpTrack || song.dumpTick > 0)) {
      for (Bytes& message : SetUpMessages(random, static_cast<unsigned>(t))) {
        add(0, std::move(message));
      }
    }
    std::uint32_t tick = 0;
    bool dumped = t != song.dumpTrack;
    const int events = static_cast<int>(random.Below(40));
    for (int e = 0; e < events || !dumped; ++e) {
      tick += random.OneIn(3) ? 0 : random.Below(600);
      if (!dumped && tick >= song.dumpTick) {
        tick = std::max(tick, song.dumpTick);
        song.dumpTick = tick;
        for (dumpgen::Event& block : Dump(random)) {
          tick += block.delta;
          add(tick, std::move(block.bytes));
          if (!room && random.OneIn(40)) add(tick, dumpgen::TextMetaEvent(0x06, "in the dump"));
        }
        dumped = true;
        continue;
      }
      const bool afterDump = t == song.dumpTrack ? dumped : tick >= song.dumpTick;
      if (room && afterDump) tick = std::max(tick, roomEnd);
      if (t == 0 && random.OneIn(12)) {
        add(tick, dumpgen::TempoEvent(200000 + random.Below(1000000)));
      } else {
        Bytes event = ChannelEvent(random, static_cast<unsigned>(t));
        // No program change while the dump plays: the dump's voice would follow it in the
        // original and come before it in the song.
        const bool duringDump = tick >= song.dumpTick && tick <= song.dumpTick + 1000;
        if (duringDump && (event[0] & 0xF0) == 0xC0) event = Note(random, static_cast<unsigned>(t));
        add(tick, std::move(event));
      }
    }
    track.endDelta = random.Below(2000);
    spec.tracks.push_back(std::move(track));
  }
  song.bytes = dumpgen::BuildSmf(spec);
  return song;
}

// An event as the property compares it: its tick and its bytes, status byte present.
struct Compared {
  std::uint64_t tick;
  std::string bytes;
  bool operator==(const Compared&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Compared& c) {
  return out << c.tick << ": " << c.bytes;
}

TEST(SongPropertyTest, TheSongIsItsInputWithTheSetUpInPlaceOfTheDump) {
  Random random(20261220);
  int moved = 0;
  int fromPowerOn = 0;
  int ownSystemOn = 0;  // against the state, after the song's own System On
  int atTheStart = 0;   // against the state, the set-up's System Ons at the start
  for (int n = 0; n < 150; ++n) {
    SCOPED_TRACE("song " + std::to_string(n));
    const GeneratedSong generated = Generate(random);
    const VqLevel level = kLevels[n % 3];
    const ConversionResult setup = SetupOf(generated.bytes, level);
    ASSERT_EQ(setup.outcome, ConversionResult::Outcome::Converted);
    ASSERT_EQ(setup.dumpTrack, generated.dumpTrack);
    song::SongOptions options;
    options.level = level;
    const song::SongResult result =
        song::MakeSong(generated.bytes, setup.output, setup.dumpTrack, options);
    ASSERT_TRUE(result.made) << result.refusal;

    const song::SongReading inReading = song::ReadSong(generated.bytes);
    const song::SongReading outReading = song::ReadSong(result.bytes);
    ASSERT_TRUE(inReading.song && outReading.song) << outReading.refusal;
    const song::Song& in = *inReading.song;
    const song::Song& out = *outReading.song;
    ASSERT_EQ(out.tracks.size(), in.tracks.size());
    EXPECT_EQ(ToHex(Bytes(result.bytes.begin(), result.bytes.begin() + 14)),
              ToHex(Bytes(generated.bytes.begin(), generated.bytes.begin() + 14)));

    const std::uint64_t start = generated.dumpTick;
    const std::uint64_t shift = result.shift;
    // A song whose events before the dump leave the tone generator at power-on takes the set-up
    // file's events; another one a set-up made against the state it finds, without a System On.
    const song::SetupEvents expected = song::SetupEventsOf(setup.output);
    const std::size_t setupCount = result.setupEvents;
    const std::size_t startCount = result.startEvents;
    const std::uint64_t startShift = result.startShift;
    if (result.fromPowerOn) {
      ++fromPowerOn;
      EXPECT_EQ(setupCount, expected.events.size());
    } else if (startCount > 0) {
      ++atTheStart;
    } else {
      ++ownSystemOn;
    }
    std::uint64_t setupEnd = start;
    std::uint64_t earliestFollowing = UINT64_MAX;

    for (std::size_t t = 0; t < in.tracks.size(); ++t) {
      SCOPED_TRACE("track " + std::to_string(t));
      const std::vector<song::SongEvent> inEvents = song_testing::EventsOf(in, in.tracks[t]);
      const std::vector<song::SongEvent> outEvents = song_testing::EventsOf(out, out.tracks[t]);
      ASSERT_TRUE(outEvents.back().IsEndOfTrack(out.file));
      std::vector<Compared> want;
      std::vector<Compared> got;
      // The notes at T of an earlier track, or of the dump track before its first block,
      // follow the set-up: each Note On, and after it a Note Off or key pressure of its key
      // and channel pressure of its channel; after the events of their track that stay there,
      // in their order.
      std::set<int> keys, channels;
      const auto musicAtStart = [&](const song::SongEvent& event) {
        const std::uint8_t kind = event.status & 0xF0;
        if (static_cast<int>(t) > generated.dumpTrack || event.tick != start) return false;
        if (kind != 0x80 && kind != 0x90 && kind != 0xA0 && kind != 0xD0) return false;
        const Bytes bytes = event.Full(in.file);
        if (kind == 0xD0) return channels.count(event.status & 0x0F) > 0;
        const int key = (event.status & 0x0F) * 128 + bytes[1];
        if (kind == 0x90 && bytes[2] != 0) {
          keys.insert(key);
          channels.insert(event.status & 0x0F);
          return true;
        }
        return keys.count(key) > 0;
      };
      std::vector<bool> atStart;
      for (const song::SongEvent& event : inEvents) atStart.push_back(musicAtStart(event));
      if (static_cast<int>(t) == generated.dumpTrack) {
        // The set-up events, those of the set-up file in their order, follow the events before
        // the first block but its notes at T. A set-up whose System On messages go to the
        // start has them in front of every event but the meta events at tick 0.
        std::size_t before = 0;
        std::size_t music = 0;
        for (; !song::IsBulkDumpBlock(in, inEvents[before]); ++before) {
          music += atStart[before] ? 1 : 0;
        }
        std::size_t head = 0;
        while (startCount > 0 && head < before && inEvents[head].tick == 0 &&
               inEvents[head].IsMeta()) {
          ++head;
        }
        ASSERT_GE(outEvents.size(), before + startCount + setupCount + 1);
        for (std::size_t i = head; i < head + startCount; ++i) {
          EXPECT_TRUE(song::IsSystemOn(out, outEvents[i])) << i;
        }
        const std::size_t setupAt = before - music + startCount;
        for (std::size_t i = 0; i < setupCount; ++i) {
          const song::SongEvent& event = outEvents[setupAt + i];
          if (result.fromPowerOn) {
            EXPECT_EQ(ToHex(event.Full(out.file)), ToHex(expected.events[i]));
          } else {
            EXPECT_FALSE(song::IsSystemOn(out, event)) << i;
          }
          EXPECT_GE(event.tick, setupEnd);
          setupEnd = event.tick;
        }
        // Without them, and without the shift after them, the track is its input without the
        // blocks (the End of Track aside, which stays after the last event).
        for (int pass = 0; pass < 3; ++pass) {
          for (std::size_t i = 0; i + 1 < inEvents.size(); ++i) {
            const int order = i >= before ? 2 : atStart[i] ? 1 : 0;
            if (order == pass && !song::IsBulkDumpBlock(in, inEvents[i])) {
              want.push_back({inEvents[i].tick, ToHex(inEvents[i].Full(in.file))});
            }
          }
        }
        for (std::size_t i = 0; i + 1 < outEvents.size(); ++i) {
          if (i >= head && i < head + startCount) continue;
          if (i >= setupAt && i < setupAt + setupCount) continue;
          const bool follows = i >= setupAt + setupCount;
          if (follows) earliestFollowing = std::min(earliestFollowing, outEvents[i].tick);
          const std::uint64_t moved = (i < head ? 0 : startShift) + (follows ? shift : 0);
          got.push_back({outEvents[i].tick - moved, ToHex(outEvents[i].Full(out.file))});
        }
        EXPECT_EQ(got, want);
        continue;
      }
      // Another track: every event with its bytes as they stood, running status too; from
      // the first one after T (or at T in a later track, and neither a meta event nor a System
      // On) on, moved by the shift, and so are the notes at T of an earlier track, written
      // after the events that stay (the End of Track last).
      ASSERT_EQ(outEvents.size(), inEvents.size());
      bool follows = false;
      bool movedForStart = false;
      std::vector<Compared> stay, notes, rest;
      std::vector<bool> running[3];
      for (std::size_t i = 0; i < inEvents.size(); ++i) {
        const song::SongEvent& event = inEvents[i];
        movedForStart = movedForStart || event.tick > 0 || !event.IsMeta();
        // At T in play order: earlier tracks play before the dump, later ones after it.
        follows = follows || event.tick > start ||
                  (event.tick == start && static_cast<int>(t) > generated.dumpTrack &&
                   !event.IsMeta() && !song::IsSystemOn(in, event));
        const bool note = !follows && atStart[i];
        if ((follows || note) && !event.IsEndOfTrack(in.file)) {
          earliestFollowing = std::min(earliestFollowing, event.tick + startShift + shift);
        }
        const std::uint64_t moved =
            (movedForStart ? startShift : 0) + (follows || note ? shift : 0);
        const int group = follows || event.IsEndOfTrack(in.file) ? 2 : note ? 1 : 0;
        (group == 0   ? stay
         : group == 1 ? notes
                      : rest)
            .push_back({event.tick + moved, ToHex(event.Full(in.file))});
        running[group].push_back(event.runningStatus);
      }
      want = stay;
      want.insert(want.end(), notes.begin(), notes.end());
      want.insert(want.end(), rest.begin(), rest.end());
      std::vector<bool> wantRunning = running[0];
      for (int g : {1, 2})
        wantRunning.insert(wantRunning.end(), running[g].begin(), running[g].end());
      for (std::size_t i = 0; i < outEvents.size(); ++i) {
        got.push_back({outEvents[i].tick, ToHex(outEvents[i].Full(out.file))});
        // A moved note may need its status byte where it now follows another status.
        if (notes.empty()) {
          EXPECT_EQ(outEvents[i].runningStatus, wantRunning[i]) << i;
        } else {
          EXPECT_TRUE(wantRunning[i] || !outEvents[i].runningStatus) << i;
        }
      }
      EXPECT_EQ(got, want);
    }

    // Every note from T on keeps its length: the ticks from each Note On to the Note Off that
    // ends it (the next of its channel and key in its track) are those of the original. (A note
    // that sounds across T is held longer by the shift.)
    {
      const auto lengths = [](const song::Song& file, std::uint64_t from) {
        std::vector<std::uint64_t> all;
        for (const song::SongTrack& track : file.tracks) {
          std::map<int, std::uint64_t> sounding;  // channel * 128 + key -> its Note On's tick
          for (const song::SongEvent& event : song_testing::EventsOf(file, track)) {
            const std::uint8_t kind = event.status & 0xF0;
            if (kind != 0x80 && kind != 0x90) continue;
            const Bytes bytes = event.Full(file.file);
            const int key = (event.status & 0x0F) * 128 + bytes[1];
            const bool on = kind == 0x90 && bytes[2] != 0;
            if (const auto it = sounding.find(key); it != sounding.end()) {
              if (it->second >= from) all.push_back(event.tick - it->second);
              sounding.erase(it);
            }
            if (on) sounding[key] = event.tick;
          }
        }
        std::sort(all.begin(), all.end());
        return all;
      };
      EXPECT_EQ(lengths(out, start + startShift), lengths(in, start));
    }

    // On the tone generator's state the song ends as its original does.
    {
      const auto played = [](const Bytes& file) {
        state::ToneState now;
        state::PlayOrder play(file);
        for (state::PlayedEvent event; play.Next(event);) now.Apply(event.bytes);
        return now;
      };
      EXPECT_EQ(song::FirstDifference(played(generated.bytes), played(result.bytes), level), "");
    }

    // Nothing that follows the set-up plays before its end; a shift is whole bars.
    if (earliestFollowing != UINT64_MAX) {
      EXPECT_GE(earliestFollowing, setupEnd);
    }
    if (result.bars > 0) {
      ++moved;
      EXPECT_EQ(shift % result.bars, 0u);
    } else {
      EXPECT_EQ(shift, 0u);
    }
  }
  // The generated songs cover both: songs that move and songs that keep their timing.
  EXPECT_GT(moved, 40);
  EXPECT_LT(moved, 110);
  // And every kind of set-up: from power-on, and against the state the dump finds after the
  // song's own System On or with the System Ons at the start.
  EXPECT_GT(fromPowerOn, 10);
  EXPECT_GT(ownSystemOn, 10);
  EXPECT_GT(atTheStart, 10);
}

}  // namespace
