/*
 * Reads a regular file whole into a reusable buffer, and turns system errors into results that
 * carry a status, the path and a reason. A read opens and sizes the file, checks that size against
 * the limit, reserves memory, then fills it. Open must succeed before ReadAll, which uses the
 * descriptor and path it stored. One atomic fault setting, shared by all threads, can make the
 * open or read steps fail through the same error paths as real failures.
 */
#include "platform/file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/file_fault.h"

namespace platform {
namespace {

// The test seam. Process-wide on purpose: a test sets it on its own thread and the file
// operation it aims at may run on another.
std::atomic<FileFault> injectedFault = FileFault::None;

}  // namespace

bool FaultInjected(FileFault step) {
  if (injectedFault.load() != step) return false;
  // Setting errno lets SystemReason word an injected failure like a real one.
  errno = step == FileFault::Open ? EACCES : (step == FileFault::Write ? ENOSPC : EIO);
  return true;
}

void WaitWhileStalled() {
  while (injectedFault.load() == FileFault::Stall) ::usleep(1000);
}

std::string SystemReason() {
  char buffer[256];
  const int error = errno;
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
  // The GNU variant returns the text's address, which need not be buffer; the other variant
  // returns a status and fills buffer.
  return ::strerror_r(error, buffer, sizeof buffer);
#else
  if (::strerror_r(error, buffer, sizeof buffer) != 0) return "error " + std::to_string(error);
  return buffer;
#endif
}

FileResult FileResult::Failure(FileStatus status, std::string path, std::string reason) {
  return FileResult{status, std::move(path), std::move(reason)};
}

void InjectFileFaultForTesting(FileFault fault) { injectedFault.store(fault); }

ReadableFile::~ReadableFile() { Close(); }

FileResult ReadableFile::Open(const std::string& path) {
  Close();
  path_ = path;
  if (FaultInjected(FileFault::Open))
    return FileResult::Failure(FileStatus::CannotOpen, path, SystemReason());
  // O_NONBLOCK keeps a FIFO from blocking the open; it is refused just below.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) return FileResult::Failure(FileStatus::CannotOpen, path, SystemReason());
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    // The reason is taken before Close, since close() may change errno.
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
    if (FaultInjected(FileFault::Read))
      return FileResult::Failure(FileStatus::ShortRead, path_, SystemReason());
    // Reading at an explicit offset makes each call start at byte 0, whatever was read before.
    const ssize_t got = ::pread(fd_, dest + done, size - done, static_cast<off_t>(done));
    // A signal arrived before any byte was read, so the same range is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return FileResult::Failure(FileStatus::ShortRead, path_, SystemReason());
    // Zero means end of file: it shrank after it was sized, or the caller asked for more than it
    // holds.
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
  // The old block is freed before the new one is requested, so the two never add up; its contents
  // are lost, and a failed allocation leaves the buffer empty.
  file = FileBytes{};
  // Not zero-filled: every byte is read over.
  file.bytes.reset(new (std::nothrow) std::uint8_t[capacity == 0 ? 1 : capacity]);
  if (file.bytes == nullptr) return false;
  // An empty file still gets one byte, so a null pointer can only mean that nothing is held.
  file.capacity = capacity == 0 ? 1 : capacity;
  PreferLargePages(file.bytes.get(), file.capacity);
  return true;
}

FileResult ReadWholeFile(const std::string& path, FileBytes& file, std::uint64_t limit) {
  ReadableFile input;
  FileResult result = input.Open(path);
  if (!result.ok()) return result;
  const std::uint64_t size = input.Size();
  // Checked before reserving, so a refused file leaves the caller's buffer as it was.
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

// stat follows symbolic links, so a link whose target is missing counts as absent.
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
  // With 6 MB starting at address 3 MB, first is 4 MB and last is 8 MB, so two large pages are
  // advised. A small block can put first past last, where the subtraction would wrap.
  if (first < last) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

}  // namespace platform
