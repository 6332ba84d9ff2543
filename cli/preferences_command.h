// pellum preferences: shows or stores the values of the profile.
#pragma once

#include <ostream>

#include "cli/command.h"
#include "cli/options.h"

namespace cli {

class PreferencesCommand : public Command {
 public:
  std::string_view Name() const override { return "preferences"; }
  std::string_view Synopsis() const override { return "preferences"; }
  std::string_view Summary() const override {
    return "show or store the level and format conversions use";
  }
  std::string_view Help() const override;
  void Declare(CommandParser& parser) override;
  std::string Check() override;
  int Run(std::ostream& out, std::ostream& errors) override;

  const PreferencesOptions& Options() const { return options_; }

 private:
  TextOption input_;
  TextOption level_;
  TextOption format_;
  TextOption song_;
  TextOption profile_;
  PreferencesOptions options_;
};

// Shows the profile's values, or stores those given and then shows them; gives the exit status.
int RunPreferences(const PreferencesOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace cli
