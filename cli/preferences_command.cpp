/*
 * Shows or changes the preferences stored in a profile. Check turns the option texts into the
 * optional values of options_, and Run hands them to RunPreferences, which picks the profile,
 * merges the given values into what it holds, writes it and lists the result; with nothing to
 * store it only lists. The listing puts each stored number into words, also one that is out of
 * range.
 */
#include "cli/preferences_command.h"

#include <CLI/CLI.hpp>
#include <string>

#include "cli/exit_status.h"
#include "cli/profile_use.h"
#include "platform/file.h"
#include "run/profile.h"

namespace cli {
namespace {

// The numbers given here as stored must stay in step with what Check and StoredLevel produce, and
// the choices with the error messages in Check.
constexpr std::string_view kHelp =
    R"(Usage: pellum preferences [--level standard|2|3] [--format 0|1] [--input smf|midi]
                          [--song yes|no] [--profile FILE]
Without options, shows the values of the profile: where the bulk data comes
from, the VQ level and the SMF format of the output, and whether convert writes
the song with its set-up. With options, stores the values given and keeps the
others.

      --level=LEVEL    standard, 2 or 3 (stored as 0, 1 or 2)
      --format=FORMAT  0 or 1
      --input=INPUT    smf or midi: where the desktop application's Do Converting
                       takes the bulk data from (a MIDI file, or a tone generator
                       on a MIDI port; the command line has --from-midi)
      --song=yes|no    yes: convert writes the song with its set-up, as with
                       convert --song (stored as Output_Song=1); no: the set-up
                       file only
      --profile=FILE   use FILE as the profile
  -h, --help           show this help

The profile is $PELLUM_PROFILE if set, else pellum.ini in $XDG_CONFIG_HOME or
~/.config; the desktop application reads and writes the same file.
)";

// 0 and 1 are the numbers Check sets for smf and midi.
std::string InputMeaning(int value) {
  switch (value) {
    case 0:
      return "from SMF";
    case 1:
      return "from MIDI: the desktop application captures from a MIDI port; pellum convert "
             "does with --from-midi";
    default:
      return "out of range";
  }
}

// The level's name and the --level that chooses it: "Level 2, --level 2".
std::string LevelMeaning(int value) {
  // LevelFromStored gives nothing for a number that stands for no level; the text then names the
  // level that NearestLevel puts in its place.
  if (const std::optional<VqLevel> level = LevelFromStored(value)) {
    return std::string(LevelName(*level)) + ", --level " + std::string(LevelArgument(*level));
  }
  return "out of range; conversions use " + std::string(LevelName(NearestLevel(value)));
}

// The output kind and the --song that chooses it: "song with set-up, --song yes".
std::string SongMeaning(int value) {
  // Numbers other than 0 and 1 go to the nearer end: -1 is described as the set-up file only, 7 as
  // the song with its set-up.
  if (value == 0) return "set-up only, --song no";
  if (value == 1) return "song with set-up, --song yes";
  return "out of range; conversions write " +
         std::string(value < 0 ? "the set-up file only" : "the song with its set-up");
}

std::string FormatMeaning(int value) {
  // The same rule as for the song: -1 is described as format 0, 5 as format 1.
  if (value == 0 || value == 1) return "format " + std::to_string(value);
  return "out of range; conversions use format " + std::string(value < 0 ? "0" : "1");
}

// Whether the file is there to be read, for the first line of the listing.
std::string FileState(const std::string& path) {
  // Tested first, so that a profile not made yet is told apart from one that is there but cannot
  // be opened.
  if (!platform::PathExists(path)) return " (not there yet: every value is 0)";
  platform::ReadableFile file;
  // Opened only to learn whether it can be; List reads the values itself.
  const platform::FileResult opened = file.Open(path);
  if (!opened.ok()) return " (cannot be read: " + opened.reason + "; every value is 0)";
  return "";
}

void List(const std::string& title, const std::string& path, std::ostream& out,
          std::ostream& errors) {
  // Reads the file again instead of taking values from the caller, so that after a store the
  // listing shows what the profile now holds.
  const Preferences values = ReadProfile(path, errors);
  out << title << '\n'
      << "  " << profile::kInputKey << " = " << values.inputVQBulkData << "  ("
      << InputMeaning(values.inputVQBulkData) << ")\n"
      << "  " << profile::kLevelKey << "    = " << values.outputVQLevel << "  ("
      << LevelMeaning(values.outputVQLevel) << ")\n"
      << "  " << profile::kFormatKey << "  = " << values.outputSMFFormat << "  ("
      << FormatMeaning(values.outputSMFFormat) << ")\n"
      << "  " << profile::kSongKey << "        = " << values.outputSong << "  ("
      << SongMeaning(values.outputSong) << ")\n";
}

}  // namespace

std::string_view PreferencesCommand::Help() const { return kHelp; }

void PreferencesCommand::Declare(CommandParser& parser) {
  level_.Declare(parser, "--level");
  format_.Declare(parser, "--format");
  input_.Declare(parser, "--input");
  song_.Declare(parser, "--song");
  profile_.Declare(parser, "--profile");
}

std::string PreferencesCommand::Check() {
  // Starts empty, so that values from an earlier Check are not stored again.
  options_ = {};
  if (auto problem = profile_.CheckNotEmpty(); !problem.empty()) return problem;
  if (auto problem = CheckLevel(level_, options_.level); !problem.empty()) return problem;
  if (auto problem = CheckFormat(format_, options_.format); !problem.empty()) return problem;
  // Without --input the option stays empty, which RunPreferences takes as "keep the stored value".
  if (input_.Given()) {
    if (auto problem = input_.CheckNotEmpty(); !problem.empty()) return problem;
    const std::string& text = input_.Text();
    if (SameIgnoringCase(text, "smf")) {
      options_.input = 0;
    } else if (SameIgnoringCase(text, "midi")) {
      options_.input = 1;
    } else {
      return "invalid input '" + text + "' (choose smf or midi)";
    }
  }
  if (song_.Given()) {
    if (auto problem = song_.CheckNotEmpty(); !problem.empty()) return problem;
    // Case does not matter: yes, Yes and YES all store 1.
    if (SameIgnoringCase(song_.Text(), "yes")) {
      options_.song = 1;
    } else if (SameIgnoringCase(song_.Text(), "no")) {
      options_.song = 0;
    } else {
      return "invalid song choice '" + song_.Text() + "' (choose yes or no)";
    }
  }
  options_.profile = profile_.Text();
  return {};
}

int PreferencesCommand::Run(std::ostream& out, std::ostream& errors) {
  return RunPreferences(options_, out, errors);
}

int RunPreferences(const PreferencesOptions& options, std::ostream& out, std::ostream& errors) {
  const auto chosen = ChooseProfile(options.profile, errors);
  if (!chosen) return kExitFileError;
  const std::string& path = *chosen;
  if (options.Stores()) {
    // Values not given keep what the profile holds, as the dialog keeps a row nobody clicked.
    Preferences values = profile::ReadPreferences(path);
    // Each test asks whether a value was given, not whether it is nonzero: --input smf is 0 and
    // still replaces a stored 1.
    if (options.input) values.inputVQBulkData = *options.input;
    // The level alone goes through a conversion, since its name and its number differ: --level 2
    // is stored as 1.
    if (options.level) values.outputVQLevel = StoredLevel(*options.level);
    if (options.format) values.outputSMFFormat = *options.format;
    if (options.song) values.outputSong = *options.song;
    std::string reason;
    if (!profile::WritePreferences(path, values, &reason)) {
      errors << "pellum: cannot store the preferences: " << reason
             << "; the profile was not changed (name another with --profile)\n";
      return kExitFileError;
    }
    // The heading needs no FileState here, as the write has just succeeded.
    List("Stored in " + path + ":", path, out, errors);
    return kExitOk;
  }
  // A missing or unreadable profile is no failure when only listing: the heading tells of it and
  // the status stays kExitOk.
  List("Profile " + path + FileState(path) + ":", path, out, errors);
  return kExitOk;
}

}  // namespace cli
