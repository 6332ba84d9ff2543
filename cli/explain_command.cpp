/*
 * Explains one input, a named file or standard input, and prints the result as text or JSON. Check
 * clears and parses the level and tests the file list, so Run may take the first file without
 * looking. Run settles the level, reads the input, passes the bytes to explain::ExplainSong and
 * renders what comes back. Errors go to `errors` and leave `out` untouched, so the output is
 * either a full explanation or nothing.
 */
#include "cli/explain_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <span>
#include <vector>

#include "cli/exit_status.h"
#include "cli/messages.h"
#include "cli/parser.h"
#include "cli/profile_use.h"
#include "cli/standard_input.h"
#include "explain/explain_file.h"
#include "platform/file.h"
#include "run/conversion_run.h"

namespace cli {
namespace {

// The statuses listed at the end have to agree with what Run returns, as do the defaults described
// for --level and for FILE given as "-".
constexpr std::string_view kHelp =
    R"(Usage: pellum explain FILE [--level standard|2|3] [--all] [--first-note]
                      [--json] [--profile FILE]
Lists what the VQ bulk dump in FILE changes, by name: every setting that
differs from the tone generator's power-on value, grouped by the system, the
effects, the parts and the drum set-up notes, with its value and its power-on
value. 'pellum convert' sends these, and a part's voice, volume, pan and sends
in any case (the first line says so). Settings that the level does not send
are listed apart at the end. A drum note's power-on value is what its kit
loads, an effect parameter's what its effect type loads (in that type's
units), for a dump and a song alike.

A file without a bulk dump is explained by what it sets up before its first
note (parameter changes, bank select and program changes, control changes,
RPNs and NRPNs, System On messages): the tone generator's state just before
the first Note On, against power-on, each setting with the track, tick and
message it came from. Events the tone generator's model cannot follow are
listed apart ("Not followed"), and apart from them the events outside the
model, which change nothing it holds ("Outside the model": display text,
another model's messages, a pedal).

      --level=LEVEL    standard, 2 or 3: the VQ level to explain a dump for
      --all            list every setting of the dump, changed or not (of a
                       set-up: every setting a message set)
      --first-note     explain the state before the first note for any file:
                       the dump and the messages around it together
      --json           write one JSON document instead of text
      --profile=FILE   read the preferences from FILE
  -h, --help           show this help

Parts, channels, drum set-ups and tracks are counted from 1; program numbers
from 0, as the messages carry them (program 0 is General MIDI's number 1).
FILE - reads standard input. Without --level the level comes from the profile
(see 'pellum preferences').
Exit status: 0 explained, 1 the file sets up nothing, 2 wrong usage, 3 the
file could not be read.
)";

}  // namespace

std::string_view ExplainCommand::Help() const { return kHelp; }

// Files go into a list even though one is wanted, so that CheckOneFile can judge a missing or
// surplus name.
void ExplainCommand::Declare(CommandParser& parser) {
  parser.Option("file", files_);
  level_.Declare(parser, "--level");
  profile_.Declare(parser, "--profile");
  parser.Flag("--all", all_);
  parser.Flag("--first-note", firstNote_);
  parser.Flag("--json", json_);
}

// Returns the first problem, or an empty string when there is none. The profile option is tested
// before the level, and the level before the files, so a command line with several mistakes
// reports them in that order.
std::string ExplainCommand::Check() {
  levelValue_.reset();
  if (auto problem = profile_.CheckNotEmpty(); !problem.empty()) return problem;
  if (auto problem = CheckLevel(level_, levelValue_); !problem.empty()) return problem;
  return CheckOneFile(files_);
}

int ExplainCommand::Run(std::ostream& out, std::ostream& errors) {
  const std::string& path = files_.front();
  // Tested before the profile is looked up, so a refused terminal input ends as wrong usage with
  // status 2 and no profile message comes first.
  if (path == "-" && RefusedTerminalInput(*this, errors)) return kExitUsage;
  VqLevel outputLevel = VqLevel::kStandard;
  // A level given on the command line makes the profile unnecessary, and it is then not looked up.
  // Otherwise a profile that cannot be chosen ends the command with status 3.
  if (levelValue_) {
    outputLevel = *levelValue_;
  } else {
    const auto profilePath = ChooseProfile(profile_.Text(), errors);
    if (!profilePath) return kExitFileError;
    outputLevel = ChooseLevel(levelValue_, *profilePath, errors);
  }

  // "-" is standard input, as for convert.
  const bool fromStandardInput = path == "-";
  const std::string shown = fromStandardInput ? "standard input" : path;
  // Only one of these two buffers is filled, but both are declared out here because `input` below
  // is a view into one of them and must stay valid through ExplainSong.
  platform::FileBytes file;
  std::vector<std::uint8_t> standardInput;
  const platform::FileResult read =
      fromStandardInput ? ReadStandardInput(standardInput) : platform::ReadWholeFile(path, file);
  if (!read.ok()) {
    errors << FileErrorMessage(read, FileRole::Input) << '\n';
    return kExitFileError;
  }
  const std::span<const std::uint8_t> input =
      fromStandardInput ? std::span<const std::uint8_t>(standardInput) : file.span();
  // firstNote_ changes what is explained, so it is passed here; all_ only changes what is listed,
  // so it goes to the renderers.
  const explain::FileExplanation result =
      explain::ExplainSong(input, PreferencesFor(outputLevel), firstNote_);
  switch (result.outcome) {
    case explain::FileExplanation::Outcome::kExplained:
      break;
    // Both cases end with status 1. An input that is not MIDI gets two lines, the missing dump and
    // the reason; a MIDI file that sets up nothing gets one.
    case explain::FileExplanation::Outcome::kNoBulkData:
      if (result.notMidi) {
        errors << NoBulkDumpMessage(shown) << '\n' << NotMidiMessage(shown) << '\n';
      } else {
        errors << NothingSetUpMessage(shown) << '\n';
      }
      return kExitNothingFound;
    case explain::FileExplanation::Outcome::kOutOfMemory:
      errors << "pellum: cannot explain " << shown << ": " << result.failure << '\n';
      return kExitFileError;
  }
  explain::Explanation explanation = result.explanation;
  // ExplainSong receives bytes and no name, so the name to show is filled in before rendering; for
  // "-" it is "standard input".
  explanation.file = shown;
  out << (json_ ? explain::RenderJson(explanation, all_) : explain::RenderText(explanation, all_));
  return kExitOk;
}

}  // namespace cli
