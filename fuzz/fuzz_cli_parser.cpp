// The command line of `pellum`: any words, with every command's options, are parsed into a
// command, a help, the version or a usage error; never a crash, never a usage error without a
// message. The input is split into words at NUL bytes. Nothing is run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size && words.size() <= 64; ++i) {
    if (data[i] == 0) {
      words.emplace_back();
    } else {
      words.back() += static_cast<char>(data[i]);
    }
  }
  if (size == 0) words.clear();

  const cli::Commands all;
  const cli::ParseResult parsed = cli::ParseArguments(words, all.List());
  using Action = cli::ParseResult::Action;
  switch (parsed.action) {
    case Action::Usage:
      // A message to show, on one line, and the help it points to.
      if (parsed.error.empty()) std::abort();
      if (cli::TryHelpLine(parsed.command).empty()) std::abort();
      break;
    case Action::Run:
      if (parsed.command == nullptr || !parsed.error.empty()) std::abort();
      break;
    case Action::Help:
      if ((parsed.command ? parsed.command->Help() : cli::CommandHelp(all.List())).empty()) {
        std::abort();
      }
      break;
    case Action::Version:
      break;
  }
  return 0;
}
