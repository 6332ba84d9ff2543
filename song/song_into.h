// A bulk dump recorded apart, put into a song that holds none: the song with the dump's set-up
// just before its first note, made against the state the song's own events leave there, and
// checked on the model of the tone generator before it is written.
//
// - The place: the first Note On of the song in play order (by tick, then track, then order in
//   the track). Every event before it stays where it is and in its order; T is the tick of the
//   last of them (End of Track events aside), 0 when there is none. A song without a note takes
//   the set-up after its last event.
// - Format 0: the set-up goes into its one track, right before that note. Format 1: into a
//   track of its own, named "Set-up", after the song's tracks: no track of the song changes but
//   for the delta time of the events that move, and at T the set-up plays after the song's own
//   events there (a sequencer plays the tracks of one tick in their order), so it comes after
//   every one of them.
// - The set-up is made as for a dump inside the song (song.h): today's set-up when the events
//   before the note leave the state at power-on; else the set-up against that state, and the
//   set-up's System On messages at the very start of the song when the song sends none before
//   its first note.
// - Room: when the set-up does not end before the first note (in its own track: before the
//   note's tick), the note and everything after it moves later by whole bars.
// - The check: the written song played up to that note must hold what the original holds
//   there with the dump's blocks applied on top, over what the set-up carries at the level.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "song/song.h"
#include "song/song_state.h"

namespace song {

// A dump that goes into songs: converted once for all of them, read by every song's thread.
struct DumpForSongs {
  std::span<const std::uint8_t> file;  // the dump's file; it must outlive this
  Bytes setupFile;                     // its format 0 set-up at `level`
  int dumpTrack = -1;                  // the track its set-up comes from
  VqLevel level = VqLevel::kStandard;  // of the set-up
  std::vector<Bytes> blocks;           // its blocks in order, as the model takes them
  // Blocks whose parameters the set-up does not carry (the model does not follow them): where
  // they write, and why, in the model's words.
  std::vector<AddressRange> unknown;
  std::vector<std::string> leftOut;
};

// The dump of `file` with its format 0 conversion at `level` (`setupFile`, from `dumpTrack`).
DumpForSongs PrepareDump(std::span<const std::uint8_t> file, Bytes setupFile, int dumpTrack,
                         VqLevel level);

struct IntoResult {
  // made, bytes, refusal, outOfMemory, format, trackCount (of the written song), setupEvents,
  // fromPowerOn, startEvents, startBars, setupStart (T), bars.
  SongResult song;
  bool ownDump = false;    // refused: the song holds a bulk dump of its own
  int setupTrack = -1;     // the track that holds the set-up, 0 for the first
  bool ownTrack = false;   // a track of its own, added after the song's tracks
  bool noteFound = false;  // else the set-up follows the song's last event
  int noteTrack = -1;      // the first note's track and tick in the original song
  std::uint64_t noteTick = 0;
};

// Makes `input` with the set-up of `dump` just before its first note. Memory running out
// anywhere on the way is a refusal of its own (`song.outOfMemory`), never an exception.
IntoResult MakeSongInto(std::span<const std::uint8_t> input, const DumpForSongs& dump,
                        const SongOptions& options = {});

// What the report says of it: song/into_report.h.

}  // namespace song
