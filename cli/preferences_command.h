// pellum preferences: shows or stores the three values of the profile.
#pragma once

#include <ostream>

#include "cli/options.h"

namespace cli {

// Shows the profile's values, or stores those given and then shows them; gives the exit status.
int RunPreferences(const PreferencesOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace cli
