// Writes the song with its set-up: every chunk in its order, every track but the dump track
// copied as it stands (only the delta time of its first moved event changes), the dump track
// written anew, and so is a track whose music at the dump's tick follows the set-up
// (song_plan.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "song/song_plan.h"
#include "song/song_reader.h"

namespace song {

struct SongWriting {
  std::optional<Bytes> bytes;
  std::string refusal;   // a delta time the shift would make too long to be written
  bool damaged = false;  // CheckAndWriteSong: the refusal is that of a damaged track
};

// `startEvents` go to the very start of the dump track at plan.startTicks (none: nothing
// there), `setupEvents` in place of the dump at plan.setupTicks; status bytes present. Each
// buffer is asked of `memory` first (when given); a refusal throws std::bad_alloc, as the
// allocation itself would.
SongWriting WriteSong(const Song& song, const SongPlan& plan, const std::vector<Bytes>& startEvents,
                      const std::vector<Bytes>& setupEvents, platform::MemPool* memory = nullptr);

// The same for a song of ReadSongChunks whose tracks are not all checked yet: each is checked
// as it is written, in one pass over it while its bytes are in the cache (song_reader.h,
// CheckTrack). The first damaged track in file order is the refusal (`damaged`); past a delta
// time too long to be written the tracks are still checked, since damage is told first.
SongWriting CheckAndWriteSong(Song& song, const SongPlan& plan,
                              const std::vector<Bytes>& startEvents,
                              const std::vector<Bytes>& setupEvents,
                              platform::MemPool* memory = nullptr);

}  // namespace song
