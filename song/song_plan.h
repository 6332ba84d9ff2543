// Where the set-up goes in a song, and what has to move to make room for it.
//
// - The dump track is the first track that holds a bulk dump block. Its blocks are removed;
//   nothing else is.
// - T is the tick of the first block. The set-up starts there, after the dump track's events
//   before that block, each gap at least as long in seconds as in the set-up file, at the
//   fastest tempo from T to the end of the set-up (T + L).
// - The events at T keep their play order (by tick, then track, then order in the track):
//   those of earlier tracks play before the dump and stay before the set-up; in later tracks
//   meta events and System On messages at T stay before it too, so that no reset lands after
//   the set-up.
// - The events that must follow the set-up: in the dump track every event after its first
//   block; in the other tracks, from the first event at a tick after T, or at T in a later
//   track and neither a meta event nor a System On, to the end of the track. A track's End of
//   Track goes with them but never asks for room.
// - E is the earliest tick of those events. When T + L > E they all move later by S, the
//   smallest whole number of bars (by the time signature in effect at T) that makes room.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "song/song_reader.h"
#include "song/song_timing.h"

namespace song {

struct SongPlan {
  int dumpTrack = -1;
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
  std::size_t removedBlocks = 0;
  std::vector<int> otherDumpTracks;  // later tracks that hold a dump too; they keep it
};

// The plan for putting set-up events, at `setupFileTicks` (absolute ticks of the set-up file,
// in order), in place of the dump of `dumpTrack`, which holds at least one block.
SongPlan PlanSong(const Song& song, int dumpTrack,
                  const std::vector<std::uint32_t>& setupFileTicks);

// True when the plan takes this event of the dump track out of the song.
bool RemovedFromSong(const Song& song, const SongEvent& event);

}  // namespace song
