// A signal that ends the process while files are written leaves none of their temporary files:
// for every ending signal, on whichever thread it lands, with writes under way on several.
#include "platform/interrupted_writes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/file.h"

namespace {

namespace fs = std::filesystem;
using platform::FileFault;
using Bytes = std::vector<std::uint8_t>;

class InterruptedWritesTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // The child is a fork of this process, made before any thread of the test: it works in
    // the folder made here, which the parent then looks at.
    GTEST_FLAG_SET(death_test_style, "fast");
    folder = fs::temp_directory_path() / ("pellum-interrupted-" + std::to_string(::getpid()) + "-" +
                                          std::to_string(GetParam()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "out0.mid") << "old";
  }
  void TearDown() override {
    platform::InjectFileFaultForTesting(FileFault::None);
    fs::remove_all(folder);
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  int TemporaryFiles() const {
    const std::vector<std::string> names = Names();
    return static_cast<int>(std::count_if(names.begin(), names.end(), [](const std::string& n) {
      return n.rfind(".pellum-", 0) == 0;
    }));
  }

  // In the child of a death test: the signal at its default action (whatever the test runner
  // was started with), no core file, `writers` files being written on threads of their own and
  // stalled there, then the signal sent to the process, which any thread may take.
  [[noreturn]] void WriteAndSignal(int signal, int writers) {
    ::signal(signal, SIG_DFL);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    platform::InjectFileFaultForTesting(FileFault::Stall);
    const Bytes bytes(100000, 0x41);
    for (int i = 0; i < writers; ++i) {
      const std::string path = (folder / ("out" + std::to_string(i) + ".mid")).string();
      std::thread([path, &bytes] { platform::ReplaceFile(path, bytes); }).detach();
    }
    while (TemporaryFiles() < writers) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(::getpid(), signal);
    for (;;) ::pause();
  }

  fs::path folder;
};

TEST_P(InterruptedWritesTest, TheSignalEndsTheProcessAndRemovesEveryTemporaryFile) {
  const int signal = GetParam();
  EXPECT_EXIT(WriteAndSignal(signal, 3), ::testing::KilledBySignal(signal), "");
  EXPECT_EQ(Names(), std::vector<std::string>{"out0.mid"}) << "no temporary file, no new file";
  std::ifstream in(folder / "out0.mid");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

INSTANTIATE_TEST_SUITE_P(EveryEndingSignal, InterruptedWritesTest,
                         ::testing::ValuesIn(platform::EndingSignals().begin(),
                                             platform::EndingSignals().end()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

class TemporaryFileRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    // The child is a fork of this process, made before any thread of the test: it works in
    // the folder made here, which the parent then looks at.
    GTEST_FLAG_SET(death_test_style, "fast");
    folder = fs::temp_directory_path() /
             ("pellum-registry-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    platform::InjectFileFaultForTesting(FileFault::None);
    fs::remove_all(folder);
  }
  fs::path folder;
};

// The handler removes the path it was given, not what the caller's storage holds later.
TEST_F(TemporaryFileRegistry, KeepsACopyOfEachPath) {
  const std::string kept = (folder / "kept.mid").string();
  std::ofstream(kept) << "kept";
  const std::string temporary = (folder / ".pellum-copy").string();
  EXPECT_EXIT(
      {
        ::signal(SIGTERM, SIG_DFL);
        std::string path = temporary;
        int ticket = -1;
        if (platform::CreateTemporaryFile(path.c_str(), 0600, ticket) < 0) std::_Exit(2);
        path.assign(kept);  // shorter: the same storage now names another file
        ::raise(SIGTERM);
        std::_Exit(3);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_TRUE(fs::exists(kept));
}

// Short and long paths are kept alike, and a place taken again keeps the path it holds now: the
// long path it held before (a file already put in place) is not removed.
TEST_F(TemporaryFileRegistry, KeepsShortAndLongPathsInAPlaceTakenAgain) {
  const fs::path deep = folder / std::string(200, 'a') / std::string(200, 'b');
  fs::create_directories(deep);
  const std::string placed = (deep / ".pellum-placed").string();
  const std::string shortPath = (folder / ".pellum-short").string();
  const std::string longPath = (deep / ".pellum-long").string();
  ASSERT_GT(placed.size(), 400u);
  EXPECT_EXIT(
      {
        ::signal(SIGTERM, SIG_DFL);
        int ticket = -1;
        const int fd = platform::CreateTemporaryFile(placed.c_str(), 0600, ticket);
        if (fd < 0) std::_Exit(2);
        ::close(fd);
        platform::ForgetTemporaryFile(ticket);  // as once it is renamed into place
        for (const std::string& path : {shortPath, longPath}) {
          if (platform::CreateTemporaryFile(path.c_str(), 0600, ticket) < 0) std::_Exit(3);
        }
        ::raise(SIGTERM);
        std::_Exit(4);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_TRUE(fs::exists(placed));
  EXPECT_FALSE(fs::exists(shortPath));
  EXPECT_FALSE(fs::exists(longPath));
}

// A signal the program was started ignoring (nohup) stays ignored: the write goes on and ends.
TEST_F(TemporaryFileRegistry, AnIgnoredSignalStaysIgnored) {
  const std::string path = (folder / "out.mid").string();
  EXPECT_EXIT(
      {
        ::signal(SIGHUP, SIG_IGN);
        platform::InjectFileFaultForTesting(FileFault::Stall);
        std::thread writer([&] {
          std::_Exit(platform::ReplaceFile(path, Bytes{1, 2}).ok() ? 0 : 1);
        });
        while (fs::is_empty(folder)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::kill(::getpid(), SIGHUP);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        platform::InjectFileFaultForTesting(FileFault::None);
        writer.join();
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(fs::file_size(path), 2u);
}

// With every place taken, a write is refused rather than made without its removal.
TEST_F(TemporaryFileRegistry, AFullRegistryRefusesTheWrite) {
  std::vector<int> tickets;
  for (int i = 0; i < platform::kMaxWritesAtOnce; ++i) {
    int ticket = -1;
    const std::string path = (folder / (".pellum-held" + std::to_string(i))).string();
    const int fd = platform::CreateTemporaryFile(path.c_str(), 0600, ticket);
    ASSERT_GE(fd, 0) << i;
    ::close(fd);
    tickets.push_back(ticket);
  }
  int ticket = -1;
  EXPECT_EQ(platform::CreateTemporaryFile((folder / ".pellum-more").c_str(), 0600, ticket), -1);
  EXPECT_EQ(errno, EAGAIN);
  EXPECT_EQ(ticket, -1);

  const Bytes bytes{1, 2, 3};
  const platform::FileResult refused = platform::ReplaceFile((folder / "out.mid").string(), bytes);
  EXPECT_EQ(refused.status, platform::FileStatus::CannotWrite);
  EXPECT_EQ(refused.reason, "too many files are being written at once");
  EXPECT_FALSE(fs::exists(folder / "out.mid"));
  EXPECT_FALSE(fs::exists(folder / ".pellum-more"));

  platform::ForgetTemporaryFile(tickets.back());
  EXPECT_TRUE(platform::ReplaceFile((folder / "out.mid").string(), bytes).ok())
      << "a place given back is taken again";
  for (const int held : tickets) platform::ForgetTemporaryFile(held);
}

TEST_F(TemporaryFileRegistry, APathTheSystemCannotTakeIsRefused) {
  int ticket = -1;
  const std::string tooLong = (folder / std::string(PATH_MAX, 'x')).string();
  EXPECT_EQ(platform::CreateTemporaryFile(tooLong.c_str(), 0600, ticket), -1);
  EXPECT_EQ(errno, ENAMETOOLONG);
  const std::string missing = (folder / "no-such-folder" / ".pellum-x").string();
  EXPECT_EQ(platform::CreateTemporaryFile(missing.c_str(), 0600, ticket), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(ticket, -1);
}

}  // namespace
