// Ctrl+C for the commands that talk to a tone generator (capture, send): it stops the work under
// way instead of ending the program, so that what was received is still written and what was
// played is still silenced.
#pragma once

#include <atomic>
#include <csignal>

namespace cli {

// While an object lives, SIGINT and SIGTERM set its flag instead of ending the program; a
// second one ends it as the signal does. One at a time: the flag is the process's.
class StopRequest {
 public:
  StopRequest();
  ~StopRequest();
  StopRequest(const StopRequest&) = delete;
  StopRequest& operator=(const StopRequest&) = delete;

  // Set once a stop was asked for; the work under way looks at it.
  const std::atomic<bool>& Asked() const;

 private:
  struct sigaction previousInterrupt_ {};
  struct sigaction previousTerminate_ {};
};

}  // namespace cli
