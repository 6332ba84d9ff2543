// The profile file: what reads as which value, and what writing keeps.
#include "run/profile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/file.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a temporary folder of its own. path_ only names a profile inside it: no file
// exists there until Put or a profile write creates one, which is the state the missing-file tests
// start from.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string
    // ending in them. folder_ can be set only after the call, from the changed text.
    std::string pattern = (fs::temp_directory_path() / "pellum-profile-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    path_ = (folder_ / "pellum.ini").string();
  }
  void TearDown() override {
    // The injected fault is not part of the fixture object, so it is cleared here too, in case a
    // test ends before its own reset and would pass the fault on to the next one.
    platform::InjectFileFaultForTesting(platform::FileFault::None);
    fs::remove_all(folder_);
  }

  // Binary mode keeps "\r\n" and odd bytes exactly as given. The temporary stream closes at the
  // end of the statement, so the text is in the file before the caller goes on.
  void Put(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
  std::string Contents() const {
    std::ifstream in(path_, std::ios::binary);
    // Stream buffer iterators skip no whitespace, so the result can be compared byte for byte. A
    // file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Names in the folder other than the profile itself (temporary files left behind).
  std::vector<std::string> Strays() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      if (entry.path().filename() != "pellum.ini") names.push_back(entry.path().filename());
    }
    return names;
  }

  fs::path folder_;
  std::string path_;
};

TEST_F(ProfileTest, MissingFileReadsAsZeros) {
  const Preferences values = profile::ReadPreferences(path_);
  EXPECT_EQ(values.inputVQBulkData, 0);
  EXPECT_EQ(values.outputVQLevel, 0);
  EXPECT_EQ(values.outputSMFFormat, 0);
  EXPECT_EQ(profile::GetProfileInt(path_, "Preference", "Output_VQ_Level", 7), 7);
}

TEST_F(ProfileTest, UnreadableProfileReadsAsZerosAndIsNotReplaced) {
  // A folder cannot be read as a file even by root, whom file permissions would not stop, so the
  // failure does not depend on the user running the tests.
  fs::create_directory(path_);  // a folder where the file should be
  EXPECT_EQ(profile::ReadPreferences(path_).outputVQLevel, 0);
  std::string reason;
  EXPECT_FALSE(profile::WritePreferences(path_, {0, 2, 1}, &reason));
  EXPECT_NE(reason.find(path_), std::string::npos) << reason;
  // Shows that the failed write did not move a new file into the folder's place.
  EXPECT_TRUE(fs::is_directory(path_));
}

// One profile text and one lookup in it. The fallback -99 differs from every value the texts hold,
// so "no number found" cannot be mistaken for a number read as 0: "abc" gives -99, while "0x10"
// gives 0 because reading stops at the x.
struct ReadCase {
  const char* name;
  const char* text;
  const char* section;
  const char* key;
  int expected;  // with fallback -99
};

class ProfileReadTest : public ProfileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileReadTest, ReadsTheValueOfTheFirstMatchingKey) {
  const ReadCase& c = GetParam();
  Put(c.text);
  EXPECT_EQ(profile::GetProfileInt(path_, c.section, c.key, -99), c.expected) << c.text;
}

// Some results follow from where the lookup stops. "[Other" without its bracket is no header, so
// the key after it still belongs to [Preference] and gives 2. With two [Preference] headers in a
// row, only the first, empty one is searched, which gives -99. "k = 4=5" splits at the first
// equals sign, and the leading digits of "4=5" give 4.
const ReadCase kReadCases[] = {
    {"plain", "[Preference]\nOutput_VQ_Level=2\n", "Preference", "Output_VQ_Level", 2},
    {"names_ignore_case", "[PREFERENCE]\noutput_vq_level=2\n", "Preference", "Output_VQ_Level", 2},
    {"spaces_around_names_and_values", "  [ Preference ]  \n  Output_VQ_Level  =  1  \n",
     "Preference", "Output_VQ_Level", 1},
    {"crlf_lines", "[Preference]\r\nOutput_VQ_Level=2\r\n", "Preference", "Output_VQ_Level", 2},
    {"no_final_newline", "[Preference]\nOutput_VQ_Level=2", "Preference", "Output_VQ_Level", 2},
    {"negative", "[Preference]\nOutput_VQ_Level=-3\n", "Preference", "Output_VQ_Level", -3},
    {"plus_sign", "[Preference]\nOutput_VQ_Level=+3\n", "Preference", "Output_VQ_Level", 3},
    {"leading_digits_like_atoi", "[Preference]\nOutput_VQ_Level=12abc\n", "Preference",
     "Output_VQ_Level", 12},
    {"saturates", "[Preference]\nOutput_VQ_Level=99999999999999\n", "Preference", "Output_VQ_Level",
     2147483647},
    {"not_a_number", "[Preference]\nOutput_VQ_Level=abc\n", "Preference", "Output_VQ_Level", -99},
    {"empty_value", "[Preference]\nOutput_VQ_Level=\n", "Preference", "Output_VQ_Level", -99},
    {"hex_is_not_read", "[Preference]\nOutput_VQ_Level=0x10\n", "Preference", "Output_VQ_Level", 0},
    {"missing_key", "[Preference]\nOutput_SMF_Format=1\n", "Preference", "Output_VQ_Level", -99},
    {"missing_section", "[Other]\nOutput_VQ_Level=1\n", "Preference", "Output_VQ_Level", -99},
    {"key_of_another_section", "[Preference]\n[Other]\nOutput_VQ_Level=1\n", "Preference",
     "Output_VQ_Level", -99},
    {"key_before_any_section", "Output_VQ_Level=1\n[Preference]\n", "Preference", "Output_VQ_Level",
     -99},
    {"broken_lines_ignored", "[Preference]\ngarbage line\n=5\n[broken\nOutput_VQ_Level=2\n",
     "Preference", "Output_VQ_Level", 2},
    {"broken_header_does_not_start_a_section", "[Preference]\n[Other\nOutput_VQ_Level=2\n",
     "Preference", "Output_VQ_Level", 2},
    {"comment_is_not_a_key", "[Preference]\n;Output_VQ_Level=2\n", "Preference", "Output_VQ_Level",
     -99},
    {"first_key_counts", "[Preference]\nOutput_VQ_Level=1\nOutput_VQ_Level=2\n", "Preference",
     "Output_VQ_Level", 1},
    {"first_section_counts", "[Preference]\n[Preference]\nOutput_VQ_Level=2\n", "Preference",
     "Output_VQ_Level", -99},
    {"value_may_hold_equals", "[S]\nk = 4=5\n", "S", "k", 4},
    {"empty_section_name_is_a_section",
     "[ ]\nOutput_VQ_Level=2\n[]\n[Preference]\nOutput_VQ_Level=1\n", "Preference",
     "Output_VQ_Level", 1},
};

// The case name becomes part of the test name, so it must be unique in the table and consist of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Plain truncation to 16 bits would turn 70000 into 4464 and -70000 into -4464, which look like
// real settings. The expected limits 32767 and -32768 show that the values are clamped instead.
TEST_F(ProfileTest, ReadPreferencesTakesTheThreeKeysAndSaturatesTo16Bits) {
  Put("[Preference]\nInput_VQ_Bulk_Data=1\nOutput_VQ_Level=70000\nOutput_SMF_Format=-70000\n");
  const Preferences values = profile::ReadPreferences(path_);
  EXPECT_EQ(values.inputVQBulkData, 1);
  EXPECT_EQ(values.outputVQLevel, 32767);
  EXPECT_EQ(values.outputSMFFormat, -32768);
}

// Output_Song is written once the song is chosen; a profile that never had it keeps its three
// keys, one that has it gets it back as 0.
TEST_F(ProfileTest, TheSongKeyIsStoredOnceChosen) {
  std::string reason;
  // The profile starts with the level key alone. The two missing keys go in after it, which is why
  // the level comes first in the expected text. The fourth value is the song; at 0, with no key in
  // the file yet, it adds no line.
  Put("[Preference]\nOutput_VQ_Level=1\n");
  ASSERT_TRUE(profile::WritePreferences(path_, {0, 1, 0, 0}, &reason)) << reason;
  EXPECT_EQ(Contents(),
            "[Preference]\nOutput_VQ_Level=1\nInput_VQ_Bulk_Data=0\nOutput_SMF_Format=0\n");
  ASSERT_TRUE(profile::WritePreferences(path_, {0, 1, 0, 1}, &reason)) << reason;
  EXPECT_EQ(profile::ReadPreferences(path_).outputSong, 1);
  // The key exists by now, so a 0 must replace the 1. Leaving the line out or untouched would make
  // the next read return the old choice.
  ASSERT_TRUE(profile::WritePreferences(path_, {0, 1, 0, 0}, &reason)) << reason;
  EXPECT_EQ(Contents(),
            "[Preference]\nOutput_VQ_Level=1\nInput_VQ_Bulk_Data=0\nOutput_SMF_Format=0\n"
            "Output_Song=0\n");
  EXPECT_EQ(profile::ReadPreferences(path_).outputSong, 0);
}

// The optional keeps "no file" apart from "a file with no bytes"; both must end up with the same
// new section.
struct WriteCase {
  const char* name;
  std::optional<std::string> before;  // nullopt: no file
  std::string after;                  // after storing 0, 2, 1
};

class ProfileWriteTest : public ProfileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWriteTest, StoresTheKeysAndKeepsEveryOtherByte) {
  const WriteCase& c = GetParam();
  // Without a starting text nothing is put on disk, and the write itself has to create the file.
  if (c.before) Put(*c.before);
  std::string reason;
  ASSERT_TRUE(profile::WritePreferences(path_, {0, 2, 1}, &reason)) << reason;
  EXPECT_EQ(Contents(), c.after);
  // Reading back checks that reader and writer agree on which line counts. With doubled keys the
  // writer changes the first one, and the reader takes the first one too.
  const Preferences read = profile::ReadPreferences(path_);
  EXPECT_EQ(read.outputVQLevel, 2);
  EXPECT_EQ(read.outputSMFFormat, 1);
  // A successful write must leave no temporary file beside the profile either.
  EXPECT_TRUE(Strays().empty());
}

// The expected texts fix where new lines go. Missing keys follow the last key of the section,
// ahead of broken lines, comments and blank lines, so a comment about the next section stays next
// to it. With no key in the section they follow its header, and a missing section goes to the end
// of the file, after a line break if the last line lacks one. Added lines end in CRLF when the
// file's lines do. A replaced value keeps the key's spelling, its spaces and its line ending.
const WriteCase kWriteCases[] = {
    {"new_file", std::nullopt,
     "[Preference]\nInput_VQ_Bulk_Data=0\nOutput_VQ_Level=2\nOutput_SMF_Format=1\n"},
    {"empty_file", "",
     "[Preference]\nInput_VQ_Bulk_Data=0\nOutput_VQ_Level=2\nOutput_SMF_Format=1\n"},
    {"section_added_at_the_end", "; my settings\n[Recent File List]\nFile1=/music/a.mid\n",
     "; my settings\n[Recent File List]\nFile1=/music/a.mid\n"
     "[Preference]\nInput_VQ_Bulk_Data=0\nOutput_VQ_Level=2\nOutput_SMF_Format=1\n"},
    {"values_replaced_in_place_keeping_spelling_and_spaces",
     "[preference]\n  output_vq_level =  0\nINPUT_VQ_BULK_DATA=1\r\nOutput_SMF_Format=0\n",
     "[preference]\n  output_vq_level =  2\nINPUT_VQ_BULK_DATA=0\r\nOutput_SMF_Format=1\n"},
    {"missing_keys_after_the_last_key_of_the_section",
     "[Preference]\nOutput_VQ_Level=1\nbroken\n; about the next section\n\n[Other]\nx=1\n",
     "[Preference]\nOutput_VQ_Level=2\nInput_VQ_Bulk_Data=0\nOutput_SMF_Format=1\nbroken\n"
     "; about the next section\n\n[Other]\nx=1\n"},
    {"key_added_right_after_an_empty_section_header",
     "[Preference]\n\n[Other]\nOutput_VQ_Level=9\n",
     "[Preference]\nInput_VQ_Bulk_Data=0\nOutput_VQ_Level=2\nOutput_SMF_Format=1\n\n"
     "[Other]\nOutput_VQ_Level=9\n"},
    {"only_the_first_of_doubled_keys_changes",
     "[Preference]\nInput_VQ_Bulk_Data=0\nOutput_VQ_Level=1\nOutput_VQ_Level=1\n"
     "Output_SMF_Format=0\n",
     "[Preference]\nInput_VQ_Bulk_Data=0\nOutput_VQ_Level=2\nOutput_VQ_Level=1\n"
     "Output_SMF_Format=1\n"},
    {"file_without_final_newline", "[Other]\nx=1",
     "[Other]\nx=1\n"
     "[Preference]\nInput_VQ_Bulk_Data=0\nOutput_VQ_Level=2\nOutput_SMF_Format=1\n"},
    {"crlf_file_gets_crlf_lines", "[Other]\r\nx=1\r\n",
     "[Other]\r\nx=1\r\n"
     "[Preference]\r\nInput_VQ_Bulk_Data=0\r\nOutput_VQ_Level=2\r\nOutput_SMF_Format=1\r\n"},
    {"keys_before_the_first_section_and_binary_bytes_kept",
     "stray=1\n\x01\xff garbage\n[Preference]\nOutput_VQ_Level=0\n",
     "stray=1\n\x01\xff garbage\n[Preference]\nOutput_VQ_Level=2\n"
     "Input_VQ_Bulk_Data=0\nOutput_SMF_Format=1\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileWriteTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Section "b" does not exist and is added with the spelling given. "a" and "K" match [A] and k
// without regard to case, so that line is changed in place and keeps the file's own spelling.
TEST_F(ProfileTest, WriteProfileIntStoresOneKeyInAnySection) {
  Put("[A]\nk=1\n");
  std::string reason;
  ASSERT_TRUE(profile::WriteProfileInt(path_, "b", "Count", -12, &reason)) << reason;
  ASSERT_TRUE(profile::WriteProfileInt(path_, "a", "K", 5, &reason)) << reason;
  EXPECT_EQ(Contents(), "[A]\nk=5\n[b]\nCount=-12\n");
  EXPECT_EQ(profile::GetProfileInt(path_, "B", "count", 0), -12);
}

TEST_F(ProfileTest, StringKeysKeepTheirTextAndRefuseLineBreaks) {
  Put("[Preference]\nOutput_VQ_Level=2\n");
  std::string reason;
  ASSERT_TRUE(profile::WriteProfileStrings(
      path_, "Recent File List", {{"File1", "/home/ann/my song.mid"}, {"File2", ""}}, &reason))
      << reason;
  EXPECT_EQ(Contents(),
            "[Preference]\nOutput_VQ_Level=2\n[Recent File List]\nFile1=/home/ann/my song.mid\n"
            "File2=\n");
  EXPECT_EQ(profile::GetProfileString(path_, "recent file list", "file1"), "/home/ann/my song.mid");
  EXPECT_EQ(profile::GetProfileString(path_, "Recent File List", "File2"), "");
  // A stored empty text and a missing key both read as an empty string, so a caller cannot tell
  // them apart by this function.
  EXPECT_EQ(profile::GetProfileString(path_, "Recent File List", "File3"), "");
  // A line break inside a value would split it over two lines of the file, and the second would be
  // read as a line of its own. The call is refused, and the value stored earlier has to survive.
  EXPECT_FALSE(
      profile::WriteProfileStrings(path_, "Recent File List", {{"File1", "a\nb"}}, &reason));
  EXPECT_NE(reason.find("line break"), std::string::npos) << reason;
  EXPECT_EQ(profile::GetProfileString(path_, "Recent File List", "File1"), "/home/ann/my song.mid");
}

// Neither of the two folders above the file exists beforehand, so creating just the last one would
// not be enough.
TEST_F(ProfileTest, WritingCreatesTheMissingFolders) {
  const std::string nested = (folder_ / "config" / "deeper" / "pellum.ini").string();
  std::string reason;
  ASSERT_TRUE(profile::WritePreferences(nested, {0, 1, 1}, &reason)) << reason;
  EXPECT_EQ(profile::ReadPreferences(nested).outputVQLevel, 1);
}

TEST_F(ProfileTest, WritingThroughASymbolicLinkKeepsTheLink) {
  const std::string real = (folder_ / "real.ini").string();
  std::ofstream(real) << "[Other]\nx=1\n";
  // Renaming a new file onto path_ would replace the link itself and leave real.ini with its old
  // content. The checks below therefore look at both: path_ is still a link, and the new level is
  // found in the real file.
  fs::create_symlink(real, path_);
  std::string reason;
  ASSERT_TRUE(profile::WritePreferences(path_, {0, 2, 0}, &reason)) << reason;
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(profile::ReadPreferences(real).outputVQLevel, 2);
}

std::string FaultName(platform::FileFault fault) {
  // Indexed by the numeric value of the fault, so the names must stand in the order of the
  // enumerators, and a new fault needs its name at the same position.
  static const char* const kNames[] = {"None", "Open", "Read", "Create", "Write", "Sync", "Rename"};
  return kNames[static_cast<int>(fault)];
}

class ProfileFaultTest : public ProfileTest,
                         public ::testing::WithParamInterface<platform::FileFault> {};

// Runs once for each step that can fail. Whichever it is, the old content must stay complete, so
// the profile may be replaced only when the new content is ready.
TEST_P(ProfileFaultTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  const std::string before = "; kept\n[Preference]\nOutput_VQ_Level=1\n[Other]\nx=1\n";
  Put(before);
  // Set after Put, so the old profile is in place before anything fails, and cleared right after
  // the write under test.
  platform::InjectFileFaultForTesting(GetParam());
  std::string reason;
  EXPECT_FALSE(profile::WritePreferences(path_, {0, 2, 1}, &reason));
  platform::InjectFileFaultForTesting(platform::FileFault::None);
  EXPECT_NE(reason.find(path_), std::string::npos) << reason;
  EXPECT_EQ(Contents(), before);
  EXPECT_TRUE(Strays().empty());
}

// FileFault::None is left out: without a fault the write would succeed, and the test expects it to
// fail.
INSTANTIATE_TEST_SUITE_P(Faults, ProfileFaultTest,
                         ::testing::Values(platform::FileFault::Open, platform::FileFault::Read,
                                           platform::FileFault::Create, platform::FileFault::Write,
                                           platform::FileFault::Sync, platform::FileFault::Rename),
                         [](const auto& info) { return FaultName(info.param); });

TEST_F(ProfileTest, AFailedFirstWriteLeavesNoFile) {
  platform::InjectFileFaultForTesting(platform::FileFault::Write);
  std::string reason;
  EXPECT_FALSE(profile::WritePreferences(path_, {0, 2, 1}, &reason));
  platform::InjectFileFaultForTesting(platform::FileFault::None);
  // With no earlier file to keep, a failure must not leave an empty or partly written profile,
  // which later reads would take for a real one.
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_TRUE(Strays().empty());
}

// Sets or clears one environment variable for the life of the object.
class EnvSetting {
 public:
  // A null value removes the variable, while an empty string sets it to empty; the path tests need
  // both. The name is kept as a pointer, so it must outlive the object, as a literal does.
  EnvSetting(const char* name, const char* value) : name_(name) {
    // Copied into a string because the pointer from getenv may no longer be valid once setenv or
    // unsetenv has changed the variable.
    if (const char* old = ::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvSetting() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  // Empty when the variable did not exist, so that the destructor removes it again instead of
  // leaving it set to an empty text.
  std::optional<std::string> old_;
};

TEST(DefaultProfilePath, FollowsTheEnvironment) {
  struct Case {
    const char* profile;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // The first usable setting wins: PELLUM_PROFILE, then XDG_CONFIG_HOME, then .config under HOME.
  // Empty counts as not set, and a relative XDG_CONFIG_HOME is passed over, so "relative/xdg"
  // leads to /home/u/.config/pellum.ini.
  const Case cases[] = {
      {"/tmp/mine.ini", "/xdg", "/home/u", "/tmp/mine.ini"},
      {"", "/xdg", "/home/u", "/xdg/pellum.ini"},
      {nullptr, "/xdg", "/home/u", "/xdg/pellum.ini"},
      {nullptr, "relative/xdg", "/home/u", "/home/u/.config/pellum.ini"},
      {nullptr, "", "/home/u", "/home/u/.config/pellum.ini"},
      {nullptr, nullptr, "/home/u", "/home/u/.config/pellum.ini"},
  };
  for (const Case& c : cases) {
    // The three objects restore the environment at the end of each round, so no case sees the
    // settings of the one before. The variable named profile does not hide the namespace below,
    // since a name before :: is looked up only among namespaces and types.
    EnvSetting profile("PELLUM_PROFILE", c.profile);
    EnvSetting xdg("XDG_CONFIG_HOME", c.xdg);
    EnvSetting home("HOME", c.home);
    EXPECT_EQ(profile::DefaultProfilePath(), c.expected)
        << (c.profile ? c.profile : "-") << " " << (c.xdg ? c.xdg : "-");
  }
}

TEST(ClampForConversion, ClampsLevelFormatAndSongOnly) {
  struct Case {
    Preferences in;
    Preferences out;
    bool clamped;
  };
  // The level is held to 0 to 2, the format and the song to 0 to 1; level 3 becomes 2 and song -1
  // becomes 0. An input value of 7 passes unchanged and does not set the flag.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, false},       {{1, 2, 1}, {1, 2, 1}, false},
      {{0, 3, 0}, {0, 2, 0}, true},        {{0, -1, 0}, {0, 0, 0}, true},
      {{0, 0, 2}, {0, 0, 1}, true},        {{0, 0, -5}, {0, 0, 0}, true},
      {{7, 1, 1}, {7, 1, 1}, false},  // the input source is not the conversion's business
      {{0, 0, 0, 1}, {0, 0, 0, 1}, false}, {{0, 0, 0, 4}, {0, 0, 0, 1}, true},
      {{0, 0, 0, -1}, {0, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected result, so the check fails if the function leaves the
    // flag unwritten in either case.
    bool clamped = !c.clamped;
    const Preferences out = profile::ClampForConversion(c.in, &clamped);
    EXPECT_EQ(out.inputVQBulkData, c.out.inputVQBulkData);
    EXPECT_EQ(out.outputVQLevel, c.out.outputVQLevel);
    EXPECT_EQ(out.outputSMFFormat, c.out.outputSMFFormat);
    EXPECT_EQ(out.outputSong, c.out.outputSong);
    EXPECT_EQ(clamped, c.clamped) << c.in.outputVQLevel << " " << c.in.outputSMFFormat;
  }
}

}  // namespace
