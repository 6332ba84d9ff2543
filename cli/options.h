// The command line of `pellum`: which command, with which options.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cli {

enum class CommandKind { Help, Version, Convert, Preferences, Show };

struct ConvertOptions {
  std::string input;
  std::string output;                  // empty: <input name without extension>-setup.mid
  std::optional<std::int16_t> level;   // outputVQLevel: 0 STANDARD, 1 Level 2, 2 Level 3
  std::optional<std::int16_t> format;  // outputSMFFormat: 0 or 1
  bool force = false;                  // replace an existing output file
  std::string profile;                 // empty: the default profile
};

struct PreferencesOptions {
  std::optional<std::int16_t> input;  // inputVQBulkData: only 0 (from SMF) can be chosen
  std::optional<std::int16_t> level;
  std::optional<std::int16_t> format;
  std::string profile;

  bool Stores() const { return input || level || format; }
};

struct ShowOptions {
  std::string file;
};

struct Command {
  CommandKind kind = CommandKind::Help;
  std::string topic;  // the subcommand the command or its --help is about; empty at the top
  ConvertOptions convert;
  PreferencesOptions preferences;
  ShowOptions show;
};

struct ParseResult {
  std::optional<Command> command;  // empty on a usage error
  std::string error;               // what was wrong, without the program name
  std::string topic;               // the subcommand whose --help the hint names
};

// Parses the arguments after the program name.
ParseResult ParseArguments(std::span<const std::string> args);

// --level: "standard", "2" or "3" (names of the level, not the stored numbers).
std::optional<std::int16_t> ParseLevel(std::string_view text);
// The name of a stored level value: "STANDARD", "Level 2", "Level 3".
std::string_view LevelName(std::int16_t level);

}  // namespace cli
