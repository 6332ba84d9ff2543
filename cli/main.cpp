// pellum: the conversion and its preferences on the command line.
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/help.h"
#include "cli/parser.h"

namespace {

int Dispatch(const std::vector<std::string>& args) {
  const cli::Commands all;
  const std::span<cli::Command* const> commands = all.List();

  const cli::ParseResult parsed = cli::ParseArguments(args, commands);
  switch (parsed.action) {
    case cli::ParseResult::Action::Usage:
      std::cerr << "pellum: " << parsed.error << '\n' << cli::TryHelpLine(parsed.command) << '\n';
      return cli::kExitUsage;
    case cli::ParseResult::Action::Help:
      if (parsed.command != nullptr) {
        std::cout << parsed.command->Help();
      } else {
        std::cout << cli::CommandHelp(commands);
      }
      return cli::kExitOk;
    case cli::ParseResult::Action::Version:
      std::cout << cli::kVersionText;
      return cli::kExitOk;
    case cli::ParseResult::Action::Run:
      break;
  }
  return parsed.command->Run(std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  const int status = Dispatch(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  // A listing or a help text that could not be written (a full disk) is a failure too.
  if (!std::cout.flush()) {
    std::cerr << "pellum: cannot write to standard output\n";
    return status == cli::kExitOk ? cli::kExitFileError : status;
  }
  return status;
}
