/*
 * Passes each output from staging through a shared batch to a stored result. Stage adds a file to
 * the open batch, and the worker that fills it runs CommitOpen for everyone; CommitAll commits a
 * last, partly filled batch, and Take hands out the results. mutex_ guards the shared state but is
 * released during file work, so workers keep staging while a batch is committed.
 */
#include "cli/output_batches.h"

#include <algorithm>
#include <new>
#include <utility>

namespace cli {

// At least 1 each: a limit of 0 would block every Stage, and a batch size of 0 would keep
// CommitOpen looping.
OutputBatches::OutputBatches(std::size_t batchSize, std::size_t limit)
    : batchSize_(std::max<std::size_t>(batchSize, 1)), limit_(std::max<std::size_t>(limit, 1)) {
  openItems_.reserve(limit_);
  open_.reserve(limit_);
  committingItems_.reserve(limit_);
  committingFiles_.reserve(limit_);
}

platform::FileResult OutputBatches::Stage(std::size_t item, const std::string& path,
                                          std::span<const std::uint8_t> bytes) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return temporaryFiles_ < limit_; });
    // The place is claimed before the file is written, so workers writing at the same time cannot
    // exceed the limit together.
    ++temporaryFiles_;
  }
  platform::StagedReplacement staged;
  platform::FileResult result = platform::StageReplacement(path, bytes, staged);
  std::unique_lock<std::mutex> lock(mutex_);
  if (!result.ok()) {
    --temporaryFiles_;
    changed_.notify_all();
    return result;
  }
  // Within the room reserved: at most limit_ files are staged.
  openItems_.push_back(item);
  open_.push_back(std::move(staged));
  // If a commit is under way, its worker finds this full batch when it checks again.
  if (open_.size() >= batchSize_ && !committing_) CommitOpen(lock);
  return result;
}

std::optional<platform::FileResult> OutputBatches::Take(std::size_t item) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto found = results_.find(item);
  // None means not committed yet, or already taken.
  if (found == results_.end()) return std::nullopt;
  platform::FileResult result = std::move(found->second);
  results_.erase(found);
  return result;
}

void OutputBatches::CommitAll() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The worker committing leaves a batch that is not full, so that remainder is picked up here.
  changed_.wait(lock, [&] { return !committing_; });
  if (!open_.empty()) CommitOpen(lock);
}

void OutputBatches::CommitOpen(std::unique_lock<std::mutex>& lock) {
  committing_ = true;
  do {
    // The two batches change places, each keeping its room.
    committingItems_.swap(openItems_);
    committingFiles_.swap(open_);
    // Only the worker that set committing_ touches the committing vectors, so they need no lock
    // meanwhile.
    lock.unlock();
    std::vector<platform::FileResult> results;
    try {
      results = platform::CommitReplacements(committingFiles_);
    } catch (const std::bad_alloc&) {
      // Memory ran out before anything was renamed: those files fail, their targets as they were.
      for (const platform::StagedReplacement& file : committingFiles_) {
        results.push_back(platform::FileResult::Failure(platform::FileStatus::CannotWrite,
                                                        file.Path(), "out of memory"));
      }
    }
    committingFiles_.clear();  // abandons whatever was not committed
    lock.lock();
    for (std::size_t i = 0; i < committingItems_.size(); ++i) {
      // Results are matched to items by position.
      results_.insert_or_assign(committingItems_[i], std::move(results[i]));
    }
    // Only now are the places free for waiting workers.
    temporaryFiles_ -= committingItems_.size();
    committingItems_.clear();
    changed_.notify_all();
  } while (open_.size() >= batchSize_);
  committing_ = false;
  changed_.notify_all();
}

}  // namespace cli
