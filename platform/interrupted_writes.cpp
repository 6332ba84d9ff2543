#include "platform/interrupted_writes.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace platform {
namespace {

// A signal handler can reach nothing but process-wide data, so this is the one place of the
// program that keeps any: the paths being written, each in a place of its own, read by the
// handler without a lock.
constexpr int kPlaces = 64;
std::atomic<const char*> temporaryFiles[kPlaces];
std::once_flag handlerInstalled;

extern "C" void RemoveTemporaryFilesAndEnd(int signal) {
  for (std::atomic<const char*>& place : temporaryFiles) {
    if (const char* path = place.load()) ::unlink(path);
  }
  // The handler was installed only over the default action: end as that would have.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void InstallHandler() {
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) != 0) continue;
    // A program that ignores or handles the signal itself keeps doing so.
    if ((before.sa_flags & SA_SIGINFO) != 0 || before.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryFilesAndEnd;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace

int RememberTemporaryFile(const char* path) {
  std::call_once(handlerInstalled, InstallHandler);
  for (int ticket = 0; ticket < kPlaces; ++ticket) {
    const char* empty = nullptr;
    if (temporaryFiles[ticket].compare_exchange_strong(empty, path)) return ticket;
  }
  return -1;
}

void ForgetTemporaryFile(int ticket) {
  if (ticket >= 0 && ticket < kPlaces) temporaryFiles[ticket].store(nullptr);
}

}  // namespace platform
