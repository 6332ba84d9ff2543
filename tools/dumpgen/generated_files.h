// Whole files made by the generator: the bundled example and the benchmark inputs. Every
// file is the same on every run (fixed seeds).
#pragma once

#include <cstdint>

#include "tools/dumpgen/dump_settings.h"
#include "tools/dumpgen/smf_writer.h"

namespace dumpgen {

// The bundled example, examples/setup-dump.mid: format 1, 480 ticks per quarter note, three
// tracks: a conductor track (name, time signature, tempo), the dump of ExampleSettings()
// with the blocks 4 ticks apart as a sequencer records them, and a short track of notes.
Bytes ExampleFile();

struct DenseOptions {
  std::uint64_t size = 1 << 20;  // target file size in bytes
  int tracks = 16;               // 1-65535
  bool dumpInLastTrack = false;  // the whole dump of ExampleSettings() opens the last track
  // Every track's notes and controllers start in the second measure, as after a sequencer's
  // set-up measure (the dump then plays alone, as songs are made).
  bool setUpMeasure = false;
};

// The smallest size DenseFile can meet exactly for these options (header, empty tracks
// with room for their padding, and the dump if asked for).
std::uint64_t MinimumDenseSize(const DenseOptions& options);

// A benchmark input: format 1, `tracks` tracks of dense note-on, note-off and controller
// events written with running status, track t on channel t % 16; with `dumpInLastTrack` the
// last track starts with the whole dump. Each track ends in a short text meta event that
// pads the file to exactly `size` bytes; a size below MinimumDenseSize gives the smallest
// file, which is larger.
Bytes DenseFile(const DenseOptions& options);

// A typical song of about 200 KB: format 1, the first track a sequencer's set-up measure
// (name, time signature, tempo and the whole dump of ExampleSettings()), then twelve tracks
// of notes and controller moves from the second measure on.
Bytes SongFile();

}  // namespace dumpgen
