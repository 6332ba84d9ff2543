// pellum diff: the settings in which two files' set-ups differ.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/options.h"

namespace cli {

// Holds the command line of one comparison between the steps of a command: Declare binds the
// fields to the parser, Check validates them, and Run reads them.
class DiffCommand : public Command {
 public:
  std::string_view Name() const override { return "diff"; }
  std::string_view Synopsis() const override { return "diff A B"; }
  std::string_view Summary() const override {
    return "list the settings in which two files set up differently";
  }
  std::string_view Help() const override;
  void Declare(CommandParser& parser) override;
  std::string Check() override;
  int Run(std::ostream& out, std::ostream& errors) override;

 private:
  std::vector<std::string> files_;
  TextOption level_;
  TextOption profile_;
  bool firstNote_ = false;
  bool json_ = false;
  // Set by Check from level_; when empty, Run takes the level from the profile.
  std::optional<VqLevel> levelValue_;
};

}  // namespace cli
