// The command line of `pellum`: which command runs, which help is shown, or what was wrong.
#pragma once

#include <span>
#include <string>

#include "cli/command.h"

namespace cli {

struct ParseResult {
  enum class Action { Run, Help, Version, Usage };
  Action action = Action::Usage;
  // Run: the command to run. Help and Usage: the command they are about, or null for pellum
  // itself.
  Command* command = nullptr;
  std::string error;  // Usage: what was wrong, without the program name
};

// Parses the arguments after the program name. Each command declares its own options on the
// parser and checks their values; `pellum help [COMMAND]` is a synonym of --help.
ParseResult ParseArguments(std::span<const std::string> args, std::span<Command* const> commands);

// The text of `pellum --help`, with a line for each command.
std::string CommandHelp(std::span<Command* const> commands);

// The line after a usage error: "Try 'pellum convert --help'."
std::string TryHelpLine(const Command* command);

}  // namespace cli
