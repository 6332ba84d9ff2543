#include "cli/stop_signal.h"

namespace cli {
namespace {

// The flag of the scope in force; one at a time, as only one command runs.
std::atomic<std::atomic<bool>*> flag{nullptr};

void OnSignal(int) {
  if (std::atomic<bool>* stop = flag.load()) stop->store(true);
}

}  // namespace

StopSignalScope::StopSignalScope(std::atomic<bool>& stop) {
  stop = false;
  flag = &stop;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &previousInterrupt_);
  sigaction(SIGTERM, &action, &previousTerminate_);
}

StopSignalScope::~StopSignalScope() {
  sigaction(SIGINT, &previousInterrupt_, nullptr);
  sigaction(SIGTERM, &previousTerminate_, nullptr);
  flag = nullptr;
}

}  // namespace cli
