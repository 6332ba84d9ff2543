// pellum play: a file sounded through the software synthesizer, to the sound device or into a
// WAV file: the song with its set-up in place of its dump, or the file as it is.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/options.h"

namespace cli {

class PlayCommand : public Command {
 public:
  std::string_view Name() const override { return "play"; }
  std::string_view Synopsis() const override { return "play FILE"; }
  std::string_view Summary() const override {
    return "listen to FILE's song with its set-up (or as it is) on a software synthesizer";
  }
  std::string_view Help() const override;
  void Declare(CommandParser& parser) override;
  std::string Check() override;
  int Run(std::ostream& out, std::ostream& errors) override;

 private:
  std::vector<std::string> files_;
  TextOption wav_;
  TextOption soundfont_;
  TextOption level_;
  TextOption profile_;
  bool original_ = false;
  bool force_ = false;
  // --wav was given: known while the options are checked, kept for the run.
  bool toWav_ = false;
  std::optional<VqLevel> levelValue_;
};

}  // namespace cli
