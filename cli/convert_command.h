// pellum convert: one file, or a whole collection of files and folders.
#pragma once

#include <ostream>

#include "cli/command.h"
#include "cli/midi_source.h"
#include "cli/options.h"
#include "convert/preferences.h"

namespace cli {

class ConvertCommand : public Command {
 public:
  std::string_view Name() const override { return "convert"; }
  std::string_view Synopsis() const override { return "convert INPUT..."; }
  std::string_view Summary() const override {
    return "write the set-up file of each INPUT's bulk dump";
  }
  std::string_view Help() const override;
  void Declare(CommandParser& parser) override;
  std::string Check() override;
  int Run(std::ostream& out, std::ostream& errors) override;

  const ConvertOptions& Options() const { return options_; }

 private:
  std::vector<std::string> inputs_;
  TextOption output_;
  TextOption outputDir_;
  TextOption jobs_;
  TextOption level_;
  TextOption format_;
  TextOption profile_;
  bool force_ = false;
  bool recursive_ = false;
  bool skipExisting_ = false;
  bool json_ = false;
  bool quiet_ = false;
  bool song_ = false;
  bool setUpOnly_ = false;
  std::vector<std::string> into_;
  std::string CheckInto();
  void TakeOptions();
  ConvertOptions options_;
  // --from-midi: the dump from a MIDI port instead of an input file.
  std::string CheckFromMidi();
  bool fromMidi_ = false;
  MidiSourceOptions midiOptions_;
  TextOption keepCapture_;
  MidiSource source_;
};

// The values the conversion uses: the options where given, else the profile's at `path`,
// clamped to their ranges (with a warning on `errors` for each profile value that had to
// change).
Preferences ConversionPreferences(const ConvertOptions& options, const std::string& path,
                                  std::ostream& errors);

// How to list what the level left out of `input`'s set-up: the explain command, quoted for a
// shell.
std::string ListingHint(const ConvertOptions& options, const std::string& input, VqLevel level,
                        std::size_t count);

// Runs the conversion of the inputs; gives the exit status. `terminal`: `errors` is a terminal
// (the progress line is shown); `outputIsTerminal`: standard output is one (no MIDI file is
// written to it).
int RunConvert(const ConvertOptions& options, std::ostream& out, std::ostream& errors,
               bool terminal = false, bool outputIsTerminal = false);

}  // namespace cli
