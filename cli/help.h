// The text of --version.
#pragma once

#include <string_view>

#include "pellum_version.h"

namespace cli {

inline constexpr std::string_view kVersionText = "Pellum " PELLUM_VERSION "\n";

}  // namespace cli
