// The command line: which arguments give which command, and which are refused.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using cli::CommandKind;

std::vector<std::string> Split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word == "''" ? "" : word);
  return words;
}

// A parsed command written out in one line, so that a table can say what each input gives.
std::string Describe(const cli::Command& c) {
  std::ostringstream out;
  auto opt = [&](const char* name, const std::optional<std::int16_t>& v) {
    if (v) out << " " << name << "=" << *v;
  };
  switch (c.kind) {
    case CommandKind::Help:
      out << "help(" << c.topic << ")";
      break;
    case CommandKind::Version:
      out << "version";
      break;
    case CommandKind::Convert:
      out << "convert " << c.convert.input;
      if (!c.convert.output.empty()) out << " out=" << c.convert.output;
      opt("level", c.convert.level);
      opt("format", c.convert.format);
      if (c.convert.force) out << " force";
      if (!c.convert.profile.empty()) out << " profile=" << c.convert.profile;
      break;
    case CommandKind::Preferences:
      out << "preferences";
      opt("input", c.preferences.input);
      opt("level", c.preferences.level);
      opt("format", c.preferences.format);
      if (!c.preferences.profile.empty()) out << " profile=" << c.preferences.profile;
      break;
    case CommandKind::Show:
      out << "show " << c.show.file;
      break;
  }
  return out.str();
}

struct Case {
  const char* args;      // split at spaces; '' is an empty argument
  const char* expected;  // Describe() of the command, or "error(topic): text"
};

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
    {"convert --bogus --help", "error(convert): unknown option '--bogus'"},
    {"convert", "error(convert): missing input file"},
    {"convert a.mid b.mid", "error(convert): unexpected argument 'b.mid'"},
    {"convert song.mid --level 1", "error(convert): invalid level '1' (choose standard, 2 or 3)"},
    {"convert song.mid --level=level3",
     "error(convert): invalid level 'level3' (choose standard, 2 or 3)"},
    {"convert song.mid --format 2", "error(convert): invalid format '2' (choose 0 or 1)"},
    {"convert song.mid --format", "error(convert): option '--format' needs a value"},
    {"convert song.mid -o", "error(convert): option '-o' needs a value"},
    {"convert song.mid --output=", "error(convert): option '--output' needs a value"},
    {"convert song.mid -o ''", "error(convert): option '-o' needs a value"},
    {"convert song.mid --force=yes", "error(convert): option '--force' takes no value"},
    {"convert song.mid -x", "error(convert): unknown option '-x'"},
    {"convert song.mid --input smf", "error(convert): unknown option '--input'"},
    // preferences
    {"preferences", "preferences"},
    {"preferences --profile p.ini", "preferences profile=p.ini"},
    {"preferences --level 3 --format 1", "preferences level=2 format=1"},
    {"preferences --level standard --format 0 --input smf", "preferences input=0 level=0 format=0"},
    {"preferences --input=SMF", "preferences input=0"},
    {"preferences --input midi",
     "error(preferences): bulk data from MIDI cannot be chosen; the input is always a MIDI file "
     "(smf)"},
    {"preferences --input tape",
     "error(preferences): invalid input 'tape' (only smf can be chosen)"},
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
    const std::vector<std::string> args = Split(c.args);
    const cli::ParseResult result = cli::ParseArguments(args);
    const std::string got =
        result.command ? Describe(*result.command) : "error(" + result.topic + "): " + result.error;
    EXPECT_EQ(got, c.expected) << "pellum " << c.args;
  }
}

TEST(LevelNames, NameTheStoredValues) {
  EXPECT_EQ(cli::LevelName(0), "STANDARD");
  EXPECT_EQ(cli::LevelName(1), "Level 2");
  EXPECT_EQ(cli::LevelName(2), "Level 3");
  EXPECT_EQ(cli::LevelName(3), "");
}

}  // namespace
