#include "cli/preferences_command.h"

#include <string>

#include "cli/exit_status.h"
#include "platform/file.h"
#include "run/profile.h"

namespace cli {
namespace {

std::string InputMeaning(int value) {
  switch (value) {
    case 0:
      return "from SMF";
    case 1:
      return "from MIDI, which conversions do not use: they always read a file";
    default:
      return "out of range";
  }
}

std::string LevelMeaning(int value) {
  const std::string_view name = LevelName(static_cast<std::int16_t>(value));
  if (!name.empty()) return std::string(name);
  return "out of range; conversions use " + std::string(value < 0 ? "STANDARD" : "Level 3");
}

std::string FormatMeaning(int value) {
  if (value == 0 || value == 1) return "format " + std::to_string(value);
  return "out of range; conversions use format " + std::string(value < 0 ? "0" : "1");
}

// Whether the file is there to be read, for the first line of the listing.
std::string FileState(const std::string& path) {
  if (!platform::PathExists(path)) return " (not there yet: every value is 0)";
  platform::ReadableFile file;
  const platform::FileResult opened = file.Open(path);
  if (!opened.ok()) return " (cannot be read: " + opened.reason + "; every value is 0)";
  return "";
}

void List(const std::string& title, const std::string& path, std::ostream& out) {
  const Preferences values = profile::ReadPreferences(path);
  out << title << '\n'
      << "  " << profile::kInputKey << " = " << values.inputVQBulkData << "  ("
      << InputMeaning(values.inputVQBulkData) << ")\n"
      << "  " << profile::kLevelKey << "    = " << values.outputVQLevel << "  ("
      << LevelMeaning(values.outputVQLevel) << ")\n"
      << "  " << profile::kFormatKey << "  = " << values.outputSMFFormat << "  ("
      << FormatMeaning(values.outputSMFFormat) << ")\n";
}

}  // namespace

int RunPreferences(const PreferencesOptions& options, std::ostream& out, std::ostream& errors) {
  const std::string path =
      options.profile.empty() ? profile::DefaultProfilePath() : options.profile;
  if (options.Stores()) {
    // Values not given keep what the profile holds, as the dialog keeps a row nobody clicked.
    Preferences values = profile::ReadPreferences(path);
    if (options.input) values.inputVQBulkData = *options.input;
    if (options.level) values.outputVQLevel = *options.level;
    if (options.format) values.outputSMFFormat = *options.format;
    std::string reason;
    if (!profile::WritePreferences(path, values, &reason)) {
      errors << "pellum: cannot store the preferences: " << reason
             << "; the profile was not changed (name another with --profile)\n";
      return kExitFileError;
    }
    List("Stored in " + path + ":", path, out);
    return kExitOk;
  }
  List("Profile " + path + FileState(path) + ":", path, out);
  return kExitOk;
}

}  // namespace cli
