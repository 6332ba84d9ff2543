#include "cli/options.h"

#include <algorithm>
#include <vector>

namespace cli {
namespace {

enum class Option { Help, Output, Level, Format, Force, Profile, Input };

struct OptionSpec {
  std::string_view longName;
  char shortName;  // 0: none
  bool takesValue;
  Option option;
};

constexpr OptionSpec kHelp{"help", 'h', false, Option::Help};
constexpr OptionSpec kProfile{"profile", 0, true, Option::Profile};
constexpr OptionSpec kLevel{"level", 0, true, Option::Level};
constexpr OptionSpec kFormat{"format", 0, true, Option::Format};

constexpr OptionSpec kConvertOptions[] = {
    kHelp,   {"output", 'o', true, Option::Output}, kLevel,
    kFormat, {"force", 'f', false, Option::Force},  kProfile,
};
constexpr OptionSpec kPreferencesOptions[] = {
    kHelp, kLevel, kFormat, {"input", 0, true, Option::Input}, kProfile,
};
constexpr OptionSpec kShowOptions[] = {kHelp};

struct Subcommand {
  std::string_view name;
  CommandKind kind;
  std::span<const OptionSpec> options;
  std::size_t operands;  // exactly this many
  std::string_view operandName;
};

constexpr Subcommand kSubcommands[] = {
    {"convert", CommandKind::Convert, kConvertOptions, 1, "input file"},
    {"preferences", CommandKind::Preferences, kPreferencesOptions, 0, ""},
    {"show", CommandKind::Show, kShowOptions, 1, "file"},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

struct Given {
  Option option;
  std::string name;  // as typed, for messages
  std::string value;
};

// Splits the arguments into options with their values and operands. Gives an error text or "".
std::string Tokenize(std::span<const std::string> args, std::span<const OptionSpec> specs,
                     std::vector<Given>& given, std::vector<std::string>& operands) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg[1] == '-') {
      const auto equals = arg.find('=');
      const std::string name =
          arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
      const auto spec = std::find_if(specs.begin(), specs.end(),
                                     [&](const OptionSpec& s) { return s.longName == name; });
      if (spec == specs.end()) return "unknown option '--" + name + "'";
      Given option{spec->option, "--" + name, {}};
      if (!spec->takesValue) {
        if (equals != std::string::npos) return "option '--" + name + "' takes no value";
      } else if (equals != std::string::npos) {
        option.value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        option.value = args[++i];
      } else {
        return "option '--" + name + "' needs a value";
      }
      given.push_back(std::move(option));
      continue;
    }
    // One or more short options: "-f", "-fo FILE", "-oFILE".
    for (std::size_t at = 1; at < arg.size(); ++at) {
      const char letter = arg[at];
      const auto spec = std::find_if(specs.begin(), specs.end(),
                                     [&](const OptionSpec& s) { return s.shortName == letter; });
      if (spec == specs.end()) return std::string("unknown option '-") + letter + "'";
      Given option{spec->option, std::string("-") + letter, {}};
      if (spec->takesValue) {
        if (at + 1 < arg.size()) {
          option.value = arg.substr(at + 1);
        } else if (i + 1 < args.size()) {
          option.value = args[++i];
        } else {
          return std::string("option '-") + letter + "' needs a value";
        }
        given.push_back(std::move(option));
        break;
      }
      given.push_back(std::move(option));
    }
  }
  return {};
}

std::optional<std::int16_t> ParseFormat(std::string_view text) {
  if (text == "0") return 0;
  if (text == "1") return 1;
  return std::nullopt;
}

// Applies one option to the command. Gives an error text or "".
std::string Apply(const Given& given, Command& command) {
  auto& convert = command.convert;
  auto& preferences = command.preferences;
  const bool isConvert = command.kind == CommandKind::Convert;
  const bool flag = given.option == Option::Help || given.option == Option::Force;
  if (!flag && given.value.empty()) {
    return "option '" + given.name + "' needs a value";
  }
  switch (given.option) {
    case Option::Help:
      break;
    case Option::Output:
      convert.output = given.value;
      break;
    case Option::Force:
      convert.force = true;
      break;
    case Option::Profile:
      (isConvert ? convert.profile : preferences.profile) = given.value;
      break;
    case Option::Level: {
      const auto level = ParseLevel(given.value);
      if (!level) return "invalid level '" + given.value + "' (choose standard, 2 or 3)";
      (isConvert ? convert.level : preferences.level) = level;
      break;
    }
    case Option::Format: {
      const auto format = ParseFormat(given.value);
      if (!format) return "invalid format '" + given.value + "' (choose 0 or 1)";
      (isConvert ? convert.format : preferences.format) = format;
      break;
    }
    case Option::Input:
      if (SameIgnoringCase(given.value, "smf")) {
        preferences.input = 0;
      } else if (SameIgnoringCase(given.value, "midi")) {
        return "bulk data from MIDI cannot be chosen; the input is always a MIDI file (smf)";
      } else {
        return "invalid input '" + given.value + "' (only smf can be chosen)";
      }
      break;
  }
  return {};
}

ParseResult Failure(std::string error, std::string_view topic = {}) {
  return {std::nullopt, std::move(error), std::string(topic)};
}

}  // namespace

std::optional<std::int16_t> ParseLevel(std::string_view text) {
  if (SameIgnoringCase(text, "standard")) return 0;
  if (text == "2") return 1;
  if (text == "3") return 2;
  return std::nullopt;
}

std::string_view LevelName(std::int16_t level) {
  switch (level) {
    case 0:
      return "STANDARD";
    case 1:
      return "Level 2";
    case 2:
      return "Level 3";
    default:
      return "";
  }
}

ParseResult ParseArguments(std::span<const std::string> args) {
  if (args.empty()) return Failure("no command given");
  const std::string& first = args[0];
  if (first == "--help" || first == "-h")
    return {Command{CommandKind::Help, {}, {}, {}, {}}, {}, {}};
  if (first == "--version" || first == "-V") {
    return {Command{CommandKind::Version, {}, {}, {}, {}}, {}, {}};
  }
  if (first.size() > 1 && first[0] == '-') return Failure("unknown option '" + first + "'");

  const auto sub = std::find_if(std::begin(kSubcommands), std::end(kSubcommands),
                                [&](const Subcommand& s) { return s.name == first; });
  if (sub == std::end(kSubcommands)) return Failure("unknown command '" + first + "'");

  Command command;
  command.kind = sub->kind;
  command.topic = std::string(sub->name);
  std::vector<Given> given;
  std::vector<std::string> operands;
  const std::string error = Tokenize(args.subspan(1), sub->options, given, operands);
  // --help shows the help whatever else the line holds, unless a mistake came before it.
  const auto help = std::find_if(given.begin(), given.end(),
                                 [](const Given& g) { return g.option == Option::Help; });
  if (help != given.end()) {
    command.kind = CommandKind::Help;
    return {command, {}, {}};
  }
  if (!error.empty()) return Failure(error, sub->name);
  for (const Given& option : given) {
    if (auto problem = Apply(option, command); !problem.empty()) return Failure(problem, sub->name);
  }
  if (operands.size() < sub->operands) {
    return Failure("missing " + std::string(sub->operandName), sub->name);
  }
  if (operands.size() > sub->operands) {
    return Failure("unexpected argument '" + operands[sub->operands] + "'", sub->name);
  }
  if (command.kind == CommandKind::Convert) command.convert.input = operands[0];
  if (command.kind == CommandKind::Show) command.show.file = operands[0];
  return {command, {}, {}};
}

}  // namespace cli
