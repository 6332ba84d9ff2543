/*
 * Lists the MIDI ports by number and name, inputs first, then outputs. Run opens the MIDI system,
 * asks it for both lists and prints each through List; when it cannot be opened, the reason goes
 * to errors and nothing is listed.
 */
#include "cli/ports_command.h"

#include <CLI/CLI.hpp>

#include "cli/exit_status.h"
#include "midi/ports.h"

namespace cli {
namespace {

constexpr std::string_view kHelp =
    R"(Usage: pellum ports
Lists the MIDI ports of the ALSA sequencer or, without one, of a running JACK
server: the input ports a tone generator's dump can come from, for --port, and
the output ports requests can go to, for --out-port. Each line shows the number
and the name; --port takes either, or a part of the name.

  -h, --help           show this help

PELLUM_MIDI_SYSTEM=alsa or =jack chooses the MIDI system.
)";

// The number shown is the place in names, counted from 0, so two names print as 0 and 1. An empty
// list prints (none) under its heading.
void List(std::ostream& out, const std::string& head, const std::vector<std::string>& names) {
  out << head << '\n';
  if (names.empty()) out << "  (none)\n";
  for (std::size_t i = 0; i < names.size(); ++i) out << "  " << i << "  " << names[i] << '\n';
}

}  // namespace

std::string_view PortsCommand::Help() const { return kHelp; }

// Takes stray words only so that Check can refuse them: "pellum ports x" gives "unexpected
// argument 'x'".
void PortsCommand::Declare(CommandParser& parser) { parser.Option("operand", operands_); }

std::string PortsCommand::Check() {
  if (!operands_.empty()) return "unexpected argument '" + operands_.front() + "'";
  return {};
}

int PortsCommand::Run(std::ostream& out, std::ostream& errors) {
  std::string problem;
  const std::unique_ptr<midi::MidiPorts> ports = midi::MidiPorts::Open("pellum", &problem);
  if (!ports) {
    errors << "pellum: " << problem << '\n';
    return kExitFileError;
  }
  const std::string system = " (" + ports->SystemName() + ")";
  List(out, "MIDI input ports" + system + ", for --port:", ports->InputPorts());
  List(out, "MIDI output ports" + system + ", for --out-port:", ports->OutputPorts());
  return kExitOk;
}

}  // namespace cli
