#include "app/command_line.h"

namespace gui_command_line {
namespace {

constexpr std::string_view kHelp =
    R"(Usage: pellum-gui [OPTION]... [FILE]...
The desktop application of Pellum: turns the bulk dump of a VQ tone generator,
recorded in a Standard MIDI File, into the set-up messages that reproduce the
same settings (File > Do Converting, Ctrl+D).

  FILE...          MIDI files to open, each in a document window of its own
  -h, --help       show this help and exit
  -V, --version    show the version and exit

Qt's own options, such as -platform offscreen, are taken too. The preferences
and the recent files are kept in pellum.ini in $XDG_CONFIG_HOME (else
~/.config), or in the file $PELLUM_PROFILE names.
Exit status: 0 closed normally, 2 wrong command line.
See 'man pellum-gui', and 'pellum --help' for the command line tool.
)";

Action OptionAction(std::string_view arg) {
  if (arg == "-h" || arg == "--help") return Action::Help;
  if (arg == "-V" || arg == "--version") return Action::Version;
  return Action::UsageError;
}

}  // namespace

Action EarlyAction(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    const Action action = OptionAction(arg);
    if (action != Action::UsageError) return action;
  }
  return Action::Run;
}

Arguments Parse(int argc, char** argv) {
  Arguments parsed;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (options && arg == "--") {
      options = false;
      continue;
    }
    if (options && arg.size() > 1 && arg.front() == '-') {
      parsed.action = OptionAction(arg);
      if (parsed.action == Action::UsageError) {
        parsed.error = "unknown option '" + std::string(arg) + "'";
      }
      return parsed;
    }
    parsed.files.emplace_back(arg);
  }
  return parsed;
}

std::string_view HelpText() { return kHelp; }

}  // namespace gui_command_line
