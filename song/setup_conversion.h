// The set-up that a song's dump yields: the conversion of the song's bytes into a format 0
// set-up file at the chosen level, and where the conversion found the dump. For callers that
// make the song themselves (the web page); the conversion run uses SongMaker.
#pragma once

#include <cstdint>
#include <span>

#include "convert/vq_level.h"
#include "song/song_reader.h"

namespace song {

struct SetupConversion {
  enum class Outcome { Converted, NoBulkData, OutOfMemory };
  Outcome outcome = Outcome::NoBulkData;
  Bytes setupFile;     // the format 0 set-up file, byte for byte what the set-up output writes
  int dumpTrack = -1;  // the track the set-up comes from
};

SetupConversion ConvertSetup(std::span<const std::uint8_t> input, VqLevel level);

}  // namespace song
