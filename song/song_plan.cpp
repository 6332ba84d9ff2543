#include "song/song_plan.h"

#include <algorithm>
#include <bitset>
#include <limits>

#include "song/dump_blocks.h"
#include "song/song_state.h"
#include "state/tone_state.h"

namespace song {
namespace {

constexpr std::uint8_t kMetaTempo = 0x51;
constexpr std::uint8_t kMetaTimeSignature = 0x58;

// The tempo of a tempo meta event (FF 51 03 tt tt tt), or 0 when it is not one.
std::uint32_t TempoOf(const Song& song, const SongEvent& event) {
  if (event.MetaType(song.file) != kMetaTempo) return 0;
  const auto body = event.Body(song.file);  // 03 tt tt tt
  if (body.size() != 4 || body[0] != 3) return 0;
  return (std::uint32_t{body[1]} << 16) | (std::uint32_t{body[2]} << 8) | body[3];
}

bool MeterOf(const Song& song, const SongEvent& event, TimeSignature* meter) {
  if (event.MetaType(song.file) != kMetaTimeSignature) return false;
  const auto body = event.Body(song.file);  // 04 nn dd cc bb
  if (body.size() < 3 || body[0] < 2) return false;
  meter->numerator = body[1];
  meter->denominatorPower = body[2];
  return true;
}

// True when an event of track `track`, another than the dump track, follows a set-up that
// starts at T: it plays after the dump's first block.
bool FollowsInOtherTrack(const Song& song, int track, int dumpTrack, const SongEvent& event,
                         std::uint64_t start) {
  if (event.tick != start) return event.tick > start;
  return track > dumpTrack && !event.IsMeta() && !IsSystemOn(song, event);
}

// The notes of one track at T that follow the set-up: each Note On, and after it what goes
// with its note there (a Note Off or key pressure of its key, channel pressure of its
// channel). A Note Off at T of a note that started before T stays, and so does everything
// else: control and program changes and the pitch bend set the tone generator up (the model
// holds them, a System On resets them), meta and System Exclusive events are not music.
class NotesAtStart {
 public:
  bool Moves(const Song& song, const SongEvent& event) {
    const std::uint8_t kind = event.status & 0xF0;
    if (kind != 0x80 && kind != 0x90 && kind != 0xA0 && kind != 0xD0) return false;
    const std::span<const std::uint8_t> data = event.Body(song.file);
    const std::size_t channel = event.status & 0x0Fu;
    if (kind == 0xD0) return channels_[channel];
    const std::size_t key = channel * 128 + data[0];
    if (kind == 0x90 && data[1] != 0) {
      keys_[key] = true;
      channels_[channel] = true;
      return true;
    }
    return keys_[key];
  }

 private:
  std::bitset<16 * 128> keys_;
  std::bitset<16> channels_;
};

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

// Where an event stands against the set-up.
enum class Placed { kStays, kFollows, kNoteAtStart };

// Which events follow the set-up, track by track (per track the first that `place` says
// follows, and every event after it, and the notes at T it names), and the tempo and the time
// signature in effect at T: the last of those that stay where they are (all of them lie at T or
// before), the later track winning at the same tick. Gives per track where its first following
// event stands.
template <typename Place>
std::vector<TrackEvents> SplitTracks(const Song& song, SongPlan& plan, Place place) {
  plan.firstFollowing.resize(song.tracks.size());
  plan.followingIndex.resize(song.tracks.size());
  plan.notesAtStart.resize(song.tracks.size());
  std::vector<TrackEvents> resume;
  resume.reserve(song.tracks.size());
  std::uint64_t tempoTick = 0;
  std::uint64_t meterTick = 0;
  bool tempoSeen = false;
  bool meterSeen = false;
  for (std::size_t t = 0; t < song.tracks.size(); ++t) {
    TrackEvents events(song, song.tracks[t]);
    TrackEvents before = events;  // at the end of the track when nothing follows
    std::uint64_t index = 0;
    for (SongEvent event; events.Next(event); before = events, ++index) {
      const Placed placed = place(t, event, index);
      if (placed == Placed::kFollows) {
        plan.firstFollowing[t] = event;
        break;
      }
      if (placed == Placed::kNoteAtStart) {
        plan.notesAtStart[t].push_back(index);
        continue;
      }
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
    resume.push_back(before);
    plan.followingIndex[t] = index;
  }
  return resume;
}

// The set-up's ticks from T at the fastest tempo until its end, E (the earliest tick of the
// events that follow it and ask for room) and the shift by whole bars. `resume` stands before
// each track's first following event.
void MakeRoom(const Song& song, SongPlan& plan, const std::vector<TrackEvents>& resume,
              const std::vector<std::uint32_t>& setupFileTicks) {
  // The events that follow the set-up and ask for room: not the blocks, not the End of Track.
  const auto asksForRoom = [&](std::size_t t, const SongEvent& event) {
    if (static_cast<int>(t) == plan.dumpTrack && RemovedFromSong(song, plan, event)) return false;
    return !event.IsEndOfTrack(song.file);
  };

  // The set-up at the fastest tempo from T to its end. A faster tempo lengthens the set-up,
  // which may take in a further tempo change: repeat until nothing changes.
  while (true) {
    plan.setupTicks = PlaceSetup(plan.setupStart, setupFileTicks, plan.clock);
    plan.setupEnd = plan.setupTicks.empty() ? plan.setupStart : plan.setupTicks.back();
    std::uint32_t fastest = plan.clock.tempo;
    for (std::size_t t = 0; t < song.tracks.size(); ++t) {
      TrackEvents events = resume[t];
      for (SongEvent event; events.Next(event);) {
        if (event.tick >= plan.setupEnd) break;
        const std::uint32_t tempo = asksForRoom(t, event) ? TempoOf(song, event) : 0;
        if (tempo != 0) fastest = std::min(fastest, tempo);
      }
    }
    if (fastest >= plan.clock.tempo || plan.clock.Smpte()) break;
    plan.clock.tempo = fastest;
  }

  // E, and the shift by whole bars. Ticks only grow along a track: the first event that asks
  // for room is its earliest.
  std::uint64_t earliest = std::numeric_limits<std::uint64_t>::max();
  for (std::size_t t = 0; t < song.tracks.size(); ++t) {
    if (plan.MovesNotes(t)) earliest = std::min(earliest, plan.setupStart);
    TrackEvents events = resume[t];
    for (SongEvent event; events.Next(event);) {
      if (event.tick >= earliest) break;
      if (asksForRoom(t, event)) {
        earliest = event.tick;
        break;
      }
    }
  }
  // In a track of its own after the song's tracks, the set-up plays after the song's events
  // of the same tick: its last event comes before E, not at E.
  const std::uint64_t end = plan.setupEnd + (plan.ownTrack ? 1 : 0);
  if (earliest != std::numeric_limits<std::uint64_t>::max() && end > earliest) {
    const std::uint64_t bar = BarTicks(plan.meter, plan.clock);
    plan.bars = (end - earliest + bar - 1) / bar;
    plan.shift = plan.bars * bar;
  }
}

}  // namespace

bool SongPlan::Keeps(const SongEvent& event) const {
  for (const KeptBlock& kept : keptBlocks) {
    if (kept.eventAt == event.eventAt) return true;
  }
  return false;
}

bool SongPlan::Follows(std::size_t track, std::uint64_t index) const {
  return index >= followingIndex[track] ||
         std::binary_search(notesAtStart[track].begin(), notesAtStart[track].end(), index);
}

bool RemovedFromSong(const Song& song, const SongPlan& plan, const SongEvent& event) {
  return IsBulkDumpBlock(song, event) && !plan.Keeps(event);
}

SongPlan PlanSong(const Song& song, int dumpTrack,
                  const std::vector<std::uint32_t>& setupFileTicks) {
  SongPlan plan;
  plan.dumpTrack = dumpTrack;
  plan.clock.division = song.division;
  const auto dumpIndex = static_cast<std::size_t>(dumpTrack);

  // The blocks of the dump track, those it keeps, and T (where the first block is, kept or
  // not). A block that has its address is kept when the model does not follow it (it lies
  // outside the model, or the model cannot follow it): the set-up does not carry it either.
  bool found = false;
  {
    state::ToneState scratch;
    const SongTrack& track = song.tracks[dumpIndex];
    TrackEvents events(song, track);
    std::uint64_t index = 0;
    for (SongEvent event; events.Next(event); ++index) {
      if (track.checked && index > track.lastBlockIndex) break;  // no block follows
      if (!IsBulkDumpBlock(song, event)) continue;
      plan.lastBlockIndex = index;
      if (!found) plan.setupStart = event.tick;
      found = true;
      if (HasAddress(song, event)) {
        state::ApplyResult applied = scratch.Apply(MessageOf(song, event));
        if (applied.outcome != state::Outcome::kFollowed) {
          const Bytes message = MessageOf(song, event);  // F0 43 0n 4C count address ...
          plan.keptBlocks.push_back(
              {event.eventAt, event.tick, std::move(applied.reason),
               (std::uint32_t{message[6]} << 16) | (std::uint32_t{message[7]} << 8) | message[8],
               std::uint32_t{message[4]} * 128 + message[5]});
          continue;
        }
      }
      ++plan.removedBlocks;
    }
  }

  // The notes at T of an earlier track, or of the dump track before its first block, follow.
  std::size_t notesTrack = song.tracks.size();
  NotesAtStart notes;
  const auto place = [&](std::size_t t, const SongEvent& event, std::uint64_t) {
    const int track = static_cast<int>(t);
    if (notesTrack != t) notes = {};
    notesTrack = t;
    const bool follows = track == dumpTrack
                             ? IsBulkDumpBlock(song, event)
                             : FollowsInOtherTrack(song, track, dumpTrack, event, plan.setupStart);
    if (follows) return Placed::kFollows;
    if (track <= dumpTrack && event.tick == plan.setupStart && notes.Moves(song, event)) {
      return Placed::kNoteAtStart;
    }
    return Placed::kStays;
  };
  const std::vector<TrackEvents> resume = SplitTracks(song, plan, place);
  for (std::size_t t = static_cast<std::size_t>(dumpTrack) + 1; t < song.tracks.size(); ++t) {
    if (HoldsBulkDump(song, song.tracks[t])) plan.otherDumpTracks.push_back(static_cast<int>(t));
  }
  MakeRoom(song, plan, resume, setupFileTicks);
  return plan;
}

SongPlan PlanInsertion(const Song& song, const Insertion& at,
                       const std::vector<std::uint32_t>& setupFileTicks) {
  SongPlan plan;
  plan.dumpTrack = at.ownTrack ? static_cast<int>(song.tracks.size()) : at.track;
  plan.ownTrack = at.ownTrack;
  plan.clock.division = song.division;
  plan.setupStart = at.start;
  const auto place = [&](std::size_t t, const SongEvent&, std::uint64_t index) {
    return index >= at.followingIndex[t] ? Placed::kFollows : Placed::kStays;
  };
  const std::vector<TrackEvents> resume = SplitTracks(song, plan, place);
  MakeRoom(song, plan, resume, setupFileTicks);
  return plan;
}

void PlanStart(const Song& song, SongPlan& plan, const std::vector<std::uint32_t>& startFileTicks) {
  // The tempo and the time signature at tick 0.
  SongClock clock;
  clock.division = song.division;
  TimeSignature meter;
  plan.firstMoved.assign(song.tracks.size(), std::nullopt);
  std::uint64_t earliest = plan.setupStart;
  for (std::size_t t = 0; t < song.tracks.size(); ++t) {
    TrackEvents events(song, song.tracks[t]);
    bool moved = false;
    for (SongEvent event; events.Next(event);) {
      if (!moved && event.tick == 0 && event.IsMeta()) {
        if (const std::uint32_t tempo = TempoOf(song, event); tempo != 0) clock.tempo = tempo;
        MeterOf(song, event, &meter);
        continue;
      }
      if (!moved) plan.firstMoved[t] = event;
      moved = true;
      // The first event that asks for room is the track's earliest.
      const bool removed =
          static_cast<int>(t) == plan.dumpTrack && RemovedFromSong(song, plan, event);
      if (!removed && !event.IsEndOfTrack(song.file)) {
        earliest = std::min(earliest, event.tick);
        break;
      }
    }
  }
  std::vector<std::uint64_t> ticks = PlaceSetup(0, startFileTicks, clock);
  const std::uint64_t end = ticks.empty() ? 0 : ticks.back();
  if (!ticks.empty()) ticks.pop_back();  // the room after the last one
  plan.startTicks = std::move(ticks);
  if (end > earliest) {
    const std::uint64_t bar = BarTicks(meter, clock);
    plan.startBars = (end - earliest + bar - 1) / bar;
    plan.startShift = plan.startBars * bar;
  }
}

}  // namespace song
