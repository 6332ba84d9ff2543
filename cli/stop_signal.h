// Ctrl+C and SIGTERM while a command plays something out (send, play) or listens to a tone
// generator (capture): they set a flag that the work watches, so that it can stop at once and
// clean up (notes off, every sound off; what was received written) instead of the program
// ending; a second one ends the program. The one stop request of these commands.
#pragma once

#include <signal.h>

#include <atomic>

namespace cli {

class StopSignalScope {
 public:
  // Clears the flag, and sets it on the first SIGINT or SIGTERM until the scope ends.
  explicit StopSignalScope(std::atomic<bool>& stop);
  StopSignalScope(const StopSignalScope&) = delete;
  StopSignalScope& operator=(const StopSignalScope&) = delete;
  ~StopSignalScope();

 private:
  struct sigaction previousInterrupt_ {};
  struct sigaction previousTerminate_ {};
};

}  // namespace cli
