// Replacing a file: what the replacement's permissions are, where a symbolic link leads, and
// that no temporary file is left behind by a failure (interruptions: interrupted_writes_test).
#include "platform/file.h"

#include <gtest/gtest.h>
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
using Bytes = std::vector<std::uint8_t>;

class ReplaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("pellum-file-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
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
  static mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  }
  // The names in the folder, temporary files included.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static platform::FileResult Replace(const fs::path& path, const std::string& text) {
    const Bytes bytes(text.begin(), text.end());
    return platform::ReplaceFile(path.string(), bytes);
  }

  fs::path folder;
};

// The umask of the process for the length of a scope.
class Umask {
 public:
  explicit Umask(mode_t mask) : before_(::umask(mask)) {}
  ~Umask() { ::umask(before_); }

 private:
  mode_t before_;
};

// One FileBytes read again and again (as a worker of a collection does): each read gives that
// file's bytes and size alone, in the memory it holds when that is large enough.
TEST_F(ReplaceFileTest, ReadingIntoTheSameBytesGivesEachFileWhole) {
  platform::FileBytes file;
  const std::string names[] = {"large", "small", "empty", "larger"};
  const std::string texts[] = {std::string(5000, 'a'), "bc", "", std::string(9000, 'd')};
  for (int i = 0; i < 4; ++i) Put(folder / names[i], texts[i]);

  ASSERT_TRUE(platform::ReadWholeFile((folder / "large").string(), file).ok());
  const std::uint8_t* memory = file.span().data();
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(platform::ReadWholeFile((folder / names[i]).string(), file).ok()) << names[i];
    EXPECT_EQ(std::string(file.span().begin(), file.span().end()), texts[i]) << names[i];
    EXPECT_GE(file.capacity, file.size);
    if (texts[i].size() <= 5000) {
      EXPECT_EQ(file.span().data(), memory) << names[i];
    }
  }

  // Memory reserved ahead is used as it is; a file that does not fit gets memory of its own.
  platform::FileBytes reserved;
  ASSERT_TRUE(platform::ReserveFileBytes(reserved, 6000));
  memory = reserved.span().data();
  ASSERT_TRUE(platform::ReadWholeFile((folder / "small").string(), reserved).ok());
  EXPECT_EQ(reserved.span().data(), memory);
  EXPECT_EQ(reserved.size, 2u);
  EXPECT_EQ(reserved.capacity, 6000u);
  EXPECT_FALSE(platform::ReadWholeFile((folder / "missing").string(), reserved).ok());
  ASSERT_TRUE(platform::ReadWholeFile((folder / "larger").string(), reserved).ok());
  EXPECT_EQ(reserved.size, 9000u);
  EXPECT_EQ(std::string(reserved.span().begin(), reserved.span().end()), texts[3]);
}

TEST_F(ReplaceFileTest, AnExistingFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
  const Umask mask(027);
  Put(folder / "old.mid", "old");
  fs::permissions(folder / "old.mid", fs::perms(0604));
  ASSERT_TRUE(Replace(folder / "old.mid", "new").ok());
  EXPECT_EQ(Get(folder / "old.mid"), "new");
  EXPECT_EQ(ModeOf(folder / "old.mid"), 0604u);

  ASSERT_TRUE(Replace(folder / "new.mid", "new").ok());
  EXPECT_EQ(ModeOf(folder / "new.mid"), 0640u) << "0666 less the umask 027";
  {
    const Umask open(0);
    ASSERT_TRUE(Replace(folder / "open.mid", "new").ok());
    EXPECT_EQ(ModeOf(folder / "open.mid"), 0666u);
  }
  EXPECT_EQ(::umask(027), 027u) << "the umask is left as it was";
}

// A failure at any step leaves the old file as it was and no temporary file.
TEST_F(ReplaceFileTest, AFailureAtAnyStepLeavesTheOldFileWholeAndNoTemporaryFile) {
  for (const FileFault fault : {FileFault::Create, FileFault::Write, FileFault::Sync,
                                FileFault::Close, FileFault::Rename}) {
    SCOPED_TRACE(static_cast<int>(fault));
    Put(folder / "out.mid", "old");
    platform::InjectFileFaultForTesting(fault);
    const platform::FileResult result = Replace(folder / "out.mid", "new");
    platform::InjectFileFaultForTesting(FileFault::None);
    EXPECT_EQ(result.status, FileStatus::CannotWrite);
    EXPECT_EQ(result.path, (folder / "out.mid").string());
    EXPECT_FALSE(result.reason.empty());
    EXPECT_EQ(Get(folder / "out.mid"), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"out.mid"});
  }
}

// A symbolic link is followed to the file it names, through further links and relative
// ones, also to a file that does not exist yet; the links stay links.
TEST_F(ReplaceFileTest, ALinkIsFollowedToTheFileItNames) {
  fs::create_directories(folder / "real");
  Put(folder / "real" / "target.mid", "old");
  fs::permissions(folder / "real" / "target.mid", fs::perms(0600));
  fs::create_symlink("real/target.mid", folder / "link.mid");
  fs::create_symlink(folder / "link.mid", folder / "link-to-link.mid");
  ASSERT_TRUE(Replace(folder / "link-to-link.mid", "new").ok());
  EXPECT_TRUE(fs::is_symlink(folder / "link.mid"));
  EXPECT_TRUE(fs::is_symlink(folder / "link-to-link.mid"));
  EXPECT_EQ(Get(folder / "real" / "target.mid"), "new");
  EXPECT_EQ(ModeOf(folder / "real" / "target.mid"), 0600u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"link-to-link.mid", "link.mid", "real"}));

  fs::create_symlink("real/later.mid", folder / "dangling.mid");
  ASSERT_TRUE(Replace(folder / "dangling.mid", "made").ok());
  EXPECT_TRUE(fs::is_symlink(folder / "dangling.mid"));
  EXPECT_EQ(Get(folder / "real" / "later.mid"), "made");

  fs::create_symlink("round-b.mid", folder / "round-a.mid");
  fs::create_symlink("round-a.mid", folder / "round-b.mid");
  const platform::FileResult round = Replace(folder / "round-a.mid", "x");
  EXPECT_EQ(round.status, FileStatus::CannotWrite);
  EXPECT_FALSE(round.reason.empty());
  fs::create_symlink("real", folder / "folder-link.mid");
  EXPECT_EQ(Replace(folder / "folder-link.mid", "x").status, FileStatus::NotRegularFile);
}

}  // namespace
