// Collections: which files a run takes and where their set-ups go, the runner that keeps the
// inputs' order, the report lines and the JSON document.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/collection_inputs.h"
#include "cli/collection_report.h"
#include "cli/convert_command.h"
#include "cli/exit_status.h"
#include "cli/parallel.h"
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

TEST_F(GatherTest, AFolderThatCannotBeReadIsAFailedItem) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  Touch("locked/a.mid");
  fs::permissions(At("locked"), fs::perms::none);
  const auto lines = Lines(cli::GatherInputs({At("locked")}, ""));
  fs::permissions(At("locked"), fs::perms::owner_all);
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
    work.done = [&](std::size_t index) { reported.push_back(index); };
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

}  // namespace
