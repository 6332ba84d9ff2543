// Work on many items with a few threads, reported on the calling thread in the items' order.
#pragma once

#include <cstddef>
#include <functional>

namespace cli {

struct ParallelWork {
  std::size_t count = 0;  // items 0 to count - 1
  unsigned threads = 1;   // at least 1
  // Does item `index` on a worker thread; `worker` (0 to threads - 1) tells which, so that each
  // worker can keep state of its own.
  std::function<void(std::size_t index, unsigned worker)> work;
  // On the calling thread: item `index` is done. Called for 0, 1, 2, ... in that order.
  std::function<void(std::size_t index)> done;
  // On the calling thread, about every `tickMilliseconds` while the work goes on. Gives true to
  // stop: no further item is started; those under way finish and are reported.
  std::function<bool()> tick;
  int tickMilliseconds = 100;
};

// Runs the work; gives the number of items done (all of them unless a tick stopped it). Items
// are started in order, so the items done are always 0 to the result - 1.
std::size_t RunParallel(const ParallelWork& work);

}  // namespace cli
