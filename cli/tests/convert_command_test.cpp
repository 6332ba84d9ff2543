// pellum convert when the system refuses a step: the exit status, the message, and the files
// left behind. The faults are those the shell cannot make on demand (a short read, a failed
// flush or rename).
#include "cli/convert_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "platform/file.h"
#include "smf/block.h"
#include "tests/support/hex.h"

namespace fs = std::filesystem;

namespace {

using platform::FileFault;

// Converts one small dump in process while a chosen file operation is made to fail, then checks
// the exit status, the message and the folder's contents. The fixture gives each test its own
// folder holding the dump, and Convert arms the fault, runs the command into two string streams
// and disarms it. The dump's bytes depend on each other: a changed volume byte needs a new
// checksum (01+08+0B+50+1C = 80 hex, whose low seven bits are 0), and a longer event needs new
// lengths.
const char* const kDump = R"(
  4D 54 68 64 00 00 00 06 00 00 00 01 01 E0   # MThd format 0, 1 track, 480
  4D 54 72 6B 00 00 00 12                     # MTrk, 18 bytes
  00 F0 0B 43 00 4C 00 01 08 00 0B 50 1C F7   # bulk block: part 1 volume 80
  00 FF 2F 00
)";

class ConvertCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pellum-convert-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's, so it needs the string's own buffer. A
    // failure here keeps the test body from running.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    input_ = (folder_ / "dump.mid").string();
    output_ = (folder_ / "out.mid").string();
    const auto bytes = testing_support::Hex(kDump);
    // The unnamed stream closes at the end of this statement, so the dump is complete on disk
    // before a test converts it.
    std::ofstream(input_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  void TearDown() override {
    // The fault outlasts the call that sets it, so it is cleared here too, before the next test
    // runs.
    platform::InjectFileFaultForTesting(FileFault::None);
    fs::remove_all(folder_);
  }

  int Convert(FileFault fault, bool force) {
    cli::ConvertOptions options;
    options.inputs = {input_};
    options.output = output_;
    options.force = force;
    // The fixture creates no such file, which keeps the profile of whoever runs the tests out of
    // the result.
    options.profile = (folder_ / "none.ini").string();
    out_.str("");
    errors_.str("");
    platform::InjectFileFaultForTesting(fault);
    const int status = cli::RunConvert(options, out_, errors_);
    platform::InjectFileFaultForTesting(FileFault::None);
    return status;
  }

  std::string Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
  std::string input_;
  std::string output_;
  std::ostringstream out_;
  std::ostringstream errors_;
};

TEST_F(ConvertCommandTest, AReadFaultIsAFileErrorNamingTheInput) {
  struct Case {
    FileFault fault;
    std::string message;
  };
  const Case cases[] = {
      {FileFault::Open, "pellum: cannot open " + input_ + ": Permission denied\n"},
      {FileFault::Read, "pellum: short read of " + input_ +
                            ": Input/output error; the file may have changed while it was "
                            "read, try again\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Convert(c.fault, false), cli::kExitFileError);
    EXPECT_EQ(errors_.str(), c.message);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(Names(), (std::vector<std::string>{"dump.mid"}));
  }
}

TEST_F(ConvertCommandTest, AWriteFaultLeavesNoFileAndTheOldFileWhole) {
  for (FileFault fault :
       {FileFault::Create, FileFault::Write, FileFault::Sync, FileFault::Rename}) {
    // The round before left its old file here; the first half of each round needs the name free.
    fs::remove(output_);
    EXPECT_EQ(Convert(fault, false), cli::kExitFileError);
    EXPECT_NE(errors_.str().find("pellum: cannot write " + output_ + ": "), std::string::npos)
        << errors_.str();
    EXPECT_NE(errors_.str().find("nothing was written or replaced"), std::string::npos);
    EXPECT_EQ(Names(), (std::vector<std::string>{"dump.mid"})) << static_cast<int>(fault);

    std::ofstream(output_) << "precious";
    EXPECT_EQ(Convert(fault, true), cli::kExitFileError);
    EXPECT_EQ(Read(output_), "precious") << static_cast<int>(fault);
    // The whole listing is compared, so a temporary file left behind would show up as a third
    // name.
    EXPECT_EQ(Names(), (std::vector<std::string>{"dump.mid", "out.mid"}));
  }
}

TEST_F(ConvertCommandTest, WithoutAFaultTheOutputIsWrittenAndReported) {
  EXPECT_EQ(Convert(FileFault::None, false), cli::kExitOk);
  EXPECT_EQ(errors_.str(), "");
  // Searching backwards from position 0 can match only at the start, so this checks a prefix and
  // leaves the rest of the line open.
  EXPECT_EQ(out_.str().rfind("Wrote " + output_ + ": format 0, 1 track, ", 0), 0u) << out_.str();
  EXPECT_EQ(Read(output_).substr(0, 4), "MThd");
}

}  // namespace
