// pellum convert: the conversion run with the choices taken from the command line.
#pragma once

#include <ostream>

#include "cli/options.h"

namespace cli {

// Runs one conversion; gives the exit status.
int RunConvert(const ConvertOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace cli
