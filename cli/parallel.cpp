#include "cli/parallel.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace cli {

std::size_t RunParallel(const ParallelWork& work) {
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0;  // the next item to start
  bool stopping = false;
  std::vector<char> finished(work.count, 0);

  auto worker = [&](unsigned id) {
    for (;;) {
      std::size_t index = 0;
      {
        const std::lock_guard<std::mutex> lock(mutex);
        if (stopping || next == work.count) return;
        index = next++;
      }
      work.work(index, id);
      {
        const std::lock_guard<std::mutex> lock(mutex);
        finished[index] = 1;
      }
      changed.notify_one();
    }
  };

  const unsigned threads = static_cast<unsigned>(
      std::clamp<std::size_t>(work.threads, 1, std::max<std::size_t>(work.count, 1)));
  std::vector<std::thread> pool;
  pool.reserve(threads);
  for (unsigned id = 0; id < threads; ++id) pool.emplace_back(worker, id);

  // Reports finished items in order; ticks while waiting.
  std::size_t reported = 0;
  auto lastTick = std::chrono::steady_clock::now();
  const auto tickEvery = std::chrono::milliseconds(work.tickMilliseconds);
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    while (reported < work.count && finished[reported]) {
      lock.unlock();
      work.done(reported++);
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
  lock.unlock();
  for (std::thread& thread : pool) thread.join();
  return reported;
}

}  // namespace cli
