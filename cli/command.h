// One command of `pellum` (convert, preferences, show, ...): its help, its options and its run.
// A new command is a class of its own file, added to the list in main.cpp.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "cli/command_parser.h"

namespace cli {

class Command {
 public:
  virtual ~Command() = default;

  // The word that selects the command.
  virtual std::string_view Name() const = 0;
  // Its line in `pellum --help`: the usage ("convert INPUT...") and what it does.
  virtual std::string_view Synopsis() const = 0;
  virtual std::string_view Summary() const = 0;
  // The text of `pellum NAME --help`.
  virtual std::string_view Help() const = 0;

  // Declares the options and operands on the command's part of the parser, bound to members
  // (those of the options that a word of the line could give).
  virtual void Declare(CommandParser& parser) = 0;
  // After the parse: checks what was given and keeps it as the command's options. Gives the
  // mistake ("invalid level '4' (choose standard, 2 or 3)") or "".
  virtual std::string Check() = 0;
  // Runs the command; gives the exit status.
  virtual int Run(std::ostream& out, std::ostream& errors) = 0;
};

}  // namespace cli
