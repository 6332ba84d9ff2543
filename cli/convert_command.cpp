#include "cli/convert_command.h"

#include <CLI/CLI.hpp>
#include <string>

#include "cli/cli_ui.h"
#include "cli/exit_status.h"
#include "cli/messages.h"
#include "cli/profile_use.h"
#include "cli/show.h"
#include "convert/preferences.h"
#include "run/conversion_run.h"
#include "run/profile.h"
#include "smf/block.h"

namespace cli {
namespace {

constexpr std::string_view kHelp =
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

// The values the conversion uses: the options where given, else the profile's, clamped to
// their ranges (with a warning for each profile value that had to change).
Preferences ConversionPreferences(const ConvertOptions& options, const std::string& path,
                                  std::ostream& errors) {
  Preferences wanted = ReadProfile(path, errors);
  if (options.level) wanted.outputVQLevel = *options.level;
  if (options.format) wanted.outputSMFFormat = *options.format;
  bool clamped = false;
  const Preferences used = profile::ClampForConversion(wanted, &clamped);
  if (clamped) {
    auto warn = [&](const char* key, int stored, int value, std::string_view meaning) {
      if (stored == value) return;
      errors << "pellum: warning: " << path << " holds " << key << "=" << stored
             << ", which is out of range; converting with " << meaning << '\n';
    };
    warn(profile::kLevelKey, wanted.outputVQLevel, used.outputVQLevel,
         LevelName(used.outputVQLevel));
    warn(profile::kFormatKey, wanted.outputSMFFormat, used.outputSMFFormat,
         used.outputSMFFormat == 0 ? "format 0" : "format 1");
  }
  return used;
}

std::string Plural(std::uint32_t count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

std::string_view ConvertCommand::Help() const { return kHelp; }

void ConvertCommand::Declare(CLI::App& parser) {
  parser.add_option("input", inputs_);
  output_.Declare(parser, "-o,--output");
  level_.Declare(parser, "--level");
  format_.Declare(parser, "--format");
  profile_.Declare(parser, "--profile");
  parser.add_flag("-f,--force", force_);
}

std::string ConvertCommand::Check() {
  options_ = {};
  for (const TextOption* option : {&output_, &profile_}) {
    if (auto problem = option->CheckNotEmpty(); !problem.empty()) return problem;
  }
  if (auto problem = CheckLevel(level_, options_.level); !problem.empty()) return problem;
  if (auto problem = CheckFormat(format_, options_.format); !problem.empty()) return problem;
  if (inputs_.empty()) return "missing input file";
  if (inputs_.size() > 1) return "unexpected argument '" + inputs_[1] + "'";
  options_.inputs = inputs_;
  options_.output = output_.Text();
  options_.profile = profile_.Text();
  options_.force = force_;
  return {};
}

int ConvertCommand::Run(std::ostream& out, std::ostream& errors) {
  BlockTableInit();
  return RunConvert(options_, out, errors);
}

int RunConvert(const ConvertOptions& options, std::ostream& out, std::ostream& errors) {
  const auto profilePath = ChooseProfile(options.profile, errors);
  if (!profilePath) return kExitFileError;
  const Preferences preferences = ConversionPreferences(options, *profilePath, errors);
  const std::string& input = options.inputs.front();
  const std::string output = options.output.empty() ? DefaultOutputPath(input) : options.output;

  CliUi ui(input, output, options.force, errors);
  ConversionRun run(ui, preferences);
  const RunReport report = run.Run();

  switch (report.outcome) {
    case RunReport::Outcome::Written:
      out << "Wrote " << report.outputPath << ": format " << report.format << ", "
          << Plural(report.trackCount, "track") << ", "
          << Plural(report.setupEvents, "set-up event") << " ("
          << LevelName(preferences.outputVQLevel) << ")\n";
      return kExitOk;
    case RunReport::Outcome::NoBulkData:
      errors << NoBulkDumpMessage(input) << '\n';
      if (!FileHasHeaderChunk(input)) errors << NotMidiMessage(input) << '\n';
      return kExitNothingFound;
    case RunReport::Outcome::ReadFailed:
    case RunReport::Outcome::WriteFailed:
    case RunReport::Outcome::OutputCancelled:  // CliUi refused the output and said why
      return kExitFileError;
    case RunReport::Outcome::InputCancelled:
      break;
  }
  errors << "pellum: the conversion of " << input << " ended without a result\n";
  return kExitFileError;
}

}  // namespace cli
