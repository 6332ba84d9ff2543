#include "cli/convert_command.h"

#include <string>

#include "cli/cli_ui.h"
#include "cli/exit_status.h"
#include "convert/shared_values.h"
#include "run/conversion_run.h"
#include "run/profile.h"

namespace cli {
namespace {

// The values the conversion uses: the options where given, else the profile's, clamped to
// their ranges (with a warning for each profile value that had to change).
Preferences ConversionPreferences(const ConvertOptions& options, std::ostream& errors) {
  const std::string path =
      options.profile.empty() ? profile::DefaultProfilePath() : options.profile;
  Preferences wanted = profile::ReadPreferences(path);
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

int RunConvert(const ConvertOptions& options, std::ostream& out, std::ostream& errors) {
  preferences = ConversionPreferences(options, errors);
  const std::string output =
      options.output.empty() ? DefaultOutputPath(options.input) : options.output;

  CliUi ui(options.input, output, options.force, errors);
  ConversionRun run(ui);
  const RunReport report = run.Run();

  switch (report.outcome) {
    case RunReport::Outcome::Written:
      out << "Wrote " << report.outputPath << ": format " << report.format << ", "
          << Plural(report.trackCount, "track") << ", "
          << Plural(report.setupEvents, "set-up event") << " ("
          << LevelName(preferences.outputVQLevel) << ")\n";
      return kExitOk;
    case RunReport::Outcome::NoBulkData:
      return kExitNothingFound;  // the run has shown its message
    case RunReport::Outcome::ReadFailed:
    case RunReport::Outcome::WriteFailed:
    case RunReport::Outcome::OutputCancelled:  // CliUi refused the output and said why
      return kExitFileError;
    case RunReport::Outcome::InputCancelled:
      break;
  }
  errors << "pellum: the conversion of " << options.input << " ended without a result\n";
  return kExitFileError;
}

}  // namespace cli
