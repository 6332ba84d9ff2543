/*
 * Appends standard input to the caller's vector in pieces of up to 65536 bytes, with a separate
 * terminal check that has to come first, since the read would otherwise wait for typing.
 */
#include "cli/standard_input.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "cli/parser.h"

namespace cli {

platform::FileResult ReadStandardInput(std::vector<std::uint8_t>& bytes) {
  using platform::FileResult;
  using platform::FileStatus;
  constexpr std::uint64_t kMaxInput = INT32_MAX;
  const std::string name = "standard input";
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got == 0) return {};
    if (got < 0) {
      // A signal arriving before any data is no failure, so the read is tried again.
      if (errno == EINTR) continue;
      return FileResult::Failure(FileStatus::ShortRead, name, std::strerror(errno));
    }
    // Bytes already in the vector count too; checking before the insert keeps the total at
    // 2147483647 or less.
    if (bytes.size() + static_cast<std::size_t>(got) > kMaxInput) {
      return FileResult::Failure(FileStatus::TooLarge, name,
                                 "it holds more than " + std::to_string(kMaxInput) + " bytes");
    }
    try {
      bytes.insert(bytes.end(), buffer, buffer + got);
    } catch (const std::bad_alloc&) {
      return FileResult::Failure(FileStatus::TooLarge, name,
                                 "there is not enough memory to read it");
    }
  }
}

bool RefusedTerminalInput(const Command& command, std::ostream& errors) {
  // A closed descriptor also gives 0 here, which leaves the error to the read.
  if (::isatty(STDIN_FILENO) != 1) return false;
  errors << "pellum: standard input is a terminal; - reads a MIDI file from a pipe or a "
            "redirection (pellum "
         << command.Name() << " - < FILE), or give the file's name\n"
         << TryHelpLine(&command) << '\n';
  return true;
}

}  // namespace cli
