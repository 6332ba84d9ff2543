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

}  // namespace cli
