/*
 * Turns SIGINT and SIGTERM into one process-wide flag while a StopRequest lives, and puts the
 * earlier handlers back when it goes.
 */
#include "cli/stop_request.h"

namespace cli {
namespace {

std::atomic<bool> asked{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set in a signal handler");

extern "C" void OnStop(int) { asked.store(true); }

}  // namespace

StopRequest::StopRequest() {
  // Cleared before the handlers go in, so a signal arriving right after is not lost.
  asked = false;
  struct sigaction action {};
  action.sa_handler = OnStop;
  action.sa_flags = SA_RESETHAND;  // the second one has the signal's own effect
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &previousInterrupt_);
  sigaction(SIGTERM, &action, &previousTerminate_);
}

StopRequest::~StopRequest() {
  sigaction(SIGINT, &previousInterrupt_, nullptr);
  sigaction(SIGTERM, &previousTerminate_, nullptr);
}

const std::atomic<bool>& StopRequest::Asked() const { return asked; }

}  // namespace cli
