// The texts of --help and --version.
#pragma once

#include <string_view>

namespace cli {

inline constexpr std::string_view kVersionText = "Pellum 1.5\n";

// The help of the command ("") or of one subcommand ("convert", "preferences", "show").
std::string_view HelpText(std::string_view topic);

}  // namespace cli
