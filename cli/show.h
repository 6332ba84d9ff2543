// pellum show: a readable listing of a MIDI file, event by event.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>

#include "cli/command.h"
#include "cli/options.h"

class SmfFile;

namespace cli {

class ShowCommand : public Command {
 public:
  std::string_view Name() const override { return "show"; }
  std::string_view Synopsis() const override { return "show FILE"; }
  std::string_view Summary() const override { return "list the events of a MIDI file"; }
  std::string_view Help() const override;
  void Declare(CommandParser& parser) override;
  std::string Check() override;
  int Run(std::ostream& out, std::ostream& errors) override;

  const ShowOptions& Options() const { return options_; }

 private:
  std::vector<std::string> files_;
  ShowOptions options_;
};

// Whether a file read into `file` had an MThd header chunk: without one it is no MIDI file.
bool HasHeaderChunk(SmfFile* file);

// Lists the file's header and every event of every track with its absolute tick; gives the
// exit status. Needs the block table.
int RunShow(const ShowOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace cli
