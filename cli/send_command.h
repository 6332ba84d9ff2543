// pellum send: a MIDI file played to a tone generator on a MIDI port: the set-up of its bulk
// dump, or its own events with their timing.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/options.h"

namespace cli {

class SendCommand : public Command {
 public:
  std::string_view Name() const override { return "send"; }
  std::string_view Synopsis() const override { return "send FILE"; }
  std::string_view Summary() const override {
    return "play FILE's set-up or its events to a tone generator on a MIDI port";
  }
  std::string_view Help() const override;
  void Declare(CommandParser& parser) override;
  std::string Check() override;
  int Run(std::ostream& out, std::ostream& errors) override;

 private:
  std::vector<std::string> files_;
  TextOption port_;
  TextOption level_;
  TextOption profile_;
  TextOption device_;
  bool raw_ = false;
  std::optional<VqLevel> levelValue_;
  std::optional<std::uint8_t> deviceValue_;
};

}  // namespace cli
