// The explanation of a whole file: its first track that holds a bulk dump, converted at the
// chosen level with a Collector watching. The set-up that conversion makes comes with it. Or
// the set-up of a song before its first note, as the model of the tone generator follows it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "convert/preferences.h"
#include "explain/explanation.h"

namespace explain {

struct FileExplanation {
  enum class Outcome {
    kExplained,    // `explanation` holds the dump's settings
    kNoBulkData,   // no track held a VQ bulk dump (ExplainSong: nor sets anything up)
    kOutOfMemory,  // the conversion ran out of memory: `failure` says so
  };
  Outcome outcome = Outcome::kNoBulkData;
  Explanation explanation;          // its `file` is left for the caller to name
  std::vector<std::uint8_t> setup;  // kExplained: the set-up file the conversion made
  std::string failure;
  bool notMidi = false;  // kNoBulkData: the file has no MThd header chunk at all
};

// The state before the file's first note against power-on: kExplained when it sets anything
// up (a setting off power-on, or an event the model cannot follow), kNoBulkData otherwise.
// No set-up file comes with it. `outputLevel` is only told in the explanation.
FileExplanation ExplainFirstNote(std::span<const std::uint8_t> file, VqLevel outputLevel);

// What `pellum explain` explains of a file: its dump as ExplainFile does, or, for a file
// without one or with `firstNote`, its set-up before the first note.
FileExplanation ExplainSong(std::span<const std::uint8_t> file, const Preferences& preferences,
                            bool firstNote);

FileExplanation ExplainFile(std::span<const std::uint8_t> file, VqLevel outputLevel);
// The same with every preference (the format of the set-up too).
FileExplanation ExplainFile(std::span<const std::uint8_t> file, const Preferences& preferences);

}  // namespace explain
