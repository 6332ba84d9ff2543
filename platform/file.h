// Whole-file input and output: open, size, read all; replace a file by writing all of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

enum class FileStatus {
  Ok,
  CannotOpen,      // missing, no permission, ...
  NotRegularFile,  // a folder, a device, a pipe
  ShortRead,       // fewer bytes could be read than the file holds
  TooLarge,        // larger than the caller can hold
  CannotWrite,     // the output could not be created, written, flushed or renamed into place
};

// The outcome of a file operation: the kind, the path and the system's reason.
struct FileResult {
  FileStatus status = FileStatus::Ok;
  std::string path;
  std::string reason;

  bool ok() const { return status == FileStatus::Ok; }
  static FileResult Failure(FileStatus status, std::string path, std::string reason);
};

// A regular file opened for reading.
class ReadableFile {
 public:
  ReadableFile() = default;
  ReadableFile(const ReadableFile&) = delete;
  ReadableFile& operator=(const ReadableFile&) = delete;
  ~ReadableFile();

  FileResult Open(const std::string& path);
  std::uint64_t Size() const { return size_; }
  // Reads exactly `size` bytes from the start of the file; fewer is a ShortRead.
  FileResult ReadAll(std::uint8_t* dest, std::uint64_t size);
  void Close();

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::string path_;
};

// A whole file in memory.
struct FileBytes {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;
  std::size_t capacity = 0;  // the bytes held; a later read of no more than these reuses them
  std::span<const std::uint8_t> span() const { return {bytes.get(), size}; }
};

// Makes `file` hold memory for files of up to `capacity` bytes, so that reading one needs no
// new memory. The memory is not touched, so the system gives it pages only as files are read
// into it. False when memory is short.
bool ReserveFileBytes(FileBytes& file, std::size_t capacity);

// Reads a regular file whole. Refused with the reason when it cannot be opened or read whole,
// or when it holds more than `limit` bytes or more than memory can take (TooLarge). The memory
// `file` holds is used again when it is large enough (a run over many files keeps one).
FileResult ReadWholeFile(const std::string& path, FileBytes& file,
                         std::uint64_t limit = 0x7FFFFFFF);

// Offers 2 MB pages for the whole, aligned 2 MB pieces of `size` bytes at `data`: memory that
// a large file is about to be read into, which then takes far fewer page faults. Advice only;
// the memory works the same without it.
void PreferLargePages(std::uint8_t* data, std::size_t size);

// Writes `bytes` to a temporary file in the target's folder, flushes it and renames it over
// the target, then flushes the folder, so that an existing file is either replaced whole or
// left as it was, after a power cut too. Many files are replaced together, each flush paid
// once, by the replacements of platform/replace_files.h, which this is one of. A symbolic
// link is followed: the file it names is replaced and the link stays. An existing file keeps
// its permissions; a new one gets 0666 less the umask. The temporary file is removed when the
// write fails, and when a signal ends the process while it is written (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, SIGPIPE and the others of EndingSignals, unless the program handles or
// ignores the signal itself). A target that exists and is not a regular file is refused.
FileResult ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

// True when `path` names an existing file system object.
bool PathExists(const std::string& path);

// Test seam: the next file operations fail at the given step, as if the system refused
// (Stall: a write waits once its temporary file is made, as a slow disk would make it wait,
// until the seam is set to something else; FolderSync: the flush of the folder after the
// rename, which is not reported). The seam holds for every thread until it is set to None.
enum class FileFault { None, Open, Read, Create, Write, Sync, Rename, Close, Stall, FolderSync };
void InjectFileFaultForTesting(FileFault fault);

}  // namespace platform
