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

// The same check before the toolkit starts, so that a wrong command line is reported without a
// display too: the toolkit's own options (-platform NAME, -style=NAME, --reverse ...) and their
// values are passed over; everything else is read as Parse reads it.
Arguments ParseBeforeToolkit(int argc, char** argv);

// Why no window can be opened, told before the toolkit would abort over it: the platform asked
// for (-platform NAME, else platform_env, else the window system's default) needs a display
// and neither display nor wayland_display names one. Empty when a window can be tried.
std::string MissingDisplay(int argc, char** argv, const char* platform_env, const char* display,
                           const char* wayland_display);

std::string_view HelpText();

}  // namespace gui_command_line
