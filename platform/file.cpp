#include "platform/file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <random>
#include <string_view>

#include "platform/interrupted_writes.h"

namespace platform {
namespace {

// The test seam. Process-wide on purpose: a test sets it on its own thread and the file
// operation it aims at may run on another.
std::atomic<FileFault> injectedFault = FileFault::None;

// True (and errno set) when the test seam wants this step to fail.
bool Injected(FileFault step) {
  if (injectedFault.load() != step) return false;
  errno = step == FileFault::Open ? EACCES : (step == FileFault::Write ? ENOSPC : EIO);
  return true;
}

// The system's text for errno, from strerror_r: strerror shares one buffer between threads.
std::string SystemReason() {
  char buffer[256];
  const int error = errno;
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
  return ::strerror_r(error, buffer, sizeof buffer);
#else
  if (::strerror_r(error, buffer, sizeof buffer) != 0) return "error " + std::to_string(error);
  return buffer;
#endif
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

FileResult FileResult::Failure(FileStatus status, std::string path, std::string reason) {
  return FileResult{status, std::move(path), std::move(reason)};
}

void InjectFileFaultForTesting(FileFault fault) { injectedFault.store(fault); }

ReadableFile::~ReadableFile() { Close(); }

FileResult ReadableFile::Open(const std::string& path) {
  Close();
  path_ = path;
  if (Injected(FileFault::Open))
    return FileResult::Failure(FileStatus::CannotOpen, path, SystemReason());
  // O_NONBLOCK keeps a FIFO from blocking the open; it is refused just below.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) return FileResult::Failure(FileStatus::CannotOpen, path, SystemReason());
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    auto result = FileResult::Failure(FileStatus::CannotOpen, path, SystemReason());
    Close();
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    Close();
    return FileResult::Failure(
        FileStatus::NotRegularFile, path,
        S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
  }
  size_ = static_cast<std::uint64_t>(info.st_size);
  return {FileStatus::Ok, path, {}};
}

FileResult ReadableFile::ReadAll(std::uint8_t* dest, std::uint64_t size) {
  std::uint64_t done = 0;
  while (done < size) {
    if (Injected(FileFault::Read))
      return FileResult::Failure(FileStatus::ShortRead, path_, SystemReason());
    const ssize_t got = ::pread(fd_, dest + done, size - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return FileResult::Failure(FileStatus::ShortRead, path_, SystemReason());
    if (got == 0) {
      return FileResult::Failure(FileStatus::ShortRead, path_,
                                 "the file ended after " + std::to_string(done) + " of " +
                                     std::to_string(size) + " bytes");
    }
    done += static_cast<std::uint64_t>(got);
  }
  return {FileStatus::Ok, path_, {}};
}

void ReadableFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

bool ReserveFileBytes(FileBytes& file, std::size_t capacity) {
  if (file.bytes != nullptr && file.capacity >= capacity) return true;
  file = FileBytes{};
  // Not zero-filled: every byte is read over.
  file.bytes.reset(new (std::nothrow) std::uint8_t[capacity == 0 ? 1 : capacity]);
  if (file.bytes == nullptr) return false;
  file.capacity = capacity == 0 ? 1 : capacity;
  PreferLargePages(file.bytes.get(), file.capacity);
  return true;
}

FileResult ReadWholeFile(const std::string& path, FileBytes& file, std::uint64_t limit) {
  ReadableFile input;
  FileResult result = input.Open(path);
  if (!result.ok()) return result;
  const std::uint64_t size = input.Size();
  if (size > limit) {
    return FileResult::Failure(FileStatus::TooLarge, path,
                               "it holds " + std::to_string(size) + " bytes; at most " +
                                   std::to_string(limit) + " can be read");
  }
  if (!ReserveFileBytes(file, static_cast<std::size_t>(size))) {
    return FileResult::Failure(FileStatus::TooLarge, path, "there is not enough memory to read it");
  }
  file.size = static_cast<std::size_t>(size);
  return input.ReadAll(file.bytes.get(), size);
}

bool PathExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

void PreferLargePages([[maybe_unused]] std::uint8_t* data, [[maybe_unused]] std::size_t size) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kLargePage - 1) / kLargePage * kLargePage;
  const std::uintptr_t last = (start + size) / kLargePage * kLargePage;
  if (first < last) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

namespace {

constexpr int kMaxLinks = 40;  // as many links as the system follows in one path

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

// A new, empty temporary file beside `target`, opened for writing and closed on exec, and
// registered for removal should a signal end the process; its mode is `mode` less the umask.
// -1 (errno set) when it cannot be made.
int CreateTemporary(const std::string& target, mode_t mode, std::string& temp, int& ticket) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, ".pellum-%08x%08x", random(), random());
    temp = Joined(FolderOf(target), name);
    const int fd = CreateTemporaryFile(temp.c_str(), mode, ticket);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

FileResult ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  auto fail = [&](std::string reason) {
    return FileResult::Failure(FileStatus::CannotWrite, path, std::move(reason));
  };
  std::string target;
  if (!FollowLinks(path, target)) return fail(SystemReason());
  struct stat info {};
  const bool existed = ::stat(target.c_str(), &info) == 0;
  if (existed && !S_ISREG(info.st_mode)) {
    return FileResult::Failure(
        FileStatus::NotRegularFile, path,
        S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
  }

  // A new file is made with 0666, which the system reduces by the umask; an existing file's
  // permissions are given to the replacement once it is written.
  std::string temp;
  if (Injected(FileFault::Create)) return fail(SystemReason());
  int ticket = -1;
  const int fd = CreateTemporary(target, existed ? 0600 : 0666, temp, ticket);
  if (fd < 0 && errno == EAGAIN) return fail("too many files are being written at once");
  if (fd < 0) return fail(SystemReason());
  auto abandon = [&](std::string reason, bool open) {
    if (open) ::close(fd);
    ::unlink(temp.c_str());
    ForgetTemporaryFile(ticket);
    return fail(std::move(reason));
  };

  while (injectedFault.load() == FileFault::Stall) ::usleep(1000);
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (Injected(FileFault::Write)) return abandon(SystemReason(), true);
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return abandon(put < 0 ? SystemReason() : "nothing could be written", true);
    done += static_cast<std::size_t>(put);
  }
  if (Injected(FileFault::Sync) || ::fsync(fd) != 0) return abandon(SystemReason(), true);
  if (existed && ::fchmod(fd, info.st_mode & 07777) != 0) return abandon(SystemReason(), true);
  if (Injected(FileFault::Close)) {
    const std::string reason = SystemReason();
    ::close(fd);
    return abandon(reason, false);
  }
  if (::close(fd) != 0) return abandon(SystemReason(), false);
  if (Injected(FileFault::Rename) || ::rename(temp.c_str(), target.c_str()) != 0)
    return abandon(SystemReason(), false);
  ForgetTemporaryFile(ticket);

  // The rename lasts only once the folder is on disk too. Some file systems cannot flush a
  // folder; the file is in place either way, so this is not reported.
  const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return {FileStatus::Ok, path, {}};
}

}  // namespace platform
