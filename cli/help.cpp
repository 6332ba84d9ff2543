/*
 * Keeps help screens as string constants and picks one by topic name. The views point at literals,
 * which last as long as the program, so a caller may hold on to them. Each text ends with its own
 * line break and can be printed as it stands.
 */
#include "cli/help.h"

namespace cli {
namespace {

// The raw string starts right after its opening bracket, so no blank line comes before Usage. The
// exit statuses are typed out here and do not follow the constants in exit_status.h; a change
// there has to be repeated in this text.
constexpr std::string_view kCommandHelp =
    R"(Usage: pellum COMMAND [OPTION]... [FILE]
Turns the bulk dump of a VQ tone generator, recorded in a Standard MIDI File,
into the set-up messages that reproduce the same settings.

Commands:
  convert INPUT      write the set-up file of INPUT's bulk dump
  preferences        show or store the level and format conversions use
  show FILE          list the events of a MIDI file

Options:
  -h, --help         show this help (or, after a command, that command's help)
  -V, --version      show the version

Exit status: 0 done, 1 no bulk dump found (or not a MIDI file), 2 wrong command
line, 3 a file could not be read or written.
Run 'pellum COMMAND --help' for the options of a command, 'man pellum' for more.
)";

constexpr std::string_view kConvertHelp =
    R"(Usage: pellum convert INPUT [-o OUTPUT] [--level standard|2|3] [--format 0|1]
                      [--force] [--profile FILE]
Converts the first track of INPUT that holds a VQ bulk dump into a Standard
MIDI File of set-up messages at 480 ticks per quarter note.

  -o, --output=OUTPUT  the file to write (default: INPUT's name without its
                       extension, followed by -setup.mid, in INPUT's folder)
      --level=LEVEL    standard, 2 or 3: the VQ level the output is meant for
      --format=FORMAT  0 or 1: the SMF format of the output
  -f, --force          replace OUTPUT if it exists (never the input itself)
      --profile=FILE   read the preferences from FILE
  -h, --help           show this help

Without --level or --format the values come from the profile (see 'pellum
preferences'). An input without a bulk dump writes nothing and exits with 1.
)";

// The stored numbers run one below the level names from 2 on: 2 is stored as 1 and 3 as 2, with
// standard as 0.
constexpr std::string_view kPreferencesHelp =
    R"(Usage: pellum preferences [--level standard|2|3] [--format 0|1] [--input smf]
                          [--profile FILE]
Without options, shows the three values of the profile: where the bulk data
comes from, the VQ level and the SMF format of the output. With options, stores
the values given and keeps the others.

      --level=LEVEL    standard, 2 or 3 (stored as 0, 1 or 2)
      --format=FORMAT  0 or 1
      --input=smf      bulk data from a MIDI file, the only source there is
      --profile=FILE   use FILE as the profile
  -h, --help           show this help

The profile is $PELLUM_PROFILE if set, else pellum.ini in $XDG_CONFIG_HOME or
~/.config; the desktop application reads and writes the same file.
)";

constexpr std::string_view kShowHelp =
    R"(Usage: pellum show FILE
Lists a MIDI file: its header, then every event of every track with its
absolute tick, its bytes in hexadecimal and what it is.

  -h, --help           show this help
)";

}  // namespace

// The comparison is exact and case matters: "show" finds its page, while "Show", an unknown name
// or an empty topic all get the general page.
std::string_view HelpText(std::string_view topic) {
  if (topic == "convert") return kConvertHelp;
  if (topic == "preferences") return kPreferencesHelp;
  if (topic == "show") return kShowHelp;
  return kCommandHelp;
}

}  // namespace cli
