// A collection's outputs put in place in batches: the workers write each output to its
// temporary file, and a batch at a time is flushed together, renamed into place and its folders
// flushed once (platform/replace_files.h), so that a run of many files pays for its flushes
// once per batch instead of once per file, with the same promise for each output.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/file.h"
#include "platform/interrupted_writes.h"
#include "platform/replace_files.h"

namespace cli {

class OutputBatches {
 public:
  // Outputs flushed together: enough that the flushes cost little each, few enough that the
  // files wait only a moment to be put in place.
  static constexpr std::size_t kBatchSize = 64;

  // `batchSize` outputs at most are committed together; at most `limit` temporary files exist
  // at once (those of the batch being committed, of the batch being filled and of the outputs
  // being written), which are places of the file layer's removal registry.
  explicit OutputBatches(std::size_t batchSize = kBatchSize,
                         std::size_t limit = platform::kMaxWritesAtOnce);
  OutputBatches(const OutputBatches&) = delete;
  OutputBatches& operator=(const OutputBatches&) = delete;
  // What is still staged is abandoned: its targets are left as they were.
  ~OutputBatches() = default;

  // On a worker: writes item `item`'s output to its temporary file (waiting first while `limit`
  // temporary files exist). A failure of the staging is given at once; otherwise the result
  // comes from Take once the output's batch is committed. The worker that fills a batch commits
  // it, and the batches that fill meanwhile.
  platform::FileResult Stage(std::size_t item, const std::string& path,
                             std::span<const std::uint8_t> bytes);
  // The result of the output staged as `item` once its batch is committed (given once), else
  // none.
  std::optional<platform::FileResult> Take(std::size_t item);
  // Commits every output staged before the call, the batch being filled too (once a commit
  // under way has ended).
  void CommitAll();

 private:
  // Commits the open batch, and those that fill while it is committed; `lock` holds mutex_.
  void CommitOpen(std::unique_lock<std::mutex>& lock);

  const std::size_t batchSize_;
  const std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t temporaryFiles_ = 0;  // staged or being staged, not yet committed
  bool committing_ = false;
  // The batch being filled and the one being committed: item numbers beside their
  // replacements. Each holds room for `limit_` from the start, so that staging needs no memory.
  std::vector<std::size_t> openItems_;
  std::vector<platform::StagedReplacement> open_;
  std::vector<std::size_t> committingItems_;
  std::vector<platform::StagedReplacement> committingFiles_;
  std::unordered_map<std::size_t, platform::FileResult> results_;  // committed, not yet taken
};

}  // namespace cli
