// Where the set-up goes in a song, and what has to move to make room for it.
//
// - The dump track is the first track that holds a bulk dump block. Its blocks are removed,
//   but for those whose parameters the set-up does not carry (no table holds their address,
//   or their byte count reaches past their data): those stay where they are, as the rest.
// - T is the tick of the first block. The set-up starts there, after the dump track's events
//   before that block, each gap at least as long in seconds as in the set-up file, at the
//   fastest tempo from T to the end of the set-up (T + L).
// - The events at T keep their play order (by tick, then track, then order in the track):
//   those of earlier tracks, and those of the dump track before its first block, play before
//   the dump and stay before the set-up; in later tracks meta events and System On messages at
//   T stay before it too, so that no reset lands after the set-up.
// - But for the notes: at T, in an earlier track or in the dump track before its first block,
//   every Note On follows the set-up all the same, and so does what goes with its note after
//   it at T in its track (a Note Off or key pressure of its key, channel pressure of its
//   channel), in their order, after the events of their track that stay. A note there would
//   otherwise sound before the set-up (whose System On silences it) while its Note Off moved
//   with the song. A Note Off at T of a note that started before T stays where it ends the
//   note; control and program changes and pitch bends at T are the song's own set-up (the
//   model holds them, a System On resets them) and stay, as do meta and System Exclusive
//   events.
// - The events that must follow the set-up: in the dump track every event after its first
//   block; in the other tracks, from the first event at a tick after T, or at T in a later
//   track and neither a meta event nor a System On, to the end of the track; and the notes at
//   T above. A track's End of Track goes with them but never asks for room.
// - E is the earliest tick of those events. When T + L > E they all move later by S, the
//   smallest whole number of bars (by the time signature in effect at T) that makes room.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "song/song_reader.h"
#include "song/song_timing.h"

namespace song {

struct SongPlan {
  int dumpTrack = -1;  // the track the set-up goes into (with ownTrack, its number)
  // The set-up goes into a track of its own after the song's tracks (PlanInsertion).
  bool ownTrack = false;
  std::uint64_t setupStart = 0;           // T
  std::uint64_t setupEnd = 0;             // T + L
  std::vector<std::uint64_t> setupTicks;  // the song tick of each set-up event
  SongClock clock;                        // the tempo the gaps were counted with
  TimeSignature meter;                    // in effect at T
  std::uint64_t shift = 0;                // S, in ticks
  std::uint64_t bars = 0;                 // S, in bars
  // Per track: the first event that follows the set-up (the events from there on move by
  // `shift`), none when the whole track plays before it; in the dump track its first block.
  std::vector<std::optional<SongEvent>> firstFollowing;
  std::vector<std::uint64_t> followingIndex;  // the same as an index, eventCount for none
  // Per track: the notes at T before that event (see above), by index in ascending order; they
  // follow the set-up too, written right before the track's first following event (or its End
  // of Track), in the dump track right after the set-up.
  std::vector<std::vector<std::uint64_t>> notesAtStart;
  // True when the event `index` of `track` plays after the set-up.
  bool Follows(std::size_t track, std::uint64_t index) const;
  bool MovesNotes(std::size_t track) const { return !notesAtStart[track].empty(); }
  std::uint64_t lastBlockIndex = 0;  // the dump track's last block, kept or removed
  std::size_t removedBlocks = 0;
  // Blocks whose parameters the set-up does not carry: they stay in the song where they are.
  struct KeptBlock {
    std::uint32_t eventAt = 0;
    std::uint64_t tick = 0;
    std::string reason;         // the model's: "a VQ bulk dump block at 05 00 00, an address no..."
    std::uint32_t address = 0;  // the block's address and byte count, as it states them
    std::uint32_t count = 0;
  };
  std::vector<KeptBlock> keptBlocks;
  bool Keeps(const SongEvent& event) const;
  std::vector<int> otherDumpTracks;  // later tracks that hold a dump too; they keep it

  // When the set-up's System On messages go to the very start of the song (PlanStart): their
  // song ticks, and per track the first event that moves to make room for them (none when the
  // track holds only meta events at tick 0), by `startShift` (whole bars, `startBars`).
  std::vector<std::uint64_t> startTicks;
  std::vector<std::optional<SongEvent>> firstMoved;
  std::uint64_t startShift = 0;
  std::uint64_t startBars = 0;
};

// The plan for putting set-up events, at `setupFileTicks` (absolute ticks of the set-up file,
// in order), in place of the dump of `dumpTrack`, which holds at least one block.
SongPlan PlanSong(const Song& song, int dumpTrack,
                  const std::vector<std::uint32_t>& setupFileTicks);

// Where set-up events go that take the place of nothing (a dump recorded apart, put into a
// song): from T = `start`, before every track's first following event. Into track `track`,
// right before its first following event; or, with `ownTrack`, into a track of its own after
// the song's tracks, which at the same tick plays after them: there the set-up's last event
// comes before E (the following events move when it would reach E). The rest as for a dump:
// the tempo and the meter at T, the gaps, the room by whole bars.
struct Insertion {
  int track = 0;
  bool ownTrack = false;
  std::uint64_t start = 0;
  // Per track: the index of its first event that follows the set-up (its event count: none).
  std::vector<std::uint64_t> followingIndex;
};
SongPlan PlanInsertion(const Song& song, const Insertion& at,
                       const std::vector<std::uint32_t>& setupFileTicks);

// Puts the set-up's System On messages at the very start of the song, before every event but
// the meta events at tick 0, in the dump track: `startFileTicks` are their ticks in the set-up
// file and, last, the tick of the set-up file's next event (the room the last one needs),
// counted at the tempo at tick 0. When the song's first other event, or T, comes too early,
// everything but those meta events moves later by whole bars (of the meter at tick 0), as at T.
void PlanStart(const Song& song, SongPlan& plan, const std::vector<std::uint32_t>& startFileTicks);

// True when the plan takes this event of the dump track out of the song: a block of the dump
// that the set-up carries.
bool RemovedFromSong(const Song& song, const SongPlan& plan, const SongEvent& event);

}  // namespace song
