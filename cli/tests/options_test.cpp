// The command line: which arguments give which command, and which are refused.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/capture_command.h"
#include "cli/command_parser.h"
#include "cli/convert_command.h"
#include "cli/parser.h"
#include "cli/preferences_command.h"
#include "cli/show.h"

namespace {

// Checks the command line by table: each line is split into words, parsed against new command
// objects, and the result is written back as one line of text to compare. Split breaks at white
// space and knows no quoting, except that the word '' becomes an empty argument, so a row cannot
// hold an argument with a space in it. Two further tests look at parts of the parser: which
// declared options a line's words could give, and how a timeout's decimal text becomes
// milliseconds.
std::vector<std::string> Split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word == "''" ? "" : word);
  return words;
}

// What a parse gave, written out in one line, so that a table can say what each input gives.
std::string Describe(const cli::ParseResult& result) {
  using Action = cli::ParseResult::Action;
  // The command is null when a line names none, as with "--frobnicate" alone, and the brackets
  // then stay empty: "error(): ...".
  const std::string topic = result.command ? std::string(result.command->Name()) : "";
  switch (result.action) {
    case Action::Usage:
      return "error(" + topic + "): " + result.error;
    case Action::Help:
      return "help(" + topic + ")";
    case Action::Version:
      return "version";
    // Only a line that runs goes on to the listing below; the other actions have returned by now.
    case Action::Run:
      break;
  }
  std::ostringstream out;
  // Writes an option only if it was given. This keeps "--format 0", shown as format=0, apart from
  // a line without --format.
  auto opt = [&](const char* name, const std::optional<std::int16_t>& v) {
    if (v) out << " " << name << "=" << *v;
  };
  // The level as the profile would store it.
  auto level = [&](const std::optional<VqLevel>& v) {
    // The stored number is not the level's name: standard is 0, Level 2 is 1 and Level 3 is 2. An
    // expected "level=2" therefore means that --level 3 was read.
    if (v) out << " level=" << StoredLevel(*v);
  };
  // The parse result holds only a base pointer, so the casts find out which command it is. A
  // command of a type not listed here would come out as an empty line; one added to the table
  // needs a branch of its own.
  if (auto* convert = dynamic_cast<const cli::ConvertCommand*>(result.command)) {
    const cli::ConvertOptions& c = convert->Options();
    out << "convert";
    for (const std::string& input : c.inputs) out << " " << input;
    // Empty text can stand for "not given" because the parser refuses an empty value, as the rows
    // with "--output=" and -o '' show.
    if (!c.output.empty()) out << " out=" << c.output;
    if (!c.outputDir.empty()) out << " out-dir=" << c.outputDir;
    // 0 means that no number was given. It cannot be mistaken for a typed 0, since "-j 0" is
    // refused.
    if (c.jobs != 0) out << " jobs=" << c.jobs;
    level(c.level);
    opt("format", c.format);
    if (c.force) out << " force";
    if (c.skipExisting) out << " skip-existing";
    if (c.json) out << " json";
    if (c.quiet) out << " quiet";
    if (!c.profile.empty()) out << " profile=" << c.profile;
  } else if (auto* preferences = dynamic_cast<const cli::PreferencesCommand*>(result.command)) {
    const cli::PreferencesOptions& p = preferences->Options();
    out << "preferences";
    opt("input", p.input);
    level(p.level);
    opt("format", p.format);
    if (!p.profile.empty()) out << " profile=" << p.profile;
  } else if (auto* show = dynamic_cast<const cli::ShowCommand*>(result.command)) {
    out << "show " << show->Options().file;
  }
  return out.str();
}

struct Case {
  const char* args;      // split at spaces; '' is an empty argument
  const char* expected;  // Describe() of the command, or "error(topic): text"
};

// Some rows fix rules that are easy to break. A repeated option takes its last value: "--level 2
// --level 3" gives level=2, which is Level 3. An option that needs a value takes the next word
// even if it looks like an option, so "-o --force" names a file called --force. Short flags may be
// joined, and the last may take a value, as in "-fo out.mid". Help wins over an unknown option on
// the same line. Once a command is recognised, its name stands in the brackets, even when the
// wrong word came before it.
const Case kCases[] = {
    // The command itself.
    {"--help", "help()"},
    {"-h", "help()"},
    {"--version", "version"},
    {"-V", "version"},
    {"", "error(): no command given"},
    {"--frobnicate", "error(): unknown option '--frobnicate'"},
    {"frobnicate x", "error(): unknown command 'frobnicate'"},
    // convert
    {"convert song.mid", "convert song.mid"},
    {"convert song.mid -o out.mid", "convert song.mid out=out.mid"},
    {"convert -oout.mid song.mid", "convert song.mid out=out.mid"},
    {"convert --output=out.mid song.mid", "convert song.mid out=out.mid"},
    {"convert --output out.mid song.mid", "convert song.mid out=out.mid"},
    {"convert -fo out.mid song.mid", "convert song.mid out=out.mid force"},
    // Only the options a word could give are declared: these lines need each of theirs.
    {"convert -qfo out.mid song.mid", "convert song.mid out=out.mid force quiet"},
    {"convert song.mid -o --force", "convert song.mid out=--force"},
    {"convert song.mid --forced", "error(convert): unknown option '--forced'"},
    {"convert song.mid --force", "convert song.mid force"},
    {"convert song.mid --level standard", "convert song.mid level=0"},
    {"convert song.mid --level=STANDARD", "convert song.mid level=0"},
    {"convert song.mid --level 2", "convert song.mid level=1"},
    {"convert song.mid --level=3 --format 1", "convert song.mid level=2 format=1"},
    {"convert song.mid --format=0", "convert song.mid format=0"},
    {"convert song.mid --level 2 --level 3", "convert song.mid level=2"},
    {"convert song.mid --profile /tmp/p.ini", "convert song.mid profile=/tmp/p.ini"},
    {"convert -- -odd.mid", "convert -odd.mid"},
    {"convert - ", "convert -"},
    {"convert song.mid --help", "help(convert)"},
    {"convert -h", "help(convert)"},
    {"convert --bogus --help", "help(convert)"},
    {"--help convert", "help(convert)"},
    {"help", "help()"},
    {"help convert", "help(convert)"},
    {"help show", "help(show)"},
    {"help frobnicate", "error(): unknown command 'frobnicate'"},
    {"help convert show", "error(): unexpected argument 'show'"},
    {"convert show", "convert show"},
    {"convert help", "convert help"},
    // The first word that names a command is the command; words before it are pellum's own.
    {"frobnicate convert a.mid", "error(convert): unexpected argument 'frobnicate'"},
    {"--force convert a.mid", "error(convert): unknown option '--force'"},
    {"-- convert a.mid", "convert a.mid"},
    {"x -- help show", "help()"},
    {"--help show x.mid", "help(show)"},
    {"-h help convert", "help(convert)"},
    {"convert", "error(convert): missing input file"},
    {"convert a.mid b.mid folder", "convert a.mid b.mid folder"},
    {"convert disks --output-dir out -j 4 --skip-existing --json -q",
     "convert disks out-dir=out jobs=4 skip-existing json quiet"},
    {"convert a.mid --jobs=1", "convert a.mid jobs=1"},
    {"convert a.mid -j", "error(convert): option '-j' needs a value"},
    {"convert a.mid -j 0", "error(convert): invalid number of jobs '0' (choose 1 to 256)"},
    {"convert a.mid -j 257", "error(convert): invalid number of jobs '257' (choose 1 to 256)"},
    {"convert a.mid -j -3", "error(convert): invalid number of jobs '-3' (choose 1 to 256)"},
    {"convert a.mid --force --skip-existing",
     "error(convert): --force and --skip-existing exclude each other"},
    {"convert a.mid b.mid -o x.mid",
     "error(convert): -o names one output, but 2 inputs are given; use --output-dir for several"},
    {"convert a.mid -o x.mid --output-dir out",
     "error(convert): -o and --output-dir exclude each other"},
    {"convert - a.mid",
     "error(convert): standard input (-) is converted alone, without --output-dir"},
    {"convert - --output-dir out",
     "error(convert): standard input (-) is converted alone, without --output-dir"},
    {"convert - --json",
     "error(convert): --json and a set-up on standard output exclude each other"},
    {"convert - -o x.mid --json", "convert - out=x.mid json"},
    {"convert a.mid -o - ", "convert a.mid out=-"},
    {"convert song.mid --level 1", "error(convert): invalid level '1' (choose standard, 2 or 3)"},
    {"convert song.mid --level=level3",
     "error(convert): invalid level 'level3' (choose standard, 2 or 3)"},
    {"convert song.mid --format 2", "error(convert): invalid format '2' (choose 0 or 1)"},
    {"convert song.mid --format", "error(convert): option '--format' needs a value"},
    {"convert song.mid -o", "error(convert): option '-o' needs a value"},
    {"convert song.mid --output=", "error(convert): option '--output' needs a value"},
    {"convert song.mid -o ''", "error(convert): option '--output' needs a value"},
    {"convert --output= song.mid", "error(convert): option '--output' needs a value"},
    {"convert song.mid -fo", "error(convert): option '-o' needs a value"},
    {"convert song.mid --profile=", "error(convert): option '--profile' needs a value"},
    {"convert song.mid --bogus=3", "error(convert): unknown option '--bogus'"},
    {"convert -fx song.mid", "error(convert): unknown option '-x'"},
    {"convert song.mid --force=yes", "error(convert): option '--force' takes no value"},
    {"convert song.mid -x", "error(convert): unknown option '-x'"},
    {"convert song.mid --input smf", "error(convert): unknown option '--input'"},
    // preferences
    {"preferences", "preferences"},
    {"preferences --profile p.ini", "preferences profile=p.ini"},
    {"preferences --level 3 --format 1", "preferences level=2 format=1"},
    {"preferences --level standard --format 0 --input smf", "preferences input=0 level=0 format=0"},
    {"preferences --input=SMF", "preferences input=0"},
    {"preferences --input midi", "preferences input=1"},
    {"preferences --input tape", "error(preferences): invalid input 'tape' (choose smf or midi)"},
    {"preferences extra", "error(preferences): unexpected argument 'extra'"},
    {"preferences --force", "error(preferences): unknown option '--force'"},
    {"preferences --help", "help(preferences)"},
    // show
    {"show out.mid", "show out.mid"},
    {"show --help", "help(show)"},
    {"show", "error(show): missing file"},
    {"show a.mid b.mid", "error(show): unexpected argument 'b.mid'"},
    {"show -o x a.mid", "error(show): unknown option '-o'"},
};

TEST(ParseArguments, GivesTheCommandOrTheMistake) {
  for (const Case& c : kCases) {
    // Fresh commands for every line, as in a new process.
    cli::ConvertCommand convert;
    cli::PreferencesCommand preferences;
    cli::ShowCommand show;
    // Parsing fills in the command objects themselves, so an object used again would carry options
    // from one row into the next. Only these three commands are known to the table; a row for
    // another would be refused as an unknown command.
    cli::Command* const commands[] = {&convert, &preferences, &show};
    const std::vector<std::string> args = Split(c.args);
    // The failure message repeats the line as a user would type it, which identifies the row.
    EXPECT_EQ(Describe(cli::ParseArguments(args, commands)), c.expected) << "pellum " << c.args;
  }
}

// Which options a line's words could give: a long name whole or before "=", a short letter
// anywhere in a single-dash word; an operand always.
TEST(CommandParser, DeclaresTheOptionsAWordCouldGive) {
  // The names are written as an option declares them, short and long form separated by a comma;
  // either form in the line is enough.
  struct NamesCase {
    const char* line;
    const char* names;
    bool declared;
  };
  // The near misses matter most. "--output-dir" and "--out" do not count as --output, because a
  // long name must match whole, up to any "=". "--json" does not give -j, because letters are
  // looked for only behind a single dash, and "-" alone has no letters. "-fqo" and "-ox.mid" both
  // give -o, one at the end of joined flags and one with its value attached.
  const NamesCase cases[] = {
      {"convert a.mid", "input", true},
      {"convert a.mid", "-o,--output", false},
      {"convert a.mid --output x", "-o,--output", true},
      {"convert a.mid --output=x", "-o,--output", true},
      {"convert a.mid --output-dir x", "-o,--output", false},
      {"convert a.mid --out x", "-o,--output", false},
      {"convert a.mid -o x", "-o,--output", true},
      {"convert a.mid -fqo x", "-o,--output", true},
      {"convert a.mid -ox.mid", "-o,--output", true},
      {"convert a.mid --force", "-f,--force", true},
      {"convert a.mid --forced", "-f,--force", false},
      {"convert a.mid -", "-f,--force", false},
      {"convert a.mid --json", "-j,--jobs", false},
      {"convert a.mid -j", "-j,--jobs", true},
      {"convert a.mid --skip-existing", "--skip-existing", true},
  };
  for (const NamesCase& c : cases) {
    // The app is declared before the parser that is built on it, so it is also destroyed after it.
    // Each row gets a new pair, and no option is declared or parsed: the question is answered from
    // the words alone.
    CLI::App app;
    const std::vector<std::string> words = Split(c.line);
    const cli::CommandParser parser(app, words);
    EXPECT_EQ(parser.CouldBeGiven(c.names), c.declared) << c.line << " / " << c.names;
  }
}

// --timeout takes seconds in decimal, exactly, rounded to the millisecond.
TEST(ParseArguments, TimeoutsAreSecondsToTheMillisecond) {
  struct TimeoutCase {
    const char* text;
    long long milliseconds;  // -1: refused
  };
  // Halves round up: 0.0015 is 1.5 ms and gives 2, 1.2345 is 1234.5 ms and gives 1235, while
  // 0.0014999 stays at 1. The limits apply to the value as typed, before rounding: 0.0009 would
  // round to 1 ms and 3600.0001 to 3600000 ms, yet both are refused. Digits may be missing on one
  // side of the point but not on both. The row of twenty nines is too large for a 64-bit integer
  // and must be refused, not wrap round to a small number.
  const TimeoutCase cases[] = {
      {"3", 3000},
      {"0.5", 500},
      {".25", 250},
      {"2.", 2000},
      {"0.001", 1},
      {"0.0015", 2},
      {"0.0014999", 1},
      {"1.2345", 1235},
      {"3600", 3600000},
      {"3600.000", 3600000},
      {"0.0009", -1},
      {"0", -1},
      {"3600.0001", -1},
      {"3601", -1},
      {"99999999999999999999", -1},
      {"x", -1},
      {".", -1},
      {"1.5s", -1},
      {"-1", -1},
      {"1e1", -1},
      {"1..2", -1},
  };
  for (const TimeoutCase& c : cases) {
    cli::CaptureCommand capture;
    cli::Command* const commands[] = {&capture};
    // The text is a word of its own after --timeout, so "-1" is taken as its value and refused as
    // a timeout, not as an unknown option.
    const std::vector<std::string> args = {"capture", "--timeout", c.text};
    const cli::ParseResult result = cli::ParseArguments(args, commands);
    if (c.milliseconds < 0) {
      EXPECT_EQ(result.action, cli::ParseResult::Action::Usage) << c.text;
      // The message quotes the text exactly as typed, not a number read from it.
      EXPECT_EQ(result.error, std::string("invalid timeout '") + c.text + "' (seconds, up to 3600)")
          << c.text;
    } else {
      // This must hold before the next line, since the timeout is worth reading only after a parse
      // that succeeded. A failure ends the test here, leaving the later rows untried.
      ASSERT_EQ(result.action, cli::ParseResult::Action::Run) << c.text << ": " << result.error;
      // Read from the command object itself, where the parse left the value; nothing is run, so no
      // capture starts.
      EXPECT_EQ(capture.Source().silence.count(), c.milliseconds) << c.text;
    }
  }
}

}  // namespace
