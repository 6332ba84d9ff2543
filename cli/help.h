// The text of --version.
#pragma once

#include <string_view>

namespace cli {

inline constexpr std::string_view kVersionText = "Pellum 1.5\n";

}  // namespace cli
