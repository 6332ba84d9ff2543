// The profile file: an INI-style file holding the preferences in section "Preference".
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/preferences.h"

namespace profile {

inline constexpr const char* kSection = "Preference";
inline constexpr const char* kInputKey = "Input_VQ_Bulk_Data";
inline constexpr const char* kLevelKey = "Output_VQ_Level";
inline constexpr const char* kFormatKey = "Output_SMF_Format";
inline constexpr const char* kSongKey = "Output_Song";
// The SoundFont `pellum play` and the desktop's Play sound through (a path; empty or absent: the
// first one installed).
inline constexpr const char* kSoundFontKey = "SoundFont";

// $PELLUM_PROFILE when set, else pellum.ini in $XDG_CONFIG_HOME, else in ~/.config.
std::string DefaultProfilePath();

// The integer value of a key, or `fallback` when the file, the section or the key is missing,
// unreadable or not a number.
int GetProfileInt(const std::string& path, const std::string& section, const std::string& key,
                  int fallback);
// Stores a key as signed decimal text, keeping every other section, key and comment of the file.
// The file is replaced whole or not at all. Gives false and a reason on failure.
bool WriteProfileInt(const std::string& path, const std::string& section, const std::string& key,
                     int value, std::string* reason);

// The text of a key without the spaces around it; empty when the file, the section or the key
// is missing or unreadable.
std::string GetProfileString(const std::string& path, const std::string& section,
                             const std::string& key);
// Stores keys as text in one replacement of the file, like WriteProfileInt. A value holding a
// line break cannot be stored: nothing is written then.
bool WriteProfileStrings(const std::string& path, const std::string& section,
                         const std::vector<std::pair<std::string, std::string>>& keys,
                         std::string* reason);

// The preference keys (missing ones read as 0).
Preferences ReadPreferences(const std::string& path);

// A key whose value is not a number, and so reads as 0: its name and its text in the file.
struct NotANumber {
  std::string key;
  std::string text;
};
// As above; also lists the keys whose value is not a number, in the order of the record.
Preferences ReadPreferences(const std::string& path, std::vector<NotANumber>* notNumbers);
// Stores the keys in one replacement of the file. Output_Song is stored once it is 1 or the
// file holds it already, so the profile of someone who never chose the song keeps its three.
bool WritePreferences(const std::string& path, const Preferences& values, std::string* reason);

// The values a conversion uses: level clamped to 0-2, format and song to 0-1. `clamped` tells
// whether anything had to change.
Preferences ClampForConversion(const Preferences& values, bool* clamped);

// What every command tells of a stored value out of range, without the program's name:
// "PATH holds Output_VQ_Level=7, which is out of range; converting with Level 3".
std::string OutOfRangeWarning(const std::string& path, std::string_view key, int stored,
                              std::string_view used);

// The level a conversion uses of the values stored in the profile at `path`: out of range,
// the nearest, and `warning` (when given) gets OutOfRangeWarning; else it is left as it is.
VqLevel ConversionLevel(const Preferences& stored, const std::string& path, std::string* warning);

}  // namespace profile
