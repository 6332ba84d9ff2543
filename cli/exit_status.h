// What `pellum` gives back to the shell.
#pragma once

namespace cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitNothingFound = 1;   // no bulk dump (convert), not a MIDI file (show)
inline constexpr int kExitUsage = 2;          // the command line was wrong
inline constexpr int kExitFileError = 3;      // a file could not be read or written
inline constexpr int kExitInterrupted = 130;  // SIGINT or SIGTERM stopped a collection

}  // namespace cli
