#include "platform/replace_files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <thread>
#include <utility>

#include "platform/file_fault.h"
#include "platform/interrupted_writes.h"

namespace platform {
namespace {

constexpr int kMaxLinks = 40;  // as many links as the system follows in one path
// Flushes waited for at once. The system joins flushes that wait together into one commit of
// its journal, so a few threads take most of the cost away; more only queue at the disk. With
// each file's bytes already on their way (StageReplacement), 8 wait as little as 16 did, and
// each thread costs the run's memory its stack.
constexpr unsigned kFlushThreads = 8;

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// The path with every symbolic link at its end followed, also to a file that does not exist
// yet. False (errno ELOOP) when the links go round.
bool FollowLinks(const std::string& path, std::string& target) {
  target = path;
  for (int followed = 0; followed <= kMaxLinks; ++followed) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
    if (length < 0) return true;  // gone meanwhile: write the path as it is
    link.resize(static_cast<std::size_t>(length));
    target = !link.empty() && link[0] == '/' ? link : Joined(FolderOf(target), link);
  }
  errno = ELOOP;
  return false;
}

// 64 bits for the name of a temporary file, the `attempt`th tried: from the system's random
// source (one call, no device to open), or where that fails from the clock, the process and
// the attempt, which O_EXCL makes safe all the same.
std::uint64_t NameBits(int attempt) {
  std::uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits)) {
    return bits;
  }
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::uint64_t>(now.tv_nsec) ^ static_cast<std::uint64_t>(now.tv_sec) << 30 ^
         static_cast<std::uint64_t>(::getpid()) << 20 ^
         static_cast<std::uint64_t>(attempt) * std::uint64_t{0x9E3779B97F4A7C15};
}

// A new, empty temporary file beside `target`, opened for writing and closed on exec, and
// registered for removal should a signal end the process; its mode is `mode` less the umask.
// -1 (errno set) when it cannot be made.
int CreateTemporary(const std::string& target, mode_t mode, std::string& temp, int& ticket) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, ".pellum-%016llx",
                  static_cast<unsigned long long>(NameBits(attempt)));
    temp = Joined(FolderOf(target), name);
    const int fd = CreateTemporaryFile(temp.c_str(), mode, ticket);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Calls `each` for 0 to count - 1, on up to `threads` threads (the calling one among them).
// Where no thread can be started, the calling thread does it all.
template <typename Each>
void InParallel(std::size_t count, unsigned threads, const Each& each) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t index; (index = next.fetch_add(1)) < count;) each(index);
  };
  std::vector<std::thread> helpers;
  const std::size_t wanted = std::min<std::size_t>(count, threads);
  for (std::size_t i = 1; i < wanted; ++i) {
    try {
      helpers.emplace_back(work);
    } catch (...) {  // no thread to be had (std::system_error), or no memory for one
      break;
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace

StagedReplacement::StagedReplacement(StagedReplacement&& other) noexcept
    : path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      temp_(std::exchange(other.temp_, {})),
      fd_(std::exchange(other.fd_, -1)),
      ticket_(std::exchange(other.ticket_, -1)) {}

StagedReplacement& StagedReplacement::operator=(StagedReplacement&& other) noexcept {
  if (this != &other) {
    if (Pending()) Abandon({});
    path_ = std::move(other.path_);
    target_ = std::move(other.target_);
    temp_ = std::exchange(other.temp_, {});
    fd_ = std::exchange(other.fd_, -1);
    ticket_ = std::exchange(other.ticket_, -1);
  }
  return *this;
}

StagedReplacement::~StagedReplacement() {
  if (Pending()) Abandon({});
}

FileResult StagedReplacement::Abandon(std::string reason) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  ForgetTemporaryFile(ticket_);
  ticket_ = -1;
  return FileResult::Failure(FileStatus::CannotWrite, path_, std::move(reason));
}

FileResult StageReplacement(const std::string& path, std::span<const std::uint8_t> bytes,
                            StagedReplacement& staged) {
  staged = StagedReplacement{};
  staged.path_ = path;
  auto fail = [&](std::string reason) {
    return FileResult::Failure(FileStatus::CannotWrite, path, std::move(reason));
  };
  if (!FollowLinks(path, staged.target_)) return fail(SystemReason());
  struct stat info {};
  const bool existed = ::stat(staged.target_.c_str(), &info) == 0;
  if (existed && !S_ISREG(info.st_mode)) {
    return FileResult::Failure(
        FileStatus::NotRegularFile, path,
        S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
  }

  // A new file is made with 0666, which the system reduces by the umask; an existing file's
  // permissions are given to the replacement, before it is flushed so that they last with it.
  if (FaultInjected(FileFault::Create)) return fail(SystemReason());
  std::string temp;
  int ticket = -1;
  const int fd = CreateTemporary(staged.target_, existed ? 0600 : 0666, temp, ticket);
  if (fd < 0 && errno == EAGAIN) return fail("too many files are being written at once");
  if (fd < 0) return fail(SystemReason());
  staged.temp_ = std::move(temp);
  staged.fd_ = fd;
  staged.ticket_ = ticket;

  WaitWhileStalled();
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (FaultInjected(FileFault::Write)) return staged.Abandon(SystemReason());
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return staged.Abandon(put < 0 ? SystemReason() : "nothing could be written");
    done += static_cast<std::size_t>(put);
  }
  if (existed && ::fchmod(fd, info.st_mode & 07777) != 0) return staged.Abandon(SystemReason());
  // The disk starts on the bytes now, so that the commit's flush has less to wait for. Advice
  // only: the flush still waits for every byte.
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  return {FileStatus::Ok, path, {}};
}

std::vector<FileResult> CommitReplacements(std::span<StagedReplacement> staged) {
  // All the memory the commit takes, before anything is flushed: once the first file is renamed
  // nothing is left that could fail half-way through.
  std::vector<FileResult> results(staged.size());
  std::vector<std::string> folders(staged.size());  // of each file put in place
  for (std::size_t i = 0; i < staged.size(); ++i) {
    folders[i] = FolderOf(staged[i].target_);
    results[i] = staged[i].Pending() ? FileResult{FileStatus::Ok, staged[i].path_, {}}
                                     : FileResult::Failure(FileStatus::CannotWrite, staged[i].path_,
                                                           "nothing was written");
  }

  // Every file's bytes on the disk before any of them takes its target's place.
  InParallel(staged.size(), kFlushThreads, [&](std::size_t i) {
    if (!staged[i].Pending()) return;
    if (FaultInjected(FileFault::Sync) || ::fsync(staged[i].fd_) != 0)
      results[i] = staged[i].Abandon(SystemReason());
  });

  for (std::size_t i = 0; i < staged.size(); ++i) {
    StagedReplacement& file = staged[i];
    if (!file.Pending()) continue;
    if (FaultInjected(FileFault::Close)) {
      const std::string reason = SystemReason();
      ::close(std::exchange(file.fd_, -1));
      results[i] = file.Abandon(reason);
      continue;
    }
    if (::close(std::exchange(file.fd_, -1)) != 0) {
      results[i] = file.Abandon(SystemReason());
      continue;
    }
    if (FaultInjected(FileFault::Rename) ||
        ::rename(file.temp_.c_str(), file.target_.c_str()) != 0) {
      results[i] = file.Abandon(SystemReason());
      continue;
    }
    file.temp_.clear();
    ForgetTemporaryFile(std::exchange(file.ticket_, -1));
  }
  for (std::size_t i = 0; i < staged.size(); ++i) {
    if (!results[i].ok()) folders[i].clear();
  }

  // The renames last only once their folders are on disk too. Some file systems cannot flush a
  // folder; the files are in place either way, so this is not reported.
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  if (!folders.empty() && folders.front().empty()) folders.erase(folders.begin());
  InParallel(folders.size(), kFlushThreads, [&](std::size_t i) {
    if (FaultInjected(FileFault::FolderSync)) return;
    const int folder = ::open(folders[i].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    ::fsync(folder);
    ::close(folder);
  });
  return results;
}

FileResult ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  StagedReplacement staged;
  if (FileResult result = StageReplacement(path, bytes, staged); !result.ok()) return result;
  return std::move(CommitReplacements({&staged, 1}).front());
}

}  // namespace platform
