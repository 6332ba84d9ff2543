/*
 * Hands item numbers to a pool of threads while the calling thread reports finished items in
 * order. The workers wait behind a start gate, then take the next number under the mutex, run it
 * unlocked and mark it finished. The caller waits on the same condition variable, passes on
 * results from the lowest unreported item, and calls tick between waits. Ending early goes through
 * one flag, stopping, which keeps new items from being taken.
 */
#include "cli/parallel.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace cli {

std::size_t RunParallel(const ParallelWork& work) {
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0;  // the next item to start
  bool started = false;  // every thread is running: items may be taken
  bool stopping = false;
  std::vector<char> finished(work.count, 0);
  // Made before any work: a failure is kept without asking for memory (a bad_alloc's too).
  std::vector<std::exception_ptr> failures(work.count);

  auto worker = [&](unsigned id) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [&] { return started || stopping; });
    }
    for (;;) {
      std::size_t index = 0;
      {
        const std::lock_guard<std::mutex> lock(mutex);
        if (stopping || next == work.count) return;
        index = next++;
      }
      try {
        work.work(index, id);
      } catch (...) {
        // Written without the lock: each item has its own slot, and the reporter reads it only
        // after seeing finished set under the mutex.
        failures[index] = std::current_exception();
      }
      {
        const std::lock_guard<std::mutex> lock(mutex);
        finished[index] = 1;
      }
      changed.notify_all();
    }
  };

  // No more threads than items, and at least one: 8 threads for 3 items gives 3; for 0 items it
  // gives 1, which finds nothing to take.
  const unsigned threads = static_cast<unsigned>(
      std::clamp<std::size_t>(work.threads, 1, std::max<std::size_t>(work.count, 1)));
  std::vector<std::thread> pool;
  auto stopAndJoin = [&] {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    changed.notify_all();
    for (std::thread& thread : pool) {
      if (thread.joinable()) thread.join();
    }
  };
  try {
    // With the room reserved, push_back cannot fail to grow while holding a started thread, whose
    // destruction unjoined would end the program.
    pool.reserve(threads);
    for (unsigned id = 0; id < threads; ++id) {
      std::function<void()> run = [&worker, id] { worker(id); };
      pool.push_back(work.startThread ? work.startThread(std::move(run))
                                      : std::thread(std::move(run)));
    }
  } catch (...) {
    stopAndJoin();
    throw;
  }
  {
    const std::lock_guard<std::mutex> lock(mutex);
    started = true;
  }
  changed.notify_all();

  // Reports finished items in order; ticks while waiting.
  std::size_t reported = 0;
  try {
    auto lastTick = std::chrono::steady_clock::now();
    const auto tickEvery = std::chrono::milliseconds(work.tickMilliseconds);
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      while (reported < work.count && finished[reported]) {
        const std::size_t index = reported++;
        std::exception_ptr failure = std::move(failures[index]);
        // Unlocked so that workers can take and finish items while done runs.
        lock.unlock();
        work.done(index, std::move(failure));
        lock.lock();
      }
      // Every item started is finished and reported: nothing more will come.
      if (reported == next && (stopping || next == work.count)) break;
      changed.wait_for(lock, tickEvery);
      if (work.tick && std::chrono::steady_clock::now() - lastTick >= tickEvery) {
        lastTick = std::chrono::steady_clock::now();
        lock.unlock();
        const bool stop = work.tick();
        lock.lock();
        if (stop) stopping = true;
      }
    }
  } catch (...) {
    // The lock was released as the try block unwound, so stopAndJoin can take the mutex.
    stopAndJoin();
    throw;
  }
  for (std::thread& thread : pool) thread.join();
  return reported;
}

}  // namespace cli
