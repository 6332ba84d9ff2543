// Every command of `pellum`, in the order `pellum --help` lists them. A new command is a class
// of its own file and one member here.
#pragma once

#include <span>

#include "cli/capture_command.h"
#include "cli/command.h"
#include "cli/convert_command.h"
#include "cli/diff_command.h"
#include "cli/explain_command.h"
#include "cli/play_command.h"
#include "cli/ports_command.h"
#include "cli/preferences_command.h"
#include "cli/send_command.h"
#include "cli/show.h"

namespace cli {

// A fresh set of the commands: each holds what its options were given, so one set serves one
// command line.
class Commands {
 public:
  std::span<Command* const> List() const { return list_; }

 private:
  ConvertCommand convert_;
  ExplainCommand explain_;
  DiffCommand diff_;
  PreferencesCommand preferences_;
  ShowCommand show_;
  PortsCommand ports_;
  CaptureCommand capture_;
  SendCommand send_;
  PlayCommand play_;
  Command* const list_[9] = {&convert_, &explain_, &diff_, &preferences_, &show_,
                             &ports_,   &capture_, &send_, &play_};
};

}  // namespace cli
