/*
 * Matches the names of an option against the words of the command line, and hands the declaration
 * on to CLI::App only when some word could match. CouldBeGiven decides for Option and Flag alike;
 * a null result means the bound variable is left untouched.
 */
#include "cli/command_parser.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace cli {
namespace {

bool GivesLong(std::string_view word, std::string_view name) {
  if (word.size() < 2 + name.size() || word.substr(0, 2) != "--" ||
      word.substr(2, name.size()) != name)
    return false;
  // For the name "output" the word "--output=a.mid" counts and "--output-dir" does not: after the
  // name must come '=' or the end.
  return word.size() == 2 + name.size() || word[2 + name.size()] == '=';
}

bool GivesShort(std::string_view word, char letter) {
  return word.size() >= 2 && word[0] == '-' && word[1] != '-' &&
         word.find(letter, 1) != std::string_view::npos;
}

}  // namespace

bool CommandParser::CouldBeGiven(std::string_view names) const {
  while (!names.empty()) {
    const std::size_t comma = names.find(',');
    const std::string_view name = names.substr(0, comma);
    // Without a comma the rest becomes empty, which ends the loop after this name.
    names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
    if (name.empty()) continue;
    if (name[0] != '-') return true;  // an operand
    const auto gives = [&](const std::string& word) {
      if (name.size() > 2 && name[1] == '-') return GivesLong(word, name.substr(2));
      return name.size() == 2 && GivesShort(word, name[1]);
    };
    if (std::any_of(words_.begin(), words_.end(), gives)) return true;
  }
  return false;
}

CLI::Option* CommandParser::Option(const std::string& names, std::string& text) {
  return CouldBeGiven(names) ? app_.add_option(names, text) : nullptr;
}

CLI::Option* CommandParser::Option(const std::string& names, std::vector<std::string>& values) {
  return CouldBeGiven(names) ? app_.add_option(names, values) : nullptr;
}

CLI::Option* CommandParser::Flag(const std::string& names, bool& flag) {
  return CouldBeGiven(names) ? app_.add_flag(names, flag) : nullptr;
}

}  // namespace cli
