// pellum-dumpgen: writes the bundled example, benchmark inputs and generated songs as Standard
// MIDI Files.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "tools/dumpgen/generated_files.h"
#include "tools/dumpgen/real_song.h"

namespace {

// The usage text below spells out these exit statuses, the track range and the default of 16
// tracks as plain words, so a change to one needs the same change there.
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
    "  realsong OUT.mid --seed N\n"
    "                    a song as a sequencer writes it (seed N, 0 to 2^64-1): 4 to 24\n"
    "                    tracks, a set-up spread over them (System On or not, voices by\n"
    "                    program change or byte by byte, controllers, parameter numbers,\n"
    "                    messages no table holds), a whole or partial bulk dump after the\n"
    "                    set-up, in a track of its own or at the very start, then notes;\n"
    "                    one seed in 50 (N % 50 == 25) also sends, before the dump, an event\n"
    "                    that cannot be followed. Prints what the song holds.\n"
    "\n"
    "Output is the same on every run. Exit status: 0 written, 2 bad arguments, 3 the file\n"
    "could not be written.\n";

// Returns the exit status rather than ending the program, so a caller can report and leave in a
// single return statement.
int BadArguments(const std::string& problem) {
  std::fprintf(stderr, "pellum-dumpgen: %s\nTry 'pellum-dumpgen --help'.\n", problem.c_str());
  return kExitBadArguments;
}

// Succeeds only if the whole text is one decimal number that fits 64 bits. from_chars skips no
// blanks and takes no plus sign, and for an unsigned type no minus sign either. "12k" stops at the
// k, so end falls short of the text's end and the result is false, though value already holds 12;
// callers must not use value after a failure.
bool ParseNumber(std::string_view text, std::uint64_t& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The result is the process exit status: the commands hand it straight back to main.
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

// Options may come in any order, and a repeated one overrides the earlier. The size is therefore
// checked only after the loop, once the track count and both flags that move the minimum are
// known.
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
      // Must come before the ++i below, which would otherwise read past the end when the option is
      // the last argument.
      if (i + 1 == options.size()) return BadArguments(std::string(option) + " needs a number");
      std::uint64_t value = 0;
      // Advancing i here consumes the number, so the loop does not take it for an option; the
      // error message then names the number's text, not the option.
      if (!ParseNumber(options[++i], value)) {
        return BadArguments("not a number: '" + std::string(options[i]) + "'");
      }
      if (option == "--size") {
        dense.size = value;
        // DenseOptions has a default size of its own, so the value alone cannot tell whether the
        // user gave one.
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
  // With 16 tracks and no flags this is 14 + 16 * (8 + 4 + 4) = 270 bytes; the set-up measure adds
  // 6 a track, giving 366.
  const std::uint64_t minimum = dumpgen::MinimumDenseSize(dense);
  // Every track chunk states its length in 32 bits; this bound keeps each one well inside.
  const std::uint64_t maximum = std::uint64_t{1} << 32;
  // Both ends are allowed. DenseFile quietly raises a size that is too small, so without this
  // check the file would not have exactly the bytes asked for.
  if (dense.size < minimum || dense.size > maximum) {
    return BadArguments("--size takes " + std::to_string(minimum) + " to " +
                        std::to_string(maximum) + " bytes with these options");
  }
  return Write(path, dumpgen::DenseFile(dense));
}

// What a real song holds, in one line per fact, for the person who asked for it.
void DescribeRealSong(const dumpgen::RealSong& song) {
  // Tracks count from 0 in the song and from 1 in the printout. The temporary string lives until
  // printf returns, which keeps its c_str() valid.
  std::printf("  %d tracks; the dump in track %d at tick %u, %s\n", song.trackCount,
              song.dumpTrack + 1, song.dumpTick,
              std::string(dumpgen::DumpPlaceName(song.place)).c_str());
  std::string kinds;
  // Relies on the kinds being numbered from 0 without gaps.
  for (int k = 0; k < dumpgen::kSongKindCount; ++k) {
    const auto kind = static_cast<dumpgen::SongKind>(k);
    if (!song.Holds(kind)) continue;
    kinds += (kinds.empty() ? "" : ", ") + std::string(dumpgen::SongKindName(kind));
  }
  std::printf("  holds: %s\n", kinds.c_str());
  for (const dumpgen::RealSong::Unfollowable& event : song.cannotFollow) {
    std::printf("  cannot be followed: %s in track %d at tick %u\n",
                std::string(dumpgen::SongKindName(event.kind)).c_str(), event.track + 1,
                event.tick);
  }
}

int RealSongCommand(const std::string& path, const std::vector<std::string_view>& options) {
  if (options.size() != 2 || options[0] != "--seed") {
    // The empty() test comes first so that options[0] is never read from an empty list.
    return BadArguments(options.empty() || options[0] == "--seed"
                            ? "realsong needs --seed N"
                            : "unexpected argument '" + std::string(options[0]) + "'");
  }
  std::uint64_t seed = 0;
  if (!ParseNumber(options[1], seed)) {
    return BadArguments("not a number: '" + std::string(options[1]) + "'");
  }
  const dumpgen::RealSong song = dumpgen::MakeRealSong(seed);
  const int written = Write(path, song.bytes);
  // A failed write prints no description, so stdout never describes a song that was not saved.
  if (written == 0) DescribeRealSong(song);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  // The views point into argv, which lasts as long as main runs.
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return BadArguments("no command given");
  if (args[0] == "--help" || args[0] == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const std::string_view command = args[0];
  // Checked before the file name, so a mistyped command is reported as such even when it stands
  // alone. The last line of main also depends on it: after dense and realsong have returned, only
  // example and song can remain.
  if (command != "example" && command != "dense" && command != "song" && command != "realsong") {
    return BadArguments("unknown command '" + std::string(command) + "'");
  }
  // Without the "--" test, "dense --size 5000" would take "--size" as the output file name.
  if (args.size() < 2 || args[1].starts_with("--")) {
    return BadArguments(std::string(command) + " needs the output file name");
  }
  const std::string path(args[1]);
  // The size check above guarantees two arguments, so begin() + 2 is at most end(), which gives an
  // empty list.
  const std::vector<std::string_view> options(args.begin() + 2, args.end());
  if (command == "dense") return Dense(path, options);
  if (command == "realsong") return RealSongCommand(path, options);
  if (!options.empty()) {
    return BadArguments("unexpected argument '" + std::string(options[0]) + "'");
  }
  return Write(path, command == "example" ? dumpgen::ExampleFile() : dumpgen::SongFile());
}
