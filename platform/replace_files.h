// Replacing many files together: each written to a temporary file beside its target first,
// then all of them flushed at once, renamed into place and their folders flushed once each.
// An output is either the old file or the whole new one, after a power cut too, as with
// ReplaceFile (which is this for one file); the flushes, which cost the most on a disk, are
// waited for together instead of one after another.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/file.h"

namespace platform {

// A replacement whose temporary file is written but neither flushed nor in place. Until it is
// committed the temporary file is registered for removal should a signal end the process (see
// interrupted_writes.h: it takes one of the kMaxWritesAtOnce places); one that is dropped
// uncommitted is abandoned, its temporary file removed and the target left as it was.
class StagedReplacement {
 public:
  StagedReplacement() = default;
  StagedReplacement(StagedReplacement&& other) noexcept;
  StagedReplacement& operator=(StagedReplacement&& other) noexcept;
  StagedReplacement(const StagedReplacement&) = delete;
  StagedReplacement& operator=(const StagedReplacement&) = delete;
  ~StagedReplacement();

  // The path as it was given.
  const std::string& Path() const { return path_; }
  // True while the temporary file exists: staged and neither committed nor abandoned.
  bool Pending() const { return !temp_.empty(); }

 private:
  friend FileResult StageReplacement(const std::string& path, std::span<const std::uint8_t> bytes,
                                     StagedReplacement& staged);
  friend std::vector<FileResult> CommitReplacements(std::span<StagedReplacement> staged);

  // Removes the temporary file (closing it first when it is open) and gives the failure.
  FileResult Abandon(std::string reason);

  std::string path_;    // as given
  std::string target_;  // the file replaced: the path with its links followed
  std::string temp_;    // the temporary file beside the target; empty once not pending
  int fd_ = -1;         // the temporary file, open until it is flushed and closed
  int ticket_ = -1;     // its place in the removal registry
};

// Follows the links of `path`, writes `bytes` to a new temporary file beside the file it names
// and gives it the permissions of the file it replaces (a new one: 0666 less the umask), as
// ReplaceFile does, but flushes nothing and renames nothing yet. Refused with the reason, and
// nothing left behind, as ReplaceFile is refused; "too many files are being written at once"
// when every place of the removal registry is taken.
FileResult StageReplacement(const std::string& path, std::span<const std::uint8_t> bytes,
                            StagedReplacement& staged);

// Puts every pending replacement in place: flushes all their temporary files at once (on a few
// threads, as the system then joins the flushes), renames each over its target, then flushes
// each folder that received one, once. Gives a result for each, in order: a replacement that
// fails at its flush, its close or its rename is abandoned (its target left as it was) and the
// others go on. Those not pending fail as "nothing was written". A folder that cannot be
// flushed is not reported: the file is in place either way.
std::vector<FileResult> CommitReplacements(std::span<StagedReplacement> staged);

}  // namespace platform
