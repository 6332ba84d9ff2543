// pellum ports: the MIDI ports a dump can come from and requests can go to.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

class PortsCommand : public Command {
 public:
  std::string_view Name() const override { return "ports"; }
  std::string_view Synopsis() const override { return "ports"; }
  std::string_view Summary() const override { return "list the MIDI ports to capture from"; }
  std::string_view Help() const override;
  void Declare(CommandParser& parser) override;
  std::string Check() override;
  int Run(std::ostream& out, std::ostream& errors) override;

 private:
  std::vector<std::string> operands_;
};

}  // namespace cli
