// Standard input as an input file ("-"): read to its end, and never waited on from a terminal.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "platform/file.h"

namespace cli {

// Reads standard input to its end into `bytes` (at most 2 GiB - 1, as for a named file).
platform::FileResult ReadStandardInput(std::vector<std::uint8_t>& bytes);

// When standard input is a terminal, refuses `command` reading it ("-"), since nobody types a
// MIDI file: writes the usage error and the line pointing to the command's help to `errors`
// and gives true (the command then exits with kExitUsage). False otherwise.
bool RefusedTerminalInput(const Command& command, std::ostream& errors);

}  // namespace cli
