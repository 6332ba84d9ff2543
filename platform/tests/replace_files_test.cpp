// Replacing many files together: every file in place with its bytes and permissions, and a
// failure at any step, for all of them or for one, loses nothing and leaves no temporary file.
#include "platform/replace_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::FileFault;
using platform::FileStatus;
using platform::StagedReplacement;
using Bytes = std::vector<std::uint8_t>;

class ReplaceFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast");
    folder = fs::temp_directory_path() /
             ("pellum-replace-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder / "a");
    fs::create_directories(folder / "b");
  }
  void TearDown() override {
    platform::InjectFileFaultForTesting(FileFault::None);
    fs::remove_all(folder);
  }

  static void Put(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
  static std::string Get(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Every name under the folder, temporary files included, as "a/out0.mid".
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Outputs in two folders: a/out0.mid, b/out1.mid, a/out2.mid, ...
  fs::path Output(int i) const {
    return folder / (i % 2 == 0 ? "a" : "b") / ("out" + std::to_string(i) + ".mid");
  }
  static std::string NewText(int i) { return "new " + std::to_string(i); }
  // Stages `count` outputs; gives the results of the staging.
  std::vector<platform::FileResult> Stage(std::vector<StagedReplacement>& staged, int count) {
    std::vector<platform::FileResult> results;
    staged.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const std::string text = NewText(i);
      const Bytes bytes(text.begin(), text.end());
      results.push_back(platform::StageReplacement(Output(i).string(), bytes, staged[i]));
    }
    return results;
  }

  // In the child of a death test: `count` outputs staged, then SIGTERM at its default action.
  [[noreturn]] void StageAndSignal(int count) {
    ::signal(SIGTERM, SIG_DFL);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    std::vector<StagedReplacement> staged;
    for (const auto& result : Stage(staged, count)) {
      if (!result.ok()) std::_Exit(2);
    }
    ::raise(SIGTERM);
    std::_Exit(3);
  }

  fs::path folder;
};

// More files than flush threads, old and new, one through a link: each in place with its own
// bytes, an old one with its permissions, the link a link, and nothing else in the folders.
TEST_F(ReplaceFilesTest, EveryFileOfABatchTakesItsPlace) {
  constexpr int kCount = 40;
  for (int i = 0; i < kCount; i += 3) Put(Output(i), "old");
  fs::permissions(Output(3), fs::perms(0604));
  fs::create_directories(folder / "real");
  fs::remove(Output(5));
  fs::create_symlink("../real/target.mid", Output(5));

  std::vector<StagedReplacement> staged;
  for (const auto& result : Stage(staged, kCount)) ASSERT_TRUE(result.ok()) << result.reason;
  EXPECT_EQ(Get(Output(3)), "old") << "nothing is in place before the commit";
  const std::vector<platform::FileResult> results = platform::CommitReplacements(staged);
  ASSERT_EQ(results.size(), static_cast<std::size_t>(kCount));
  for (int i = 0; i < kCount; ++i) {
    EXPECT_TRUE(results[i].ok()) << i << ": " << results[i].reason;
    EXPECT_EQ(results[i].path, Output(i).string());
    EXPECT_EQ(Get(Output(i)), NewText(i)) << i;
    EXPECT_FALSE(staged[i].Pending()) << i;
  }
  struct stat info {};
  ASSERT_EQ(::stat(Output(3).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  EXPECT_TRUE(fs::is_symlink(Output(5)));
  EXPECT_EQ(Get(folder / "real" / "target.mid"), NewText(5));
  const std::vector<std::string> names = Names();
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string& n) { return n.find(".pellum-") != n.npos; }),
            0);
}

// A failure at any step, for every file of the batch: the old files stay as they were and no
// temporary file is left; when only the folders cannot be flushed the files are in place.
TEST_F(ReplaceFilesTest, AFailureAtAnyStepLosesNothingAndLeavesNoTemporaryFile) {
  constexpr int kCount = 20;
  struct Case {
    FileFault fault;
    bool atStaging;  // the step is part of the staging (else of the commit)
    bool inPlace;    // the new files are in place all the same
  };
  for (const Case c :
       {Case{FileFault::Create, true, false}, Case{FileFault::Write, true, false},
        Case{FileFault::Sync, false, false}, Case{FileFault::Close, false, false},
        Case{FileFault::Rename, false, false}, Case{FileFault::FolderSync, false, true}}) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    for (int i = 0; i < kCount; ++i) Put(Output(i), "old");
    std::vector<StagedReplacement> staged;
    if (c.atStaging) platform::InjectFileFaultForTesting(c.fault);
    const std::vector<platform::FileResult> staging = Stage(staged, kCount);
    platform::InjectFileFaultForTesting(c.fault);
    const std::vector<platform::FileResult> results = platform::CommitReplacements(staged);
    platform::InjectFileFaultForTesting(FileFault::None);
    for (int i = 0; i < kCount; ++i) {
      const platform::FileResult& result = c.atStaging ? staging[i] : results[i];
      EXPECT_EQ(result.ok(), c.inPlace) << i;
      if (!c.inPlace) {
        EXPECT_EQ(result.status, FileStatus::CannotWrite) << i;
        EXPECT_EQ(result.path, Output(i).string());
        EXPECT_FALSE(result.reason.empty()) << i;
      }
      if (c.atStaging) {
        EXPECT_FALSE(results[i].ok()) << "nothing was staged to commit";
      }
      EXPECT_EQ(Get(Output(i)), c.inPlace ? NewText(i) : "old") << i;
    }
    std::vector<std::string> expected = {"a", "b"};
    for (int i = 0; i < kCount; ++i) expected.push_back(fs::relative(Output(i), folder).string());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
  }
}

// One file of a batch that cannot take its place (its target became a folder meanwhile) fails
// alone, with the system's reason; the others take theirs.
TEST_F(ReplaceFilesTest, AFileThatCannotTakeItsPlaceFailsAlone) {
  std::vector<StagedReplacement> staged;
  for (const auto& result : Stage(staged, 5)) ASSERT_TRUE(result.ok());
  fs::create_directories(Output(2) / "inside");
  const std::vector<platform::FileResult> results = platform::CommitReplacements(staged);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(results[i].ok(), i != 2) << i;
    if (i != 2) {
      EXPECT_EQ(Get(Output(i)), NewText(i));
    }
  }
  EXPECT_EQ(results[2].status, FileStatus::CannotWrite);
  EXPECT_FALSE(results[2].reason.empty());
  EXPECT_TRUE(fs::is_directory(Output(2) / "inside"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "a/out0.mid", "a/out2.mid", "a/out2.mid/inside",
                                               "a/out4.mid", "b", "b/out1.mid", "b/out3.mid"}));
}

// A replacement dropped or overwritten before its commit leaves its target alone and no
// temporary file; one moved is still pending in its new place.
TEST_F(ReplaceFilesTest, AnUncommittedReplacementIsAbandoned) {
  Put(Output(0), "old");
  {
    std::vector<StagedReplacement> staged;
    for (const auto& result : Stage(staged, 2)) ASSERT_TRUE(result.ok());
    StagedReplacement moved = std::move(staged[1]);
    EXPECT_FALSE(staged[1].Pending());
    EXPECT_TRUE(moved.Pending());
    EXPECT_EQ(moved.Path(), Output(1).string());
    staged[0] = std::move(moved);  // the first is abandoned here, the second is held
    EXPECT_EQ(Names().size(), 4u) << "the folders, the old file and one temporary file";
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "a/out0.mid", "b"}));
  EXPECT_EQ(Get(Output(0)), "old");
}

// A signal that ends the process between the staging and the commit removes every staged
// temporary file: what is not committed was never in place.
TEST_F(ReplaceFilesTest, ASignalBeforeTheCommitRemovesEveryStagedFile) {
  Put(Output(0), "old");
  EXPECT_EXIT(StageAndSignal(6), ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "a/out0.mid", "b"}));
  EXPECT_EQ(Get(Output(0)), "old");
}

}  // namespace
