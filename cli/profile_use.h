// The profile as the commands use it: which file, and its values with a warning for each one
// that is not a number.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "convert/preferences.h"

namespace cli {

// The profile named by --profile (`given`), else the default one. A --profile in a folder that
// does not exist is refused, as -o into one is: the reason goes to `errors` and the result is
// empty (a file error).
std::optional<std::string> ChooseProfile(const std::string& given, std::ostream& errors);

// The profile's three values; a value that is not a number reads as 0, with a warning.
Preferences ReadProfile(const std::string& path, std::ostream& errors);

// The level a command converts at: `given` (its --level) when there is one, else the level the
// profile at `path` stores, with a warning for a value that is not a number or out of range.
VqLevel ChooseLevel(const std::optional<VqLevel>& given, const std::string& path,
                    std::ostream& errors);
// The same of values already read from the profile at `path`.
VqLevel ChooseLevel(const std::optional<VqLevel>& given, const Preferences& stored,
                    const std::string& path, std::ostream& errors);

}  // namespace cli
