// pellum explain as a user runs it: its options, its output and its exit statuses.
#include "cli/explain_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/convert_command.h"
#include "cli/exit_status.h"
#include "cli/parser.h"
#include "cli/shell_word.h"

namespace {

// Runs the explain command inside the test process and checks what comes back, then checks the
// hint that convert prints and the quoting that hint depends on. Explain parses the arguments,
// runs the command into string streams and gives an Outcome, which the tests compare with golden
// files or expected texts. The relative paths to the golden files and the example need the
// repository root as working directory.
struct Outcome {
  int status;
  std::string out;
  std::string errors;
};

// Takes the arguments by value because the command's name is put in front of them. The command
// object is local, so no option carries over from one call to the next.
Outcome Explain(std::vector<std::string> args) {
  cli::ExplainCommand explain;
  cli::Command* const commands[] = {&explain};
  args.insert(args.begin(), "explain");
  const cli::ParseResult parsed = cli::ParseArguments(args, commands);
  std::ostringstream out;
  std::ostringstream errors;
  // A parse error never reaches Run: its bare text becomes the error output, which is why the
  // usage rows below expect no "pellum: " prefix.
  if (parsed.action == cli::ParseResult::Action::Usage) {
    return {cli::kExitUsage, "", parsed.error};
  }
  if (parsed.action == cli::ParseResult::Action::Help) {
    return {cli::kExitOk, std::string(explain.Help()), ""};
  }
  const int status = parsed.command->Run(out, errors);
  return {status, out.str(), errors.str()};
}

std::string Golden(const std::string& name) {
  // Binary mode keeps line endings as stored. A file that cannot be opened gives an empty string,
  // so an equality check against real output fails.
  std::ifstream in("explain/tests/golden/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

constexpr const char* kExample = "examples/setup-dump.mid";
// A profile that does not exist: its values are the defaults (STANDARD).
constexpr const char* kNoProfile = "--profile=/nonexistent-folder-pellum/pellum.ini";

TEST(ExplainCommand, WritesTheExplanationAsTextOrJson) {
  EXPECT_EQ(Explain({kExample, "--level", "3"}).out, Golden("setup-dump-3.txt"));
  EXPECT_EQ(Explain({kExample, "--level", "standard", "--json"}).out,
            Golden("setup-dump-standard.json"));
  const Outcome all = Explain({kExample, "--level", "2", "--all"});
  EXPECT_EQ(all.status, cli::kExitOk);
  EXPECT_GT(all.out.size(), Golden("setup-dump-2.txt").size());
  EXPECT_NE(all.out.find("Master Tune .................. 0.0 cents    power-on\n"),
            std::string::npos);
}

TEST(ExplainCommand, ReportsEveryMistakeWithItsStatus) {
  // The error text is searched for as a substring, so two README.md rows can check two parts of
  // the same message.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string errors;
  } cases[] = {
      {{}, cli::kExitUsage, "missing input file"},
      {{kExample, "other.mid"}, cli::kExitUsage, "unexpected argument 'other.mid'"},
      {{kExample, "--level", "4"}, cli::kExitUsage, "invalid level '4'"},
      {{"/nonexistent/song.mid", "--level", "3"},
       cli::kExitFileError,
       "pellum: cannot open /nonexistent/song.mid"},
      {{"README.md", "--level", "3"}, cli::kExitNothingFound, "pellum: No VQ Bulk data found."},
      {{"README.md", "--level", "3"}, cli::kExitNothingFound, "is not a Standard MIDI File"},
      {{kExample, kNoProfile}, cli::kExitFileError, "nonexistent-folder-pellum"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Explain(c.args);
    EXPECT_EQ(outcome.status, c.status) << c.errors;
    EXPECT_NE(outcome.errors.find(c.errors), std::string::npos) << outcome.errors;
    EXPECT_EQ(outcome.out, "") << c.errors;
  }
}

// convert names, in one line on standard error, what its level leaves out of the set-up, and
// the command that lists it, the input's name quoted for a shell.
TEST(ConvertCommand, NamesTheSettingsItsLevelLeavesOut) {
  // mkdtemp replaces the six X characters in place, so it needs a writable buffer; afterwards the
  // string holds the folder's real name.
  std::string pattern = (std::filesystem::temp_directory_path() / "pellum-leftout-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  const std::string spaced = (folder / "my song.mid").string();
  std::filesystem::copy_file(kExample, spaced);
  const std::string note =
      "pellum: at STANDARD, 1 Level 3 voice is sent with bank LSB 0; to list it: pellum explain "
      "--level standard ";
  // The same set-up is tried at both levels: at Level 3 nothing is left out and standard error
  // stays empty, while at standard the note is the whole of it, with quotes only round the name
  // that has a space.
  const struct {
    std::string input;
    std::string level;
    std::string errors;
  } cases[] = {
      {kExample, "standard", note + kExample + "\n"},
      {kExample, "3", ""},
      {spaced, "3", ""},
      {spaced, "standard", note + "'" + spaced + "'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input + " at " + c.level);
    cli::ConvertCommand convert;
    cli::Command* const commands[] = {&convert};
    // The four cases write the same out.mid, hence --force. The profile is a name in the new
    // folder that is never created, so the user's own preferences cannot change the result.
    const std::vector<std::string> args = {
        "convert", c.input, "-o",        (folder / "out.mid").string(), "--force",
        "--level", c.level, "--profile", (folder / "none.ini").string()};
    const cli::ParseResult parsed = cli::ParseArguments(args, commands);
    ASSERT_EQ(parsed.action, cli::ParseResult::Action::Run);
    std::ostringstream out;
    std::ostringstream errors;
    EXPECT_EQ(parsed.command->Run(out, errors), cli::kExitOk);
    EXPECT_EQ(errors.str(), c.errors);
  }
  std::filesystem::remove_all(folder);
}

// A name in a suggested command reads back as itself in a shell: quoted where a shell would
// split, expand or take it for an option.
TEST(ShellWord, QuotesWhatAShellWouldReadOtherwise) {
  // Inside single quotes an apostrophe has to close the quotes, be escaped and open them again:
  // it's.mid becomes 'it'\''s.mid'. A leading dash gets ./ because quotes would not stop a program
  // from reading it as an option. A line break needs the $'...' form, and an empty name needs ''
  // to remain an argument.
  const struct {
    std::string name;
    std::string word;
  } cases[] = {
      {"examples/setup-dump.mid", "examples/setup-dump.mid"},
      {"a,b+c=d@e%f:g_h.mid", "a,b+c=d@e%f:g_h.mid"},
      {"my song.mid", "'my song.mid'"},
      {"it's.mid", "'it'\\''s.mid'"},
      {"$HOME*.mid", "'$HOME*.mid'"},
      {"-x.mid", "./-x.mid"},
      {"-x y.mid", "'./-x y.mid'"},
      {"\xC3\xA9t\xC3\xA9.mid", "'\xC3\xA9t\xC3\xA9.mid'"},
      {"line\nbreak's.mid", "$'line\\x0Abreak\\'s.mid'"},
      {"", "''"},
  };
  for (const auto& c : cases) EXPECT_EQ(cli::ShellWord(c.name), c.word) << c.name;
}

}  // namespace
