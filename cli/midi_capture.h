// The capture of a bulk dump from a MIDI port as the command line runs it: the ports chosen
// and connected, a progress line on a terminal, Ctrl+C to stop, and the capture written.
// `pellum capture` and `pellum convert --from-midi` share it.
#pragma once

#include <ostream>
#include <string>

#include "cli/midi_source.h"
#include "cli/options.h"
#include "midi/capture.h"

namespace cli {

struct CommandCapture {
  midi::CaptureResult result;
  std::string inputPort;   // where the dump came from
  std::string outputPort;  // where the requests went
};

// Chooses and connects the ports and captures. Gives kExitOk when messages came (the caller
// writes them); otherwise says why and gives the exit status.
int CaptureDump(const MidiSource& source, std::ostream& errors, CommandCapture& capture);

// The status a command ends with once the capture is written, saying what it lacks: kExitOk,
// kExitFileError when blocks are missing or damaged or requests could not be sent, or
// kExitInterrupted when a request capture was stopped.
int CaptureStatus(const CommandCapture& capture, std::ostream& errors);

// Whether `path` may be written (checked before a capture, so that no dump is received only
// to be refused); says why not.
bool OutputAllowed(const std::string& path, bool force, std::ostream& errors);

// pellum capture: the capture written to `output` (default: capture-DATE-TIME.mid).
int RunCapture(const MidiSource& source, std::string output, bool force, std::ostream& out,
               std::ostream& errors);

// pellum convert --from-midi: the capture, then its conversion as with an input file. The
// capture is kept in `keepCapture` when that is given, else in a temporary file.
int RunConvertFromMidi(const MidiSource& source, const std::string& keepCapture,
                       ConvertOptions options, std::ostream& out, std::ostream& errors);

}  // namespace cli
