#include "song/song_plan.h"

#include <algorithm>
#include <limits>

#include "song/dump_blocks.h"

namespace song {
namespace {

constexpr std::uint8_t kMetaTempo = 0x51;
constexpr std::uint8_t kMetaTimeSignature = 0x58;

std::uint8_t MetaType(const Song& song, const SongEvent& event) {
  return event.IsMeta() ? song.file[event.eventAt + 1] : 0;
}

// The tempo of a tempo meta event (FF 51 03 tt tt tt), or 0 when it is not one.
std::uint32_t TempoOf(const Song& song, const SongEvent& event) {
  if (MetaType(song, event) != kMetaTempo) return 0;
  const auto body = event.Body(song.file);  // 03 tt tt tt
  if (body.size() != 4 || body[0] != 3) return 0;
  return (std::uint32_t{body[1]} << 16) | (std::uint32_t{body[2]} << 8) | body[3];
}

bool MeterOf(const Song& song, const SongEvent& event, TimeSignature* meter) {
  if (MetaType(song, event) != kMetaTimeSignature) return false;
  const auto body = event.Body(song.file);  // 04 nn dd cc bb
  if (body.size() < 3 || body[0] < 2) return false;
  meter->numerator = body[1];
  meter->denominatorPower = body[2];
  return true;
}

// The index of the first event of another track that must follow a set-up starting at T.
std::size_t FirstFollowingOther(const SongTrack& track, std::uint64_t start) {
  for (std::size_t i = 0; i < track.events.size(); ++i) {
    const SongEvent& event = track.events[i];
    if (event.tick > start || (event.tick == start && !event.IsMeta())) return i;
  }
  return track.events.size();
}

// The set-up's song ticks from T, each gap counted with `clock`.
std::vector<std::uint64_t> PlaceSetup(std::uint64_t start,
                                      const std::vector<std::uint32_t>& setupFileTicks,
                                      const SongClock& clock) {
  std::vector<std::uint64_t> ticks;
  ticks.reserve(setupFileTicks.size());
  std::uint64_t now = start;
  std::uint32_t previous = 0;
  for (std::uint32_t at : setupFileTicks) {
    now += SongTicksFor(at - previous, clock);
    previous = at;
    ticks.push_back(now);
  }
  return ticks;
}

}  // namespace

SongPlan PlanSong(const Song& song, int dumpTrack,
                  const std::vector<std::uint32_t>& setupFileTicks) {
  SongPlan plan;
  plan.dumpTrack = dumpTrack;
  plan.clock.division = song.division;
  const SongTrack& dump = song.tracks[static_cast<std::size_t>(dumpTrack)];

  // The blocks of the dump track, and T.
  plan.removed.assign(dump.events.size(), false);
  std::size_t firstBlock = dump.events.size();
  for (std::size_t i = 0; i < dump.events.size(); ++i) {
    if (!IsBulkDumpBlock(song, dump.events[i])) continue;
    plan.removed[i] = true;
    ++plan.removedBlocks;
    firstBlock = std::min(firstBlock, i);
  }
  plan.setupStart = dump.events[firstBlock].tick;

  // Which events follow the set-up, track by track.
  plan.firstFollowing.resize(song.tracks.size());
  for (std::size_t t = 0; t < song.tracks.size(); ++t) {
    if (static_cast<int>(t) == dumpTrack) {
      plan.firstFollowing[t] = firstBlock;
      continue;
    }
    plan.firstFollowing[t] = FirstFollowingOther(song.tracks[t], plan.setupStart);
    if (static_cast<int>(t) > dumpTrack && HoldsBulkDump(song, song.tracks[t])) {
      plan.otherDumpTracks.push_back(static_cast<int>(t));
    }
  }

  // The tempo and the time signature in effect at T: the last of those that stay where they
  // are (all of them lie at T or before), the later track winning at the same tick.
  std::uint64_t tempoTick = 0;
  std::uint64_t meterTick = 0;
  bool tempoSeen = false;
  bool meterSeen = false;
  for (std::size_t t = 0; t < song.tracks.size(); ++t) {
    const SongTrack& track = song.tracks[t];
    for (std::size_t i = 0; i < plan.firstFollowing[t]; ++i) {
      const SongEvent& event = track.events[i];
      if (const std::uint32_t tempo = TempoOf(song, event);
          tempo != 0 && (!tempoSeen || event.tick >= tempoTick)) {
        plan.clock.tempo = tempo;
        tempoTick = event.tick;
        tempoSeen = true;
      }
      TimeSignature meter;
      if (MeterOf(song, event, &meter) && (!meterSeen || event.tick >= meterTick)) {
        plan.meter = meter;
        meterTick = event.tick;
        meterSeen = true;
      }
    }
  }

  // The set-up at the fastest tempo from T to its end. A faster tempo lengthens the set-up,
  // which may take in a further tempo change: repeat until nothing changes.
  const auto follows = [&](std::size_t t, std::size_t i) {
    const SongTrack& track = song.tracks[t];
    if (i < plan.firstFollowing[t]) return false;
    if (static_cast<int>(t) == dumpTrack && plan.removed[i]) return false;
    return !track.events[i].IsEndOfTrack(song.file);
  };
  while (true) {
    plan.setupTicks = PlaceSetup(plan.setupStart, setupFileTicks, plan.clock);
    plan.setupEnd = plan.setupTicks.empty() ? plan.setupStart : plan.setupTicks.back();
    std::uint32_t fastest = plan.clock.tempo;
    for (std::size_t t = 0; t < song.tracks.size(); ++t) {
      for (std::size_t i = plan.firstFollowing[t]; i < song.tracks[t].events.size(); ++i) {
        const SongEvent& event = song.tracks[t].events[i];
        if (event.tick >= plan.setupEnd) break;
        const std::uint32_t tempo = follows(t, i) ? TempoOf(song, event) : 0;
        if (tempo != 0) fastest = std::min(fastest, tempo);
      }
    }
    if (fastest >= plan.clock.tempo || plan.clock.Smpte()) break;
    plan.clock.tempo = fastest;
  }

  // E, and the shift by whole bars.
  std::uint64_t earliest = std::numeric_limits<std::uint64_t>::max();
  for (std::size_t t = 0; t < song.tracks.size(); ++t) {
    for (std::size_t i = plan.firstFollowing[t]; i < song.tracks[t].events.size(); ++i) {
      if (follows(t, i)) earliest = std::min(earliest, song.tracks[t].events[i].tick);
    }
  }
  if (earliest != std::numeric_limits<std::uint64_t>::max() && plan.setupEnd > earliest) {
    const std::uint64_t bar = BarTicks(plan.meter, plan.clock);
    plan.bars = (plan.setupEnd - earliest + bar - 1) / bar;
    plan.shift = plan.bars * bar;
  }
  return plan;
}

}  // namespace song
