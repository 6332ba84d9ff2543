// pellum capture: the bulk dump received from a tone generator on a MIDI port, written as a
// Standard MIDI File.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/midi_source.h"
#include "cli/options.h"

namespace cli {

class CaptureCommand : public Command {
 public:
  std::string_view Name() const override { return "capture"; }
  std::string_view Synopsis() const override { return "capture"; }
  std::string_view Summary() const override {
    return "record the bulk dump a tone generator sends on a MIDI port";
  }
  std::string_view Help() const override;
  void Declare(CommandParser& parser) override;
  std::string Check() override;
  int Run(std::ostream& out, std::ostream& errors) override;

  const MidiSource& Source() const { return source_; }

 private:
  std::vector<std::string> operands_;
  MidiSourceOptions sourceOptions_;
  TextOption output_;
  bool force_ = false;
  MidiSource source_;
};

}  // namespace cli
