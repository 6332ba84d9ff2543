// Standard input as an input file ("-"): read to its end, and never waited on from a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace cli {

// Reads standard input to its end into `bytes` (at most 2 GiB - 1, as for a named file).
platform::FileResult ReadStandardInput(std::vector<std::uint8_t>& bytes);

// When standard input is a terminal, the usage error for `command` reading it ("-"): nobody
// types a MIDI file. Empty otherwise.
std::string TerminalInputRefusal(std::string_view command);

}  // namespace cli
