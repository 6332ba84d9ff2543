// Collections: which files a run takes and where their set-ups go, the runner that keeps the
// inputs' order, the report lines and the JSON document.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/collection_inputs.h"
#include "cli/collection_report.h"
#include "cli/convert_command.h"
#include "cli/exit_status.h"
#include "cli/output_batches.h"
#include "cli/parallel.h"
#include "platform/file.h"
#include "tests/support/hex.h"

namespace fs = std::filesystem;

namespace {

TEST(CollectedNames, AreMidiFilesButNotPellumsOutputs) {
  struct Case {
    const char* name;
    bool taken;
  };
  const Case cases[] = {
      {"song.mid", true},        {"SONG.MID", true},        {"song.Midi", true},
      {"song.smf", true},        {"karaoke.KAR", true},     {"song.mid.bak", false},
      {"song.txt", false},       {".mid", false},           {"mid", false},
      {"song-setup.mid", false}, {"SONG-SETUP.MID", false}, {"song-song.mid", false},
      {"song-Song.MID", false},  {"song-setup.midi", true}, {"setup.mid", true},
  };
  for (const Case& c : cases) EXPECT_EQ(cli::IsCollectedName(c.name), c.taken) << c.name;
}

// What a child process that gave up root for the user nobody returned, or why it could not.
struct Unprivileged {
  std::vector<std::string> lines;
  std::string error;
};

// Hands the tree under `top` to nobody, takes every permission off `locked`, and runs `work` in a
// child process as nobody (its groups dropped); its lines come back through a pipe.
Unprivileged AsNobody(const fs::path& top, const fs::path& locked,
                      const std::function<std::vector<std::string>()>& work) {
  const struct passwd* user = ::getpwnam("nobody");
  const uid_t uid = user != nullptr ? user->pw_uid : 65534;
  const gid_t gid = user != nullptr ? user->pw_gid : 65534;
  std::vector<fs::path> tree = {top};
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top)) {
    tree.push_back(entry.path());
  }
  for (const fs::path& path : tree) {
    if (::lchown(path.c_str(), uid, gid) != 0) {
      return {{}, "cannot hand " + path.string() + " to nobody: " + std::strerror(errno)};
    }
  }
  fs::permissions(locked, fs::perms::none);
  int pipe[2];
  if (::pipe(pipe) != 0) return {{}, std::string("pipe: ") + std::strerror(errno)};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    std::string text;
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
      text = std::string("!cannot become nobody: ") + std::strerror(errno);
    } else {
      for (const std::string& line : work()) text += line + "\n";
    }
    const bool written =
        ::write(pipe[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(pipe[1]);
  Unprivileged result;
  if (child < 0) {
    ::close(pipe[0]);
    result.error = std::string("fork: ") + std::strerror(errno);
    return result;
  }
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  fs::permissions(locked, fs::perms::owner_all);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    result.error = "the child process as nobody did not end well";
  } else if (text.starts_with("!")) {
    result.error = text.substr(1);
  } else {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.lines.push_back(line);
  }
  return result;
}

class GatherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pellum-gather-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    top_ = pattern;
  }
  void TearDown() override { fs::remove_all(top_); }

  void Touch(const std::string& relative) {
    fs::create_directories((top_ / relative).parent_path());
    std::ofstream(top_ / relative) << "x";
  }
  std::string At(const std::string& relative) const { return (top_ / relative).string(); }

  // Each item as "input -> output" with the top folder left out, or "input: refusal".
  std::vector<std::string> Lines(const cli::Collection& collection) const {
    std::vector<std::string> lines;
    const std::string prefix = top_.string() + "/";
    auto strip = [&](std::string text) {
      for (std::size_t at; (at = text.find(prefix)) != std::string::npos;) {
        text.erase(at, prefix.size());
      }
      return text;
    };
    for (const cli::CollectionItem& item : collection.items) {
      lines.push_back(item.refusal.empty() ? strip(item.input) + " -> " + strip(item.output)
                                           : strip(item.input) + ": " + strip(item.refusal));
    }
    return lines;
  }

  fs::path top_;
};

TEST_F(GatherTest, FoldersAreSearchedInNameOrderAndMirroredUnderTheOutputFolder) {
  Touch("disks/b/song.mid");
  Touch("disks/a/deep/z.KAR");
  Touch("disks/a/one.mid");
  Touch("disks/a/one-setup.mid");
  Touch("disks/x.mid/inner.smf");
  Touch("disks/notes.txt");
  fs::create_symlink(At("disks/a"), At("disks/link-to-a"));
  Touch("loose.midi");

  EXPECT_EQ(Lines(cli::GatherInputs({At("disks"), At("loose.midi")}, At("out"))),
            (std::vector<std::string>{
                "disks/a/deep/z.KAR -> out/a/deep/z-setup.mid",
                "disks/a/one.mid -> out/a/one-setup.mid",
                "disks/b/song.mid -> out/b/song-setup.mid",
                "disks/x.mid/inner.smf -> out/x.mid/inner-setup.mid",
                "loose.midi -> out/loose-setup.mid",
            }));
  EXPECT_EQ(Lines(cli::GatherInputs({At("disks/b"), At("disks/a/one-setup.mid")}, "")),
            (std::vector<std::string>{
                "disks/b/song.mid -> disks/b/song-setup.mid",
                "disks/a/one-setup.mid -> disks/a/one-setup-setup.mid",
            }));
}

// A folder's entries are told apart by the types and inode numbers the folder gives, and by a
// stat of each entry where it gives none: both take the same files (a link to a file is taken,
// a link to a folder is not followed) and know each input, through a link or a hard link, as
// its stat does, so that no output replaces one.
TEST_F(GatherTest, EntriesAreToldApartAsTheirStatTellsThemWhateverTheFolderGives) {
  Touch("songs/a/one.mid");
  Touch("songs/a/notes.txt");
  Touch("songs/b/two.MID");
  Touch("elsewhere/far.mid");
  Touch("elsewhere/deep/hidden.mid");
  fs::create_hard_link(At("songs/a/one.mid"), At("songs/b/one-again.kar"));
  fs::create_symlink(At("elsewhere/far.mid"), At("songs/b/link-to-far.mid"));
  fs::create_symlink(At("elsewhere/deep"), At("songs/link-to-deep.mid"));
  fs::create_symlink(At("nowhere.mid"), At("songs/gone.mid"));
  ASSERT_EQ(::mkfifo(At("songs/pipe.mid").c_str(), 0600), 0);
  const std::vector<std::string> expected = {
      "songs/a/one.mid -> out/a/one-setup.mid",
      "songs/b/link-to-far.mid -> out/b/link-to-far-setup.mid",
      "songs/b/one-again.kar -> out/b/one-again-setup.mid",
      "songs/b/two.MID -> out/b/two-setup.mid",
      "songs/gone.mid -> out/gone-setup.mid",
      "songs/pipe.mid -> out/pipe-setup.mid",
  };
  cli::FileIds stated;  // what a stat of each input gives
  for (const char* input : {"songs/a/one.mid", "songs/b/link-to-far.mid", "songs/b/one-again.kar",
                            "songs/b/two.MID", "songs/pipe.mid"}) {
    struct stat info {};
    ASSERT_EQ(::stat(At(input).c_str(), &info), 0) << input;
    stated.push_back({info.st_dev, info.st_ino});
  }
  std::sort(stated.begin(), stated.end());
  for (const cli::EntryTypes types : {cli::EntryTypes::FromFolder, cli::EntryTypes::ByStat}) {
    SCOPED_TRACE(types == cli::EntryTypes::FromFolder ? "from the folder" : "by stat");
    const cli::Collection collection =
        cli::GatherInputs({At("songs")}, At("out"), cli::kSetUpSuffix, types);
    EXPECT_EQ(Lines(collection), expected);
    EXPECT_EQ(collection.inputFiles, stated);
  }
}

// The names of what a folder holds are put together as std::filesystem puts paths together: in
// the order of their names, the stem before the last dot, a folder given with a slash at its
// end or as "." alike.
TEST_F(GatherTest, FoundNamesGiveTheOutputsThatTheirPathsGive) {
  for (const char* name : {".hidden.mid", "a.b.mid", "..mid", "B.mid", "a b.mid", "a.mid"}) {
    Touch(std::string("songs/") + name);
  }
  const std::vector<std::string> expected = {
      "songs/..mid -> out/.-setup.mid",     "songs/.hidden.mid -> out/.hidden-setup.mid",
      "songs/B.mid -> out/B-setup.mid",     "songs/a b.mid -> out/a b-setup.mid",
      "songs/a.b.mid -> out/a.b-setup.mid", "songs/a.mid -> out/a-setup.mid",
  };
  EXPECT_EQ(Lines(cli::GatherInputs({At("songs")}, At("out"))), expected);
  EXPECT_EQ(Lines(cli::GatherInputs({At("songs")}, At("out") + "/")), expected);
  std::vector<std::string> found;
  for (const cli::CollectionItem& item : cli::GatherInputs({At("songs") + "/"}, "").items) {
    found.push_back(item.input + " -> " + item.output);
  }
  ASSERT_EQ(found.size(), 6u);
  EXPECT_EQ(found[0], At("songs/..mid") + " -> " + At("songs/.-setup.mid"));
  EXPECT_EQ(found[5], At("songs/a.mid") + " -> " + At("songs/a-setup.mid"));
}

TEST_F(GatherTest, InputsThatWouldWriteTheSameOutputAreAllRefused) {
  Touch("songs/a.mid");
  Touch("songs/a.MID");
  Touch("songs/b.mid");
  Touch("other/b.mid");
  EXPECT_EQ(Lines(cli::GatherInputs({At("songs")}, "")),
            (std::vector<std::string>{
                "songs/a.MID: pellum: songs/a.MID and songs/a.mid would both write "
                "songs/a-setup.mid; neither is converted (rename one of them)",
                "songs/a.mid: pellum: songs/a.mid and songs/a.MID would both write "
                "songs/a-setup.mid; neither is converted (rename one of them)",
                "songs/b.mid -> songs/b-setup.mid",
            }));
  const auto lines = Lines(cli::GatherInputs({At("songs/b.mid"), At("other/b.mid")}, At("out")));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1],
            "other/b.mid: pellum: other/b.mid and songs/b.mid would both write out/b-setup.mid; "
            "neither is converted (rename one of them)");
}

// Root reads every folder, so as root the folder is gathered by a child process that has become
// the unprivileged user nobody, on a tree handed to nobody: the same check in CI as on a desk.
TEST_F(GatherTest, AFolderThatCannotBeReadIsAFailedItem) {
  Touch("locked/a.mid");
  const auto gather = [&] { return Lines(cli::GatherInputs({At("locked")}, "")); };
  std::vector<std::string> lines;
  if (::geteuid() != 0) {
    fs::permissions(At("locked"), fs::perms::none);
    lines = gather();
    fs::permissions(At("locked"), fs::perms::owner_all);
  } else {
    const Unprivileged nobody = AsNobody(top_, At("locked"), gather);
    ASSERT_TRUE(nobody.error.empty()) << nobody.error;
    lines = nobody.lines;
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "locked: pellum: cannot read the folder locked: Permission denied"}));
}

TEST(Parallel, ReportsInTheOrderOfTheItemsAndStopsWhenAsked) {
  for (unsigned threads : {1u, 3u, 8u}) {
    std::vector<std::size_t> reported;
    std::atomic<int> worked{0};
    cli::ParallelWork work;
    work.count = 200;
    work.threads = threads;
    work.work = [&](std::size_t index, unsigned worker) {
      EXPECT_LT(worker, threads);
      // Later items finish first now and then.
      if (index % 7 == 0) ::usleep(200);
      ++worked;
    };
    work.done = [&](std::size_t index, std::exception_ptr failure) {
      EXPECT_FALSE(failure);
      reported.push_back(index);
    };
    work.tickMilliseconds = 1;
    EXPECT_EQ(cli::RunParallel(work), 200u);
    std::vector<std::size_t> expected(200);
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = i;
    EXPECT_EQ(reported, expected) << threads << " threads";

    // Stopped at once: what was started is finished and reported, nothing after it.
    reported.clear();
    worked = 0;
    work.work = [&](std::size_t, unsigned) {
      ::usleep(2000);
      ++worked;
    };
    work.tick = [] { return true; };
    const std::size_t done = cli::RunParallel(work);
    EXPECT_LT(done, 200u);
    EXPECT_EQ(static_cast<std::size_t>(worked.load()), done);
    EXPECT_EQ(reported.size(), done);
  }
}

// What an item's work throws is that item's failure, handed to the reporting thread; the
// others are done as ever. A bad_alloc is kept without asking for memory.
TEST(Parallel, WhatAnItemsWorkThrowsIsThatItemsFailure) {
  enum class Thrown { kNone, kRuntimeError, kNotStd, kBadAlloc };
  auto thrownBy = [](std::size_t index) {
    switch (index % 10) {
      case 3:
        return Thrown::kRuntimeError;
      case 5:
        return Thrown::kNotStd;
      case 8:
        return Thrown::kBadAlloc;
      default:
        return Thrown::kNone;
    }
  };
  for (unsigned threads : {1u, 4u}) {
    std::vector<std::size_t> reported;
    std::vector<Thrown> seen;
    cli::ParallelWork work;
    work.count = 40;
    work.threads = threads;
    work.work = [&](std::size_t index, unsigned) {
      switch (thrownBy(index)) {
        case Thrown::kRuntimeError:
          throw std::runtime_error("item " + std::to_string(index));
        case Thrown::kNotStd:
          throw 42;
        case Thrown::kBadAlloc:
          throw std::bad_alloc();
        case Thrown::kNone:
          break;
      }
    };
    work.done = [&](std::size_t index, std::exception_ptr failure) {
      reported.push_back(index);
      if (!failure) {
        seen.push_back(Thrown::kNone);
        return;
      }
      try {
        std::rethrow_exception(failure);
      } catch (const std::bad_alloc&) {
        seen.push_back(Thrown::kBadAlloc);
      } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), "item " + std::to_string(index));
        seen.push_back(Thrown::kRuntimeError);
      } catch (int) {
        seen.push_back(Thrown::kNotStd);
      }
    };
    work.tickMilliseconds = 1;
    EXPECT_EQ(cli::RunParallel(work), 40u) << threads << " threads";
    ASSERT_EQ(reported.size(), 40u);
    for (std::size_t i = 0; i < reported.size(); ++i) {
      EXPECT_EQ(reported[i], i);
      EXPECT_EQ(seen[i], thrownBy(i)) << "item " << i << ", " << threads << " threads";
    }
  }
}

// A thread that cannot start is an error of the run, before any item: the threads started are
// ended (not left joinable, which would end the program), and the system's error comes out.
TEST(Parallel, AThreadThatCannotStartIsAnError) {
  for (int startable : {0, 2}) {
    std::atomic<int> worked{0};
    int reported = 0;
    int started = 0;
    cli::ParallelWork work;
    work.count = 50;
    work.threads = 4;
    work.work = [&](std::size_t, unsigned) { ++worked; };
    work.done = [&](std::size_t, std::exception_ptr) { ++reported; };
    work.startThread = [&](std::function<void()> run) {
      if (started == startable) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      }
      ++started;
      return std::thread(std::move(run));
    };
    EXPECT_THROW(cli::RunParallel(work), std::system_error) << startable << " started";
    EXPECT_EQ(worked.load(), 0);
    EXPECT_EQ(reported, 0);
  }
}

// What the reporting throws ends the run on the calling thread once the work under way is over.
TEST(Parallel, WhatTheReportThrowsEndsTheRun) {
  cli::ParallelWork work;
  work.count = 100;
  work.threads = 3;
  work.work = [](std::size_t, unsigned) { ::usleep(100); };
  work.done = [](std::size_t index, std::exception_ptr) {
    if (index == 5) throw std::runtime_error("cannot report");
  };
  EXPECT_THROW(cli::RunParallel(work), std::runtime_error);
}

TEST(Report, SummaryAndProgressLines) {
  cli::Totals totals;
  totals.files = 1204;
  totals.written = 118;
  totals.noBulkDump = 1079;
  totals.skipped = 5;
  totals.failed = 2;
  EXPECT_EQ(cli::SummaryLine(totals, 3.14, false),
            "1,204 files: 118 written, 1,079 without a bulk dump, 5 skipped, 2 failed (3.1 s)");
  totals.notConverted = 1000000;
  EXPECT_EQ(cli::SummaryLine(totals, 0.04, true),
            "1,204 files: 118 written, 1,079 without a bulk dump, 5 skipped, 2 failed, "
            "1,000,000 not converted (interrupted after 0.0 s)");
  cli::Totals one;
  one.files = 1;
  one.written = 1;
  EXPECT_EQ(cli::SummaryLine(one, 0.25, false),
            "1 file: 1 written, 0 without a bulk dump, 0 skipped, 0 failed (0.2 s)");

  cli::Totals done;
  done.files = 300;
  done.written = 30;
  done.failed = 1;
  EXPECT_EQ(cli::ProgressLine(done, 1200, 10.0, 79),
            "[#######.....................] 300/1,200 files, 30 written, 1 failed, 0:30 left");
  EXPECT_LE(cli::ProgressLine(done, 1200, 10.0, 40).size(), 40u);
  EXPECT_EQ(cli::ProgressLine({}, 0, 0, 79).find("0/0 files"), 33u);
}

// The whole command over a small collection, its JSON document read back.
TEST_F(GatherTest, TheJsonDocumentListsEveryInputInOrderWithTheTotals) {
  const auto dump = testing_support::Hex(R"(
    4D 54 68 64 00 00 00 06 00 00 00 01 01 E0  4D 54 72 6B 00 00 00 12
    00 F0 0B 43 00 4C 00 01 08 00 0B 50 1C F7  00 FF 2F 00)");
  auto write = [&](const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories((top_ / relative).parent_path());
    std::ofstream(top_ / relative, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  };
  write("songs/a.mid", dump);
  write("songs/b.mid", {});
  write("songs/c.mid", dump);
  write("songs/c-setup.mid", {'o', 'l', 'd'});

  cli::ConvertOptions options;
  options.inputs = {At("songs"), At("missing.mid")};
  options.profile = At("none.ini");
  options.json = true;
  options.jobs = 2;
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(cli::RunConvert(options, out, errors), cli::kExitFileError);

  const nlohmann::json report = nlohmann::json::parse(out.str());
  const auto& files = report.at("files");
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].at("input"), At("songs/a.mid"));
  EXPECT_EQ(files[0].at("output"), At("songs/a-setup.mid"));
  EXPECT_EQ(files[0].at("outcome"), "written");
  EXPECT_GT(files[0].at("setupEvents").get<int>(), 0);
  EXPECT_EQ(files[1].at("outcome"), "noBulkDump");
  EXPECT_EQ(files[1].at("midiFile"), false);
  EXPECT_EQ(files[2].at("outcome"), "failed");
  EXPECT_EQ(files[2].at("error"),
            At("songs/c-setup.mid") + " exists; use --force or --skip-existing");
  EXPECT_EQ(files[3].at("input"), At("missing.mid"));
  EXPECT_EQ(files[3].at("error"),
            "cannot open " + At("missing.mid") + ": No such file or directory");
  const auto& totals = report.at("totals");
  EXPECT_EQ(totals.at("files"), 4);
  EXPECT_EQ(totals.at("written"), 1);
  EXPECT_EQ(totals.at("noBulkDump"), 1);
  EXPECT_EQ(totals.at("skipped"), 0);
  EXPECT_EQ(totals.at("failed"), 2);
  EXPECT_EQ(totals.at("notConverted"), 0);
  EXPECT_EQ(totals.at("interrupted"), false);
  // Standard error holds the failures and the summary, nothing of the document.
  EXPECT_NE(errors.str().find("4 files: 1 written, 1 without a bulk dump, 0 skipped, 2 failed"),
            std::string::npos)
      << errors.str();
}

// A worker reads one file after another into the same memory: a file larger than the memory it
// keeps, and smaller files after larger ones, each give the bytes their own conversion gives.
TEST_F(GatherTest, EachFileOfARunConvertsAsItDoesAlone) {
  const auto header = testing_support::Hex("4D 54 68 64 00 00 00 06 00 01 00 02 01 E0");
  const auto dumpTrack = testing_support::Hex(R"(
    4D 54 72 6B 00 00 00 12
    00 F0 0B 43 00 4C 00 01 08 00 0B 50 1C F7  00 FF 2F 00)");
  // A second track of notes: `count` times "00 90 40 40", then the end of the track.
  auto file = [&](std::size_t count) {
    std::vector<std::uint8_t> bytes = header;
    bytes.insert(bytes.end(), dumpTrack.begin(), dumpTrack.end());
    const std::uint32_t length = static_cast<std::uint32_t>(count * 4 + 4);
    for (std::uint8_t b : {0x4D, 0x54, 0x72, 0x6B}) bytes.push_back(b);
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back((length >> shift) & 0xFF);
    for (std::size_t i = 0; i < count; ++i) {
      for (std::uint8_t b : {0x00, 0x90, 0x40, 0x40}) bytes.push_back(b);
    }
    for (std::uint8_t b : {0x00, 0xFF, 0x2F, 0x00}) bytes.push_back(b);
    return bytes;
  };
  auto write = [&](const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories((top_ / relative).parent_path());
    std::ofstream(top_ / relative, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  };
  auto read = [&](const std::string& relative) {
    std::ifstream in(top_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // In name order: larger than the memory a worker keeps (1 MB), small, larger, smaller.
  const std::size_t counts[] = {400000, 10, 60000, 1};
  for (std::size_t i = 0; i < std::size(counts); ++i) {
    write("songs/" + std::to_string(i) + ".mid", file(counts[i]));
  }

  cli::ConvertOptions options;
  options.inputs = {At("songs")};
  options.outputDir = At("out");
  options.profile = At("none.ini");
  options.jobs = 1;
  std::ostringstream out;
  std::ostringstream errors;
  ASSERT_EQ(cli::RunConvert(options, out, errors), cli::kExitOk) << errors.str();
  for (std::size_t i = 0; i < std::size(counts); ++i) {
    const std::string name = std::to_string(i);
    cli::ConvertOptions alone;
    alone.inputs = {At("songs/" + name + ".mid")};
    alone.output = At("alone/" + name + ".mid");
    alone.profile = At("none.ini");
    fs::create_directories(top_ / "alone");
    ASSERT_EQ(cli::RunConvert(alone, out, errors), cli::kExitOk) << errors.str();
    const std::string converted = read("out/" + name + "-setup.mid");
    EXPECT_FALSE(converted.empty()) << name;
    EXPECT_EQ(converted, read("alone/" + name + ".mid")) << name;
  }
}

// Outputs staged on many threads at once, more than a batch and than the temporary files
// allowed at once: every one is put in place, its result given once, and nothing else is left.
TEST_F(GatherTest, BatchesPutEveryStagedOutputInPlace) {
  constexpr std::size_t kItems = 100;
  fs::create_directories(top_ / "a");
  fs::create_directories(top_ / "b");
  auto output = [&](std::size_t i) {
    return At((i % 2 == 0 ? "a/" : "b/") + std::to_string(i) + ".mid");
  };
  cli::OutputBatches batches(2, 3);
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (std::size_t i; (i = next.fetch_add(1)) < kItems;) {
        const std::string text = "output " + std::to_string(i);
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        EXPECT_TRUE(batches.Stage(i, output(i), bytes).ok()) << i;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  batches.CommitAll();
  for (std::size_t i = 0; i < kItems; ++i) {
    const std::optional<platform::FileResult> result = batches.Take(i);
    ASSERT_TRUE(result.has_value()) << i;
    EXPECT_TRUE(result->ok()) << i << ": " << result->reason;
    EXPECT_FALSE(batches.Take(i).has_value()) << "given once";
    std::ifstream in(output(i));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "output " + std::to_string(i));
  }
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(top_)) files += entry.is_regular_file();
  EXPECT_EQ(files, kItems) << "no temporary file";
}

// A collection whose outputs cannot be put in place, at any step of the batched write: every
// file fails with its message, in order, the outputs there before stay whole and no temporary
// file is left.
TEST_F(GatherTest, AWriteFaultFailsEveryOutputOfACollectionAndLosesNothing) {
  const auto dump = testing_support::Hex(R"(
    4D 54 68 64 00 00 00 06 00 00 00 01 01 E0
    4D 54 72 6B 00 00 00 12
    00 F0 0B 43 00 4C 00 01 08 00 0B 50 1C F7  00 FF 2F 00)");
  constexpr int kFiles = 70;  // more than a batch
  for (int i = 0; i < kFiles; ++i) {
    const fs::path path = top_ / "songs" / ("disk" + std::to_string(i % 3)) /
                          ("song" + std::to_string(100 + i) + ".mid");
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(dump.data()),
               static_cast<std::streamsize>(dump.size()));
    if (i % 2 == 0) {
      fs::create_directories(top_ / "out" / path.parent_path().filename());
      std::ofstream(top_ / "out" / path.parent_path().filename() /
                    ("song" + std::to_string(100 + i) + "-setup.mid"))
          << "old";
    }
  }
  auto outputs = [&] {
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(top_ / "out")) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path());
      lines.push_back(fs::relative(entry.path(), top_ / "out").string() + ": " +
                      std::string(std::istreambuf_iterator<char>(in), {}));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  };
  const std::vector<std::string> before = outputs();
  ASSERT_EQ(before.size(), static_cast<std::size_t>(kFiles / 2));

  for (const platform::FileFault fault :
       {platform::FileFault::Create, platform::FileFault::Write, platform::FileFault::Sync,
        platform::FileFault::Close, platform::FileFault::Rename}) {
    SCOPED_TRACE(static_cast<int>(fault));
    cli::ConvertOptions options;
    options.inputs = {At("songs")};
    options.outputDir = At("out");
    options.profile = At("none.ini");
    options.force = true;
    options.jobs = 4;
    std::ostringstream out;
    std::ostringstream errors;
    platform::InjectFileFaultForTesting(fault);
    const int status = cli::RunConvert(options, out, errors);
    platform::InjectFileFaultForTesting(platform::FileFault::None);
    EXPECT_EQ(status, cli::kExitFileError);
    std::istringstream lines(errors.str());
    std::vector<std::string> failed;
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("pellum: cannot write ")) failed.push_back(line);
    }
    ASSERT_EQ(failed.size(), static_cast<std::size_t>(kFiles)) << errors.str();
    EXPECT_TRUE(std::is_sorted(failed.begin(), failed.end())) << "in the inputs' order";
    EXPECT_NE(errors.str().find("70 files: 0 written, 0 without a bulk dump, 0 skipped, 70 failed"),
              std::string::npos)
        << errors.str();
    EXPECT_EQ(outputs(), before);
  }
}

}  // namespace
