#include "platform/interrupted_writes.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,
                                  SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ};

// A signal handler can reach nothing but process-wide data, so this is the one place of the
// program that keeps any: a copy of the path of every temporary file being written, each in a
// place of its own, read by the handler without a lock. A place is free or holds a path; it is
// filled only between `making` going up and down again (see CreateTemporaryFile).
//
// Each place has a short room and a room for the longest path: most paths fit the short one,
// so that a run keeping hundreds of files under way touches a few pages of the registry
// instead of a page for each place.
constexpr std::size_t kShortPath = 256;
struct Registry {
  std::atomic<bool> held[kMaxWritesAtOnce] = {};
  std::atomic<bool> inLongRoom[kMaxWritesAtOnce] = {};  // set before `held`
  char shortPaths[kMaxWritesAtOnce][kShortPath] = {};
  char longPaths[kMaxWritesAtOnce][PATH_MAX] = {};
  // Temporary files being registered and made at this moment, and whether a handler has begun
  // to end the process: once it has, no further file is made, and the handler waits for those
  // under way before it removes them all.
  std::atomic<int> making{0};
  std::atomic<bool> ending{false};
  std::mutex takingPlace;  // two threads never take the same free place
};
constinit Registry registry;

const char* PathAt(int place) {
  return registry.inLongRoom[place].load() ? registry.longPaths[place] : registry.shortPaths[place];
}

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the handler reads the registry without a lock");

// How long the handler waits for a file being made on another thread.
constexpr time_t kMakingWaitSeconds = 2;

// Removes every registered file, then ends the process as the signal's default action does.
// Only async-signal-safe calls; nothing is allocated.
extern "C" void RemoveTemporaryFilesAndEnd(int signal) {
  registry.ending.store(true);
  // Another thread may be registering and making a file (with the ending signals blocked
  // there): it takes a moment, and the file is then there to be removed. But the open() it is
  // in can hang (a file system that does not answer): the wait is given up after a while, and
  // what is registered is removed all the same.
  timespec deadline{};
  ::clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += kMakingWaitSeconds;
  while (registry.making.load() != 0) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    if (now.tv_sec > deadline.tv_sec ||
        (now.tv_sec == deadline.tv_sec && now.tv_nsec >= deadline.tv_nsec)) {
      break;
    }
    const timespec step{0, 1000000};  // a millisecond
    ::nanosleep(&step, nullptr);
  }
  for (int place = 0; place < kMaxWritesAtOnce; ++place) {
    if (registry.held[place].load()) ::unlink(PathAt(place));
  }
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  ::raise(signal);  // delivered when the handler returns, with the signal no longer blocked
}

// Asked at every file, since a handler of a moment (a capture's) may give the default back.
// Two threads at once install the same handler, which does no harm.
void InstallHandlers() {
  for (const int signal : kEndingSignals) {
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) != 0) continue;
    // A program that ignores or handles the signal itself keeps doing so.
    if ((before.sa_flags & SA_SIGINFO) != 0 || before.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryFilesAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int other : kEndingSignals) sigaddset(&action.sa_mask, other);
    ::sigaction(signal, &action, nullptr);
  }
}

// The ending signals blocked on the calling thread for the scope's lifetime, so that no handler
// runs on it while it registers and makes a file.
class EndingSignalsBlocked {
 public:
  EndingSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kEndingSignals) sigaddset(&set, signal);
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
  }
  ~EndingSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
  EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

int FreePlace() {
  for (int place = 0; place < kMaxWritesAtOnce; ++place) {
    if (!registry.held[place].load()) return place;
  }
  return -1;
}

}  // namespace

std::span<const int> EndingSignals() { return kEndingSignals; }

int CreateTemporaryFile(const char* path, mode_t mode, int& ticket) {
  ticket = -1;
  const std::size_t length = std::strlen(path);
  if (length >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return -1;
  }
  InstallHandlers();

  const EndingSignalsBlocked blocked;
  registry.making.fetch_add(1);
  if (registry.ending.load()) {
    // A handler on another thread is ending the process: make nothing more, and wait for it.
    registry.making.fetch_sub(1);
    for (;;) ::pause();
  }
  std::unique_lock<std::mutex> lock(registry.takingPlace);
  const int place = FreePlace();
  if (place < 0) {
    lock.unlock();
    registry.making.fetch_sub(1);
    errno = EAGAIN;
    return -1;
  }
  const bool longPath = length >= kShortPath;
  std::memcpy(longPath ? registry.longPaths[place] : registry.shortPaths[place], path, length + 1);
  registry.inLongRoom[place].store(longPath);
  registry.held[place].store(true);
  lock.unlock();

  const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  const int error = errno;
  if (fd < 0) registry.held[place].store(false);  // not made: nothing to remove, and maybe not ours
  registry.making.fetch_sub(1);
  if (fd < 0) {
    errno = error;
    return -1;
  }
  ticket = place;
  return fd;
}

void ForgetTemporaryFile(int ticket) {
  if (ticket >= 0 && ticket < kMaxWritesAtOnce) registry.held[ticket].store(false);
}

}  // namespace platform
