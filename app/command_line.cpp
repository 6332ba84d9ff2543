/*
 * Reads the command line in several independent passes over argv, none of which changes it.
 * EarlyAction looks only for help and version, ParseBeforeToolkit drops the toolkit's options and
 * hands the rest to Parse, and MissingDisplay looks only at what decides whether a window can
 * open. In each pass "--" ends the options.
 */
#include "app/command_line.h"

#include <cstddef>

namespace gui_command_line {
namespace {

constexpr std::string_view kHelp =
    R"(Usage: pellum-gui [OPTION]... [FILE]...
The desktop application of Pellum: turns the bulk dump of a VQ tone generator,
recorded in a Standard MIDI File, into the set-up messages that reproduce the
same settings (File > Do Converting, Ctrl+D).

  FILE...          MIDI files to open, each as a document tab of its own
  -h, --help       show this help and exit
  -V, --version    show the version and exit

Qt's own options, such as -platform offscreen, are taken too. The preferences,
the recent files and the window's size and place are kept in pellum.ini in
$XDG_CONFIG_HOME (else ~/.config), or in the file $PELLUM_PROFILE names.
Help > Pellum Help (F1) tells how to use the window.
Exit status: 0 closed normally, 1 no display to open a window on, 2 wrong
command line.
See 'man pellum-gui', and 'pellum --help' for the command line tool.
)";

// UsageError here means no more than "not one of the program's two options": EarlyAction passes
// over it, while Parse makes an error of it.
Action OptionAction(std::string_view arg) {
  if (arg == "-h" || arg == "--help") return Action::Help;
  if (arg == "-V" || arg == "--version") return Action::Version;
  return Action::UsageError;
}

// The toolkit's own options, with one dash or two: those that take the next argument as their
// value (or one after '='), and those that take none. Each name has a space on both sides.
constexpr std::string_view kToolkitValueOptions =
    " -platform -platformpluginpath -platformtheme -plugin -qwindowgeometry -geometry"
    " -qwindowtitle -title -qwindowicon -icon -session -display -name -style -stylesheet -visual"
    " -ncols -cmap ";
constexpr std::string_view kToolkitFlags =
    " -reverse -testability -widgetcount -nograb -dograb -sync -qmljsdebugger ";

// WithValue means that the next argument is the value and must be skipped too; WithValueAttached
// means that it came after '=' in the same argument.
enum class ToolkitArgument { None, Flag, WithValue, WithValueAttached };

// A name counts only as a whole word of the list: "-plat" is found within " -platform " but
// refused, because an 'f' follows it and not a space.
bool Lists(std::string_view names, std::string_view name) {
  if (name.empty()) return false;
  for (std::size_t at = names.find(name); at != std::string_view::npos;
       at = names.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    if (at > 0 && names[at - 1] == ' ' && end < names.size() && names[end] == ' ') return true;
  }
  return false;
}

// "--style=NAME" loses one dash and everything from '=' on, which leaves "-style" to look up. A
// flag with '=' is still a Flag, so its value goes with it.
ToolkitArgument FindToolkitOption(std::string_view arg) {
  if (arg.size() > 2 && arg.substr(0, 2) == "--") arg.remove_prefix(1);
  const std::size_t equals = arg.find('=');
  const std::string_view name = arg.substr(0, equals);
  if (Lists(kToolkitValueOptions, name)) {
    return equals == std::string_view::npos ? ToolkitArgument::WithValue
                                            : ToolkitArgument::WithValueAttached;
  }
  return Lists(kToolkitFlags, name) ? ToolkitArgument::Flag : ToolkitArgument::None;
}

}  // namespace

// An unknown option does not stop the search: "--bad --help" gives Help here, where Parse would
// stop at "--bad" with a usage error.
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
    // Only the first "--" is a separator; a second one is taken as a file name.
    if (options && arg == "--") {
      options = false;
      continue;
    }
    // A lone "-" is a file name, as the size test shows. The first option ends the parsing, so
    // files after it are not collected.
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

Arguments ParseBeforeToolkit(int argc, char** argv) {
  // The program's name is kept in front because Parse starts at index 1. The entries point into
  // argv; Parse copies the texts it keeps.
  std::vector<char*> left{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") {
      // The "--" is copied along with what follows, so that Parse still reads a later "-platform"
      // as a file.
      left.insert(left.end(), argv + i, argv + argc);
      break;
    }
    const ToolkitArgument option = FindToolkitOption(arg);
    if (option == ToolkitArgument::None) {
      left.push_back(argv[i]);
    } else if (option == ToolkitArgument::WithValue) {
      // Skips the value: "-platform offscreen a.mid" leaves a.mid. An option at the very end
      // without its value just ends the loop, with no error.
      ++i;
    }
  }
  return Parse(static_cast<int>(left.size()), left.data());
}

std::string MissingDisplay(int argc, char** argv, const char* platform_env, const char* display,
                           const char* wayland_display) {
  // The environment gives the starting value; a -platform option replaces it, and the last one
  // wins.
  std::string_view platform = platform_env != nullptr ? platform_env : "";
  bool display_option = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg.substr(0, 2) == "--") arg.remove_prefix(1);
    // Without a following argument the option is ignored and the platform found so far stays.
    if (arg == "-platform" && i + 1 < argc) {
      platform = argv[++i];
    } else if (arg.substr(0, 10) == "-platform=") {
      platform = arg.substr(10);
    } else if (arg == "-display" || arg.substr(0, 9) == "-display=") {
      // Only the presence of the option counts; the display it names is not looked at.
      display_option = true;
    }
  }
  // Only the window systems' platforms (or none named: the default is one of them) need a
  // display; offscreen, vnc, eglfs and the like do not, and a name the toolkit does not know is
  // for the toolkit to report.
  const bool window_system =
      platform.empty() || platform.substr(0, 3) == "xcb" || platform.substr(0, 7) == "wayland";
  // A variable that is set but empty counts as not set.
  const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
  if (!window_system || display_option || set(display) || set(wayland_display)) return {};
  return "no display to open a window on (DISPLAY is not set); start it in a desktop "
         "session, or set DISPLAY to the X display to use";
}

std::string_view HelpText() { return kHelp; }

}  // namespace gui_command_line
