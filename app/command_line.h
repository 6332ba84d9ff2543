// pellum-gui's command line: FILE... to open, --help and --version. Qt's own options (such as
// -platform) are taken out by the toolkit before the files are read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gui_command_line {

enum class Action { Run, Help, Version, UsageError };

struct Arguments {
  Action action = Action::Run;
  std::vector<std::string> files;
  std::string error;  // UsageError: what was wrong
};

// Only --help (-h) and --version (-V), looked for before the toolkit starts, so that they work
// without a display. Anything else gives Run.
Action EarlyAction(int argc, char** argv);

// The arguments left after the toolkit has taken its own: files, "--" before files that start
// with '-', and the two options. Any other option is a usage error.
Arguments Parse(int argc, char** argv);

std::string_view HelpText();

}  // namespace gui_command_line
