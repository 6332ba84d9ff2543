/*
 * Implements the capture subcommand as a thin layer between the command line and RunCapture.
 * Declare binds the members to the parser, Check judges the parsed values and hands over source_
 * to be filled from the source options, and Run passes the result on. Run therefore relies on
 * Check having returned an empty string first.
 */
#include "cli/capture_command.h"

#include <CLI/CLI.hpp>

#include "cli/midi_capture.h"

namespace cli {
namespace {

// A raw string, printed exactly as typed; its closing blank line sets the description apart from
// the option list that follows.
constexpr std::string_view kHead =
    R"(Usage: pellum capture [--port PORT] [--request [--out-port PORT] [--device N]
                      [--wait MS] [--retries N]] [--timeout SECONDS] [-o OUTPUT]
                      [--force]
Receives the System Exclusive messages a tone generator sends on a MIDI port
and writes them, in the order they came, as a Standard MIDI File (format 0,
480 ticks per quarter note, a tempo of 120, the messages two ticks apart), a
file 'pellum convert' turns into a set-up. Every bulk dump block's checksum is
checked; a block with a wrong checksum is kept and reported.

Without --request it waits until you start the dump on the tone generator and
stops after --timeout seconds without a message. With --request it asks for
every block in turn, as the tone generator sends its own dump: the system and
effect blocks, the equaliser, the 16 parts, the A/D parts and drum set-ups 1-4
(a group whose first block gets no answer is taken to be missing from the
model and not asked for further). Then it asks again, up to --retries more
times, for every block that did not come, and says what is still missing;
the blocks that came when asked again take their place in address order.

)";

// Continues the option list begun by kMidiSourceHelp, so its columns have to line up with that
// text.
constexpr std::string_view kTail =
    R"(  -o, --output=OUTPUT    the file to write (default: capture-DATE-TIME.mid)
  -f, --force            replace OUTPUT if it exists
  -h, --help             show this help

Exit status: 0 every block came whole; 3 the MIDI port support is not
installed, no MIDI system, no such port, no answer, or blocks missing or
damaged (what came is written all the same); 130 stopped with Ctrl+C during
--request. PELLUM_MIDI_SYSTEM=alsa or =jack chooses the MIDI system.
)";

}  // namespace

std::string_view CaptureCommand::Help() const {
  // Static because the caller gets only a view: the joined text has to outlive the call. It is
  // built once, on the first request for help.
  static const std::string text =
      std::string(kHead) + std::string(kMidiSourceHelp) + std::string(kTail);
  return text;
}

void CaptureCommand::Declare(CommandParser& parser) {
  // Stray arguments are collected here so that Check can name the first of them in its own
  // message.
  parser.Option("operand", operands_);
  sourceOptions_.Declare(parser);
  output_.Declare(parser, "-o,--output");
  parser.Flag("-f,--force", force_);
}

// Returns the first problem found, or an empty string when the command may run.
std::string CaptureCommand::Check() {
  if (!operands_.empty()) return "unexpected argument '" + operands_.front() + "'";
  if (auto problem = output_.CheckNotEmpty(); !problem.empty()) return problem;
  return sourceOptions_.Check(source_);
}

int CaptureCommand::Run(std::ostream& out, std::ostream& errors) {
  return RunCapture(source_, output_.Text(), force_, out, errors);
}

}  // namespace cli
