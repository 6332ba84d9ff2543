// A command's part of the parser, with the words of the line: it declares only the options
// that a word of the line could give.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace cli {

// Declaring all two dozen options of convert, most of them never given, cost 0.3 million
// instructions of a short conversion's 2.7 million. An option that no word of the line could give
// takes no part in the parse, so it is left out: its variable keeps its value and a TextOption is
// not Given. A word could give a long option when it is "--NAME" or "--NAME=...", a short one when
// it is a single-dash word holding its letter anywhere (the parser reads "-fo" as -f -o and
// "-ofile" as -o file). Operands (names without a dash) are always declared.
class CommandParser {
 public:
  CommandParser(CLI::App& app, std::span<const std::string> words) : app_(app), words_(words) {}

  // As CLI::App's add_option and add_flag, but null for an option no word could give.
  CLI::Option* Option(const std::string& names, std::string& text);
  CLI::Option* Option(const std::string& names, std::vector<std::string>& values);
  CLI::Option* Flag(const std::string& names, bool& flag);

  // Whether a word of the line could give the option of these names ("-o,--output"); true for
  // an operand.
  bool CouldBeGiven(std::string_view names) const;

 private:
  CLI::App& app_;
  std::span<const std::string> words_;
};

}  // namespace cli
