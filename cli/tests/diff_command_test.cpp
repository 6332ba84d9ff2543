// pellum diff as a user runs it: what it compares, its text and JSON, its exit statuses.
#include "cli/diff_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/explain_command.h"
#include "cli/parser.h"

namespace {

// Runs diff and explain through the real argument parser, on small songs written for each test and
// on an example file, and checks status, output and errors. RunCommand builds a new command,
// parses and runs it, and returns what it gave as an Outcome. The fixture's File wraps raw track
// events in a format 0 file, so two songs can differ by a single Control Change.
struct Outcome {
  int status;
  std::string out;
  std::string errors;
};

// Only a usage mistake is caught before Run. Arguments that ask for help or the version have no
// branch here, so callers should pass only lines that run or are refused.
template <typename CommandType>
Outcome RunCommand(const char* name, std::vector<std::string> args) {
  CommandType command;
  cli::Command* const commands[] = {&command};
  args.insert(args.begin(), name);
  const cli::ParseResult parsed = cli::ParseArguments(args, commands);
  if (parsed.action == cli::ParseResult::Action::Usage) return {cli::kExitUsage, "", parsed.error};
  std::ostringstream out;
  std::ostringstream errors;
  const int status = parsed.command->Run(out, errors);
  return {status, out.str(), errors.str()};
}

// The path is relative, so the tests must start in the folder that contains examples.
constexpr const char* kExample = "examples/setup-dump.mid";

class DiffCommand : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "pellum-diff-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // A format 0 file whose one track holds `body` (delta times and events) and its end.
  std::string File(const std::string& name, const std::string& body) {
    const std::string path = (folder_ / name).string();
    std::ofstream out(path, std::ios::binary);
    // The explicit count of 4 is needed because the literal starts with a zero byte, where a plain
    // C string would end. The bytes are delta time 0 and the end-of-track event.
    const std::string track = body + std::string("\x00\xFF\x2F\x00", 4);
    const auto length = static_cast<unsigned>(track.size());
    // 18 bytes: 14 of header chunk and the 4 letters of MTrk. The track length follows with its
    // high byte first: kNote alone gives 8 + 4 = 12, written 00 00 00 0C.
    out << std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xE0MTrk", 18)
        << static_cast<char>(length >> 24) << static_cast<char>(length >> 16)
        << static_cast<char>(length >> 8) << static_cast<char>(length) << track;
    return path;
  }

  std::filesystem::path folder_;
};

// Controller 7 on channel 1 set to 46 hex, which is the 70 that the expected texts show.
const std::string kVolume70 = std::string("\x00\xB0\x07\x46", 4);
// A note on, and its note off 60 hex = 96 ticks later. It sets nothing up, so a file of this alone
// stays at the power-on volume of 100.
const std::string kNote = std::string("\x00\x90\x3C\x40\x60\x80\x3C\x00", 8);

TEST_F(DiffCommand, ExitsZeroForTheSameSetUpOneWhenTheyDifferAndReportsEveryMistake) {
  const std::string loud = File("loud.mid", kVolume70 + kNote);
  const std::string plain = File("plain.mid", kNote);
  const std::string text = (folder_ / "notes.txt").string();
  std::ofstream(text) << "not a song\n";
  // Differences read from the first file to the second: plain then loud gives 100 -> 70, and
  // swapping the two would turn it round.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;     // a piece of standard output
    std::string errors;  // a piece of standard error
  } cases[] = {
      {{kExample, kExample, "--level", "3"}, cli::kExitOk, "They set up the same.\n", ""},
      {{plain, loud, "--level", "3"},
       cli::kExitNothingFound,
       "1 setting differs.\n\nPart 1 (receives channel 1)\n  Volume ....................... 100 "
       "-> 70\n",
       ""},
      {{plain, loud, "--level", "3", "--json"}, cli::kExitNothingFound, "\"same\": false", ""},
      {{kExample, plain, "--level", "3", "--first-note"},
       cli::kExitNothingFound,
       "examples/setup-dump.mid: set-up before the first note (track 3, tick 1920).\n",
       ""},
      {{}, cli::kExitUsage, "", "missing files A and B"},
      {{kExample}, cli::kExitUsage, "", "missing file B"},
      {{kExample, kExample, kExample}, cli::kExitUsage, "", "unexpected argument"},
      {{kExample, kExample, "--level", "4"}, cli::kExitUsage, "", "invalid level '4'"},
      {{kExample, "/nonexistent/b.mid", "--level", "3"},
       cli::kExitFileError,
       "",
       "pellum: cannot open /nonexistent/b.mid"},
      {{text, kExample, "--level", "3"}, cli::kExitFileError, "", "is not a Standard MIDI File"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Outcome outcome = RunCommand<cli::DiffCommand>("diff", c.args);
    EXPECT_EQ(outcome.status, c.status);
    // An empty piece is found in any text, so "" in a row checks nothing about that stream; it
    // does not say the stream was empty.
    EXPECT_NE(outcome.out.find(c.out), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.errors.find(c.errors), std::string::npos) << outcome.errors;
  }
}

TEST_F(DiffCommand, ExplainTellsASongWithoutADumpByItsSetUpAndOneThatSetsNothingUpApart) {
  const Outcome loud =
      RunCommand<cli::ExplainCommand>("explain", {File("loud.mid", kVolume70 + kNote)});
  EXPECT_EQ(loud.status, cli::kExitOk);
  EXPECT_NE(loud.out.find("  Volume ....................... 70           from track 1, tick 0, "
                          "Control Change 7 = 70 ch 1 (Volume); power-on 100\n"),
            std::string::npos)
      << loud.out;
  const Outcome plain = RunCommand<cli::ExplainCommand>("explain", {File("plain.mid", kNote)});
  EXPECT_EQ(plain.status, cli::kExitNothingFound);
  // Compared whole, unlike the pieces above: with nothing to explain, standard output must stay
  // empty.
  EXPECT_EQ(plain.out, "");
  EXPECT_NE(plain.errors.find("pellum: No VQ Bulk data or set-up messages found."),
            std::string::npos)
      << plain.errors;
}

}  // namespace
