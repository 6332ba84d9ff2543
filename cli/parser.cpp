#include "cli/parser.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "cli/command_parser.h"

namespace cli {
namespace {

constexpr std::string_view kHelpHead =
    R"(Usage: pellum COMMAND [OPTION]... [FILE]...
Turns the bulk dump of a VQ tone generator, recorded in a Standard MIDI File,
into the set-up messages that reproduce the same settings.

Commands:
)";

constexpr std::string_view kHelpTail = R"(  help [COMMAND]     show this help, or that of COMMAND

Options:
  -h, --help         show this help (or, after a command, that command's help)
  -V, --version      show the version

Exit status: 0 done, 1 no bulk dump found (or not a MIDI file), 2 wrong command
line, 3 a file could not be read or written, 130 interrupted.
Run 'pellum COMMAND --help' for the options of a command, 'man pellum' for more.
)";

ParseResult Usage(std::string error, Command* command = nullptr) {
  return {ParseResult::Action::Usage, command, std::move(error)};
}

Command* Find(std::span<Command* const> commands, std::string_view name) {
  const auto found = std::find_if(commands.begin(), commands.end(),
                                  [&](const Command* c) { return c->Name() == name; });
  return found == commands.end() ? nullptr : *found;
}

// "--level=3" is "--level"; other words stay as they are.
std::string OptionWord(const std::string& word) {
  if (word.rfind("--", 0) != 0) return word;
  return word.substr(0, word.find('='));
}

// What the parser cannot say in the project's words: "--force=yes" (a flag given a value) and
// "--output=" (an empty value, which would otherwise take the next word). Gives "" when neither.
std::string CheckAttachedValues(std::span<const std::string> args, const CLI::App& parser) {
  for (const std::string& word : args) {
    if (word == "--") break;
    const auto equals = word.find('=');
    if (word.rfind("--", 0) != 0 || equals == std::string::npos) continue;
    const std::string name = word.substr(0, equals);
    const CLI::Option* option = parser.get_option_no_throw(name);
    if (option == nullptr) continue;  // an unknown option, reported with the other extras
    if (option->get_items_expected_max() == 0) return "option '" + name + "' takes no value";
    if (equals + 1 == word.size()) return "option '" + name + "' needs a value";
  }
  return {};
}

// The words the parser did not take: an unknown option or a surplus operand.
std::string CheckExtras(const std::vector<std::string>& extras) {
  for (const std::string& word : extras) {
    if (word == "--") continue;
    if (word.size() > 1 && word[0] == '-') return "unknown option '" + OptionWord(word) + "'";
    return "unexpected argument '" + word + "'";
  }
  return {};
}

}  // namespace

ParseResult ParseArguments(std::span<const std::string> args, std::span<Command* const> commands) {
  if (args.empty()) return Usage("no command given");

  CLI::App top("pellum");
  top.set_help_flag();
  top.allow_extras();
  // One command per line: a later word that names a command is an operand of the first.
  top.require_subcommand(0, 1);
  const CLI::Option* help = top.add_flag("-h,--help");
  const CLI::Option* version = top.add_flag("-V,--version");

  struct Entry {
    Command* command;
    CLI::App* parser;
    const CLI::Option* help;
  };
  // The command the line is about, for the mistakes found before the parser runs.
  Command* named = Find(commands, args[0]);

  // A command is declared only when its name is one of the words: the parser could not come
  // to it otherwise.
  auto among = [&](std::string_view word) {
    return std::find(args.begin(), args.end(), word) != args.end();
  };
  std::vector<Entry> entries;
  for (Command* command : commands) {
    if (!among(command->Name())) continue;
    CLI::App* parser = top.add_subcommand(std::string(command->Name()));
    parser->set_help_flag();
    parser->allow_extras();
    const CLI::Option* commandHelp = parser->add_flag("-h,--help");
    // Declaring every option of every command is most of what a short run such as --version
    // costs: a command's options are declared when the parser comes to its name (that of the
    // first word at once, for the checks below).
    // Of those, only the options that a word of the line could give (see CommandParser).
    if (command == named) {
      CommandParser declared(*parser, args);
      command->Declare(declared);
    } else {
      parser->preparse_callback([command, parser, args](std::size_t) {
        CommandParser declared(*parser, args);
        command->Declare(declared);
      });
    }
    entries.push_back({command, parser, commandHelp});
  }
  std::vector<std::string> topics;
  CLI::App* helpCommand = nullptr;
  if (among("help")) {
    helpCommand = top.add_subcommand("help");
    helpCommand->set_help_flag();
    helpCommand->allow_extras();
    helpCommand->add_option("command", topics);
  }

  if (named != nullptr) {
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry& e) { return e.command == named; });
    if (auto problem = CheckAttachedValues(args.subspan(1), *entry->parser); !problem.empty()) {
      return Usage(problem, named);
    }
  }

  try {
    // The parser takes the words last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    top.parse(reversed);
  } catch (const CLI::ArgumentMismatch&) {
    // Raised only when the line ends where a value should follow: its last word is the option
    // ("--format", or "-o" at the end of "-fo").
    const std::string& last = args.back();
    const std::string name =
        last.rfind("--", 0) == 0 ? OptionWord(last) : std::string("-") + last.back();
    return Usage("option '" + name + "' needs a value", named);
  } catch (const CLI::ParseError& error) {
    return Usage(error.what(), named);
  }

  const auto chosen = std::find_if(entries.begin(), entries.end(),
                                   [](const Entry& e) { return e.parser->parsed(); });
  if (helpCommand != nullptr && helpCommand->parsed()) {
    if (!topics.empty()) {
      Command* topic = Find(commands, topics[0]);
      // The help of help is the list of commands it helps with.
      if (topic == nullptr && topics[0] != "help") {
        return Usage("unknown command '" + topics[0] + "'");
      }
      if (topics.size() > 1) return Usage("unexpected argument '" + topics[1] + "'");
      return {ParseResult::Action::Help, topic, {}};
    }
    return {ParseResult::Action::Help, nullptr, {}};
  }
  if (chosen == entries.end()) {
    if (help->count() > 0) return {ParseResult::Action::Help, nullptr, {}};
    if (version->count() > 0) return {ParseResult::Action::Version, nullptr, {}};
    const std::vector<std::string> extras = top.remaining();
    if (extras.empty()) return Usage("no command given");
    const std::string& first = extras.front();
    if (first.size() > 1 && first[0] == '-') return Usage("unknown option '" + first + "'");
    return Usage("unknown command '" + first + "'");
  }

  Command* command = chosen->command;
  // --help shows the command's help whatever else the line holds.
  if (chosen->help->count() > 0 || help->count() > 0) {
    return {ParseResult::Action::Help, command, {}};
  }
  if (auto problem = CheckExtras(top.remaining()); !problem.empty()) {
    return Usage(problem, command);
  }
  if (auto problem = CheckExtras(chosen->parser->remaining()); !problem.empty()) {
    return Usage(problem, command);
  }
  if (auto problem = command->Check(); !problem.empty()) return Usage(problem, command);
  return {ParseResult::Action::Run, command, {}};
}

std::string CommandHelp(std::span<Command* const> commands) {
  std::string text(kHelpHead);
  for (const Command* command : commands) {
    std::string line = "  " + std::string(command->Synopsis());
    line.resize(std::max<std::size_t>(line.size() + 1, 21), ' ');
    text += line + std::string(command->Summary()) + "\n";
  }
  text += kHelpTail;
  return text;
}

std::string TryHelpLine(const Command* command) {
  if (command == nullptr) return "Try 'pellum --help'.";
  return "Try 'pellum " + std::string(command->Name()) + " --help'.";
}

}  // namespace cli
