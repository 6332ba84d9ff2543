#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

FileFault injectedFault = FileFault::None;

// True (and errno set) when the test seam wants this step to fail.
bool Injected(FileFault step) {
  if (injectedFault != step) return false;
  errno = step == FileFault::Open ? EACCES : (step == FileFault::Write ? ENOSPC : EIO);
  return true;
}

std::string SystemReason() { return std::strerror(errno); }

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

void InjectFileFaultForTesting(FileFault fault) { injectedFault = fault; }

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

bool PathExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

FileResult ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  auto fail = [&](std::string reason) {
    return FileResult::Failure(FileStatus::CannotWrite, path, std::move(reason));
  };
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    return FileResult::Failure(
        FileStatus::NotRegularFile, path,
        S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
  }
  const bool existed = ::stat(path.c_str(), &info) == 0;
  const mode_t mode = existed ? (info.st_mode & 07777) : 0666;

  std::string temp = FolderOf(path) + "/.pellum-XXXXXX";
  if (Injected(FileFault::Create)) return fail(SystemReason());
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail(SystemReason());
  auto abandon = [&](std::string reason) {
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(std::move(reason));
  };

  std::size_t done = 0;
  while (done < bytes.size()) {
    if (Injected(FileFault::Write)) return abandon(SystemReason());
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return abandon(put < 0 ? SystemReason() : "nothing could be written");
    done += static_cast<std::size_t>(put);
  }
  if (Injected(FileFault::Sync) || ::fsync(fd) != 0) return abandon(SystemReason());
  if (!existed) {
    // A new file gets the usual permissions (0666 less the umask), not mkstemp's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  } else {
    ::fchmod(fd, mode);
  }
  if (::close(fd) != 0) {
    const std::string reason = SystemReason();
    ::unlink(temp.c_str());
    return fail(reason);
  }
  if (Injected(FileFault::Rename) || ::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string reason = SystemReason();
    ::unlink(temp.c_str());
    return fail(reason);
  }
  return {FileStatus::Ok, path, {}};
}

}  // namespace platform
