/*
 * Settles which profile a command reads and which conversion level comes out of it, writing
 * warnings to the caller's error stream. A caller takes a path from ChooseProfile, stops if it is
 * empty, and passes it on to ChooseLevel, directly or with values it has already read through
 * ReadProfile.
 */
#include "cli/profile_use.h"

#include <vector>

#include "cli/output_paths.h"
#include "run/profile.h"

namespace cli {

std::optional<std::string> ChooseProfile(const std::string& given, std::ostream& errors) {
  if (given.empty()) return profile::DefaultProfilePath();
  if (const std::string folder = MissingFolder(given); !folder.empty()) {
    errors << "pellum: cannot use the profile " << given << ": the folder " << folder
           << " does not exist; create it or name another with --profile\n";
    return std::nullopt;
  }
  return given;
}

Preferences ReadProfile(const std::string& path, std::ostream& errors) {
  std::vector<profile::NotANumber> notNumbers;
  const Preferences values = profile::ReadPreferences(path, &notNumbers);
  for (const auto& [key, text] : notNumbers) {
    errors << "pellum: warning: " << path << " holds " << key << "=" << text
           << ", which is not a number; reading it as 0\n";
  }
  return values;
}

VqLevel ChooseLevel(const std::optional<VqLevel>& given, const std::string& path,
                    std::ostream& errors) {
  if (given) return *given;
  // The profile is read only past the early return, so a given level brings no warning about what
  // the profile holds.
  return ChooseLevel(given, ReadProfile(path, errors), path, errors);
}

VqLevel ChooseLevel(const std::optional<VqLevel>& given, const Preferences& stored,
                    const std::string& path, std::ostream& errors) {
  if (given) return *given;
  std::string warning;
  const VqLevel level = profile::ConversionLevel(stored, path, &warning);
  if (!warning.empty()) errors << "pellum: warning: " << warning << '\n';
  return level;
}

}  // namespace cli
