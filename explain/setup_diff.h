// The settings in which two files' set-ups differ: each file's dump, or the state it sets up
// before its first note, compared on the model of the tone generator over what a set-up file
// at a level carries, named and grouped as an explanation names them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "explain/explanation.h"
#include "state/tone_state.h"

namespace explain {

// What a file sets up, for comparing.
struct FileSetup {
  enum class Outcome { kRead, kNotMidi, kOutOfMemory };
  Outcome outcome = Outcome::kRead;
  state::ToneState state;
  Explanation::Source source = Explanation::Source::kDump;
  std::int32_t dumpTrack = -1;  // kDump: the track of the dump (0 for the first)
  bool noteFound = false;       // kFirstNote: where the first note plays
  std::uint32_t noteTrack = 0;
  std::uint64_t noteTick = 0;
  std::size_t unfollowed = 0;  // events the model could not follow (kFirstNote)
};

// The file's dump as its blocks leave the state from power-on (the track `pellum explain`
// explains); for a file without a dump, or with `firstNote`, the state before its first note.
FileSetup SetupOfFile(std::span<const std::uint8_t> file, bool firstNote);

// "VQ bulk dump in track 2", "set-up before the first note (track 1, tick 0)", "set-up of a
// file without notes".
std::string SetupSourceText(const FileSetup& setup);

struct SetupDifference {
  Setting first;   // named and grouped by the first file's state
  Setting second;  // the same parameter or channel value in the second
  // A rule of the set-up file that accounts for the difference ("a Level 3 voice, sent with
  // bank LSB 0 below Level 3"); empty for a real difference.
  std::string rule;
};

// Every parameter that a set-up file at `level` carries,
// and every channel value, whose bytes differ in `a` and `b`: in address order, then by
// channel.
std::vector<SetupDifference> CompareSetups(const state::ToneState& a, const state::ToneState& b,
                                           VqLevel level);

// The differences as text and as one JSON document; `names` are the files as shown.
std::string RenderDiffText(const std::string& firstName, const FileSetup& first,
                           const std::string& secondName, const FileSetup& second,
                           std::span<const SetupDifference> differences);
std::string RenderDiffJson(const std::string& firstName, const FileSetup& first,
                           const std::string& secondName, const FileSetup& second, VqLevel level,
                           std::span<const SetupDifference> differences);

}  // namespace explain
