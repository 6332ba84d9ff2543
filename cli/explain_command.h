// pellum explain: what a file's bulk dump sets, in words.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/options.h"

namespace cli {

// Keeps the options of one explanation from parsing to output: Declare binds the fields, Check
// turns the level text into a value, and Run uses both, so they have to be called in that order.
class ExplainCommand : public Command {
 public:
  std::string_view Name() const override { return "explain"; }
  std::string_view Synopsis() const override { return "explain FILE"; }
  std::string_view Summary() const override {
    return "list what FILE's bulk dump or set-up changes, by name";
  }
  std::string_view Help() const override;
  void Declare(CommandParser& parser) override;
  std::string Check() override;
  int Run(std::ostream& out, std::ostream& errors) override;

 private:
  std::vector<std::string> files_;
  TextOption level_;
  TextOption profile_;
  bool all_ = false;
  bool firstNote_ = false;
  bool json_ = false;
  // Empty when no --level was given; Run then asks the profile.
  std::optional<VqLevel> levelValue_;
};

}  // namespace cli
