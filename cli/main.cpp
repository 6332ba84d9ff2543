// pellum: the conversion and its preferences on the command line.
#include <iostream>
#include <string>
#include <vector>

#include "cli/convert_command.h"
#include "cli/exit_status.h"
#include "cli/help.h"
#include "cli/options.h"
#include "cli/preferences_command.h"
#include "cli/show.h"
#include "smf/block.h"

namespace {

int Dispatch(const std::vector<std::string>& args) {
  const cli::ParseResult parsed = cli::ParseArguments(args);
  if (!parsed.command) {
    const std::string help =
        parsed.topic.empty() ? "pellum --help" : "pellum " + parsed.topic + " --help";
    std::cerr << "pellum: " << parsed.error << "\nTry '" << help << "'.\n";
    return cli::kExitUsage;
  }
  const cli::Command& command = *parsed.command;
  switch (command.kind) {
    case cli::CommandKind::Help:
      std::cout << cli::HelpText(command.topic);
      return cli::kExitOk;
    case cli::CommandKind::Version:
      std::cout << cli::kVersionText;
      return cli::kExitOk;
    case cli::CommandKind::Preferences:
      return cli::RunPreferences(command.preferences, std::cout, std::cerr);
    case cli::CommandKind::Convert:
      BlockTableInit();
      return cli::RunConvert(command.convert, std::cout, std::cerr);
    case cli::CommandKind::Show:
      BlockTableInit();
      return cli::RunShow(command.show, std::cout, std::cerr);
  }
  return cli::kExitUsage;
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
