// Work on many items with a few threads, reported on the calling thread in the items' order.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <thread>

namespace cli {

struct ParallelWork {
  std::size_t count = 0;  // items 0 to count - 1
  unsigned threads = 1;   // at least 1
  // Does item `index` on a worker thread; `worker` (0 to threads - 1) tells which, so that each
  // worker can keep state of its own. Whatever it throws is that item's failure: it is caught on
  // the worker and handed to `done`, and the other items go on.
  std::function<void(std::size_t index, unsigned worker)> work;
  // On the calling thread: item `index` is done, or failed with what its work threw (`failure`
  // is null when it did not). Called for 0, 1, 2, ... in that order.
  std::function<void(std::size_t index, std::exception_ptr failure)> done;
  // On the calling thread, about every `tickMilliseconds` while the work goes on. Gives true to
  // stop: no further item is started; those under way finish and are reported.
  std::function<bool()> tick;
  int tickMilliseconds = 100;
  // Starts a worker thread (tests: one that cannot start); empty: std::thread.
  std::function<std::thread(std::function<void()>)> startThread;
};

// Runs the work; gives the number of items done (all of them unless a tick stopped it). Items
// are started in order, so the items done are always 0 to the result - 1.
//
// No item is started before every thread has: when one cannot start (the system has no room
// for another), those that did are ended and the std::system_error is thrown, nothing done.
// What `done` or `tick` throws ends the run too: the items under way finish, and it is thrown
// on.
std::size_t RunParallel(const ParallelWork& work);

}  // namespace cli
