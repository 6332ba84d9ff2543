/*
 * Reads two files into set-up states, compares them at one VQ level and prints the differences as
 * text or JSON. Check has to pass before Run, because Run indexes files_[0] and files_[1] without
 * testing the count and takes the level that Check parsed. The exit status comes from the list of
 * differences, not from the printed text.
 */
#include "cli/diff_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "cli/exit_status.h"
#include "cli/messages.h"
#include "cli/profile_use.h"
#include "explain/setup_diff.h"
#include "platform/file.h"
#include "run/conversion_run.h"

namespace cli {
namespace {

// The exit statuses promised at the end are the ones Run returns, so the two have to change
// together.
constexpr std::string_view kHelp =
    R"(Usage: pellum diff A B [--level standard|2|3] [--first-note] [--json]
                   [--profile FILE]
Lists the settings in which the MIDI files A and B set the tone generator up
differently, one line each with both values (A's -> B's), grouped and named as
'pellum explain' groups and names them. A file with a VQ bulk dump is taken
by what its dump sets; a file without one by the tone generator's state just
before its first note. A file and its set-up file set up the same: where they
differ only by a rule of the set-up file (a Level 3 voice sent with bank LSB 0
below Level 3, a setting never sent), the difference is named apart and not
counted.

      --level=LEVEL    standard, 2 or 3: compare what a set-up file at this
                       VQ level carries
      --first-note     take every file by its state before the first note:
                       the dump and the messages around it together
      --json           write one JSON document instead of text
      --profile=FILE   read the preferences from FILE
  -h, --help           show this help

Without --level the level comes from the profile (see 'pellum preferences').
Exit status: 0 the files set up the same, 1 they differ, 2 wrong usage, 3 a
file could not be read or is not a MIDI file.
)";

}  // namespace

std::string_view DiffCommand::Help() const { return kHelp; }

// The parser collects the positional arguments in one list, which is why their number is tested in
// Check.
void DiffCommand::Declare(CommandParser& parser) {
  parser.Option("file", files_);
  level_.Declare(parser, "--level");
  profile_.Declare(parser, "--profile");
  parser.Flag("--first-note", firstNote_);
  parser.Flag("--json", json_);
}

// Gives the first problem found, or an empty string when the command can run. The level is cleared
// first so that no value from an earlier call survives. With one file the answer is "missing file
// B"; with a, b and c it is "unexpected argument 'c'".
std::string DiffCommand::Check() {
  levelValue_.reset();
  if (auto problem = profile_.CheckNotEmpty(); !problem.empty()) return problem;
  if (auto problem = CheckLevel(level_, levelValue_); !problem.empty()) return problem;
  if (files_.size() < 2) return files_.empty() ? "missing files A and B" : "missing file B";
  if (files_.size() > 2) return "unexpected argument '" + files_[2] + "'";
  return {};
}

int DiffCommand::Run(std::ostream& out, std::ostream& errors) {
  VqLevel outputLevel = VqLevel::kStandard;
  // With --level given the profile is not looked up at all, so a profile that cannot be chosen
  // does not stop the command.
  if (levelValue_) {
    outputLevel = *levelValue_;
  } else {
    const auto profilePath = ChooseProfile(profile_.Text(), errors);
    if (!profilePath) return kExitFileError;
    outputLevel = ChooseLevel(levelValue_, *profilePath, errors);
  }

  explain::FileSetup setups[2];
  for (int i = 0; i < 2; ++i) {
    const std::string& path = files_[i];
    // This memory ends with each turn of the loop, so what SetupOfFile returns must not point into
    // it. A failure on A returns before B is read.
    platform::FileBytes input;
    if (const platform::FileResult read = platform::ReadWholeFile(path, input); !read.ok()) {
      errors << FileErrorMessage(read, FileRole::Input) << '\n';
      return kExitFileError;
    }
    setups[i] = explain::SetupOfFile(input.span(), firstNote_);
    switch (setups[i].outcome) {
      case explain::FileSetup::Outcome::kRead:
        break;
      case explain::FileSetup::Outcome::kNotMidi:
        errors << NotMidiMessage(path) << '\n';
        return kExitFileError;
      case explain::FileSetup::Outcome::kOutOfMemory:
        errors << "pellum: cannot compare " << path << ": out of memory\n";
        return kExitFileError;
    }
  }

  // The order of the arguments decides the sides: files_[0] is A and files_[1] is B, here and in
  // both renderers.
  const std::vector<explain::SetupDifference> differences =
      explain::CompareSetups(setups[0].state, setups[1].state, outputLevel);
  out << (json_ ? explain::RenderDiffJson(files_[0], setups[0], files_[1], setups[1], outputLevel,
                                          differences)
                : explain::RenderDiffText(files_[0], setups[0], files_[1], setups[1], differences));
  // A difference with a rule is listed but does not count. With two differences, one of them
  // without a rule, the result is false and the status 1; an empty list gives true and status 0.
  const bool same = std::all_of(differences.begin(), differences.end(),
                                [](const explain::SetupDifference& d) { return !d.rule.empty(); });
  return same ? kExitOk : kExitNothingFound;
}

}  // namespace cli
