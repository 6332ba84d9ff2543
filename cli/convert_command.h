// pellum convert: the conversion run with the choices taken from the command line.
#pragma once

#include <ostream>

#include "cli/command.h"
#include "cli/options.h"

namespace cli {

class ConvertCommand : public Command {
 public:
  std::string_view Name() const override { return "convert"; }
  std::string_view Synopsis() const override { return "convert INPUT"; }
  std::string_view Summary() const override { return "write the set-up file of INPUT's bulk dump"; }
  std::string_view Help() const override;
  void Declare(CLI::App& parser) override;
  std::string Check() override;
  int Run(std::ostream& out, std::ostream& errors) override;

  const ConvertOptions& Options() const { return options_; }

 private:
  std::vector<std::string> inputs_;
  TextOption output_;
  TextOption level_;
  TextOption format_;
  TextOption profile_;
  bool force_ = false;
  ConvertOptions options_;
};

// Runs one conversion; gives the exit status. Needs the block table.
int RunConvert(const ConvertOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace cli
