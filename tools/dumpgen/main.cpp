// pellum-dumpgen: writes the bundled example and benchmark inputs as Standard MIDI Files.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "tools/dumpgen/generated_files.h"

namespace {

// Both values are also spelled out in the last lines of kUsage, so a change here needs one there.
constexpr int kExitBadArguments = 2;
constexpr int kExitCannotWrite = 3;

constexpr const char* kUsage =
    "Usage: pellum-dumpgen COMMAND OUT.mid [OPTIONS]\n"
    "Writes a Standard MIDI File holding a tone generator bulk dump, or a benchmark input.\n"
    "\n"
    "Commands:\n"
    "  example OUT.mid   the bundled example: a conductor track, a whole set-up dump with a\n"
    "                    handful of changed settings, and a short track of notes\n"
    "  dense OUT.mid --size BYTES [--tracks N] [--dump-last] [--set-up-measure]\n"
    "                    a file of exactly BYTES bytes: N tracks (1-65535, default 16) of\n"
    "                    dense notes and controllers with running status; --dump-last puts\n"
    "                    the whole dump at the start of the last track; --set-up-measure\n"
    "                    starts every track's notes in the second measure\n"
    "  song OUT.mid      a typical song of about 200 KB: a set-up measure with the dump in\n"
    "                    the first track, then twelve tracks of notes\n"
    "\n"
    "Output is the same on every run. Exit status: 0 written, 2 bad arguments, 3 the file\n"
    "could not be written.\n";

// Returns the exit status as well as printing the problem, so a failed check can end with "return
// BadArguments(...)" and the status travels up to main.
int BadArguments(const std::string& problem) {
  std::fprintf(stderr, "pellum-dumpgen: %s\nTry 'pellum-dumpgen --help'.\n", problem.c_str());
  return kExitBadArguments;
}

// Takes decimal digits only: from_chars skips no blanks and reads no sign for an unsigned type,
// and "12k" fails because end stops before the k. A number too large for 64 bits fails through
// error. After a false result value may still have changed (to 12 for "12k"), so callers must not
// use it.
bool ParseNumber(std::string_view text, std::uint64_t& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

int Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const platform::FileResult result = platform::ReplaceFile(path, bytes);
  if (!result.ok()) {
    std::fprintf(stderr, "pellum-dumpgen: cannot write %s: %s\n", path.c_str(),
                 result.reason.c_str());
    return kExitCannotWrite;
  }
  std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
  return 0;
}

int Dense(const std::string& path, const std::vector<std::string_view>& options) {
  dumpgen::DenseOptions dense;
  bool sizeGiven = false;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const std::string_view option = options[i];
    if (option == "--dump-last") {
      dense.dumpInLastTrack = true;
    } else if (option == "--set-up-measure") {
      dense.setUpMeasure = true;
    } else if (option == "--size" || option == "--tracks") {
      if (i + 1 == options.size()) return BadArguments(std::string(option) + " needs a number");
      std::uint64_t value = 0;
      // ++i steps onto the number, which the check above has shown to exist; the loop's own
      // increment then goes on to the next option. The variable option still names the option
      // itself.
      if (!ParseNumber(options[++i], value)) {
        return BadArguments("not a number: '" + std::string(options[i]) + "'");
      }
      if (option == "--size") {
        dense.size = value;
        // dense.size has a default other than 0, so only this flag can tell whether --size was
        // given.
        sizeGiven = true;
      } else if (value < 1 || value > 0xFFFF) {
        return BadArguments("--tracks takes 1 to 65535");
      } else {
        dense.tracks = static_cast<int>(value);
      }
    } else {
      return BadArguments("unknown option for dense: '" + std::string(option) + "'");
    }
  }
  if (!sizeGiven) return BadArguments("dense needs --size BYTES");
  // Worked out after the loop because the minimum depends on options that may follow --size, such
  // as --tracks and --dump-last.
  const std::uint64_t minimum = dumpgen::MinimumDenseSize(dense);
  // Every track chunk states its length in 32 bits; this bound keeps each one well inside.
  const std::uint64_t maximum = std::uint64_t{1} << 32;
  // DenseFile answers a size below the minimum with a larger file, so such a size is refused here
  // to keep the promise of exactly BYTES bytes.
  if (dense.size < minimum || dense.size > maximum) {
    return BadArguments("--size takes " + std::to_string(minimum) + " to " +
                        std::to_string(maximum) + " bytes with these options");
  }
  return Write(path, dumpgen::DenseFile(dense));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return BadArguments("no command given");
  if (args[0] == "--help" || args[0] == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const std::string_view command = args[0];
  if (command != "example" && command != "dense" && command != "song") {
    return BadArguments("unknown command '" + std::string(command) + "'");
  }
  // A second argument starting with "--" counts as a forgotten file name: "dense --size 50000" is
  // refused here instead of taking "--size" as the output path.
  if (args.size() < 2 || args[1].starts_with("--")) {
    return BadArguments(std::string(command) + " needs the output file name");
  }
  const std::string path(args[1]);
  const std::vector<std::string_view> options(args.begin() + 2, args.end());
  if (command == "dense") return Dense(path, options);
  if (!options.empty()) {
    return BadArguments("unexpected argument '" + std::string(options[0]) + "'");
  }
  // Only example and song get this far, so whatever is not example is song.
  return Write(path, command == "example" ? dumpgen::ExampleFile() : dumpgen::SongFile());
}
