// The song with its set-up when memory runs out while it is made: that file fails with "out of
// memory" and nothing is written for it; a collection goes on with the next file. The memory
// seam of the conversion's pool refuses what the song asks for its output.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "cli/collection_run.h"
#include "cli/convert_file.h"
#include "cli/exit_status.h"
#include "convert/conversion_context.h"
#include "tools/dumpgen/generated_files.h"

namespace fs = std::filesystem;

namespace {

// Above what the conversion of either song asks at once, below the larger song's image.
constexpr std::uint32_t kLimit = 100000;

class SongMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pellum-song-memory-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    large_ = Write("large.mid", dumpgen::SongFile());  // about 200 KB
    small_ = Write("small.mid", dumpgen::ExampleFile());
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  static std::string SongOf(const std::string& input) {
    return input.substr(0, input.size() - 4) + "-song.mid";
  }
  static cli::CollectionItem Item(const std::string& input) {
    cli::CollectionItem item;
    item.input = input;
    item.output = SongOf(input);
    return item;
  }
  static cli::FileRules SongRules() {
    cli::FileRules rules;
    rules.song = true;
    rules.songAsked = true;
    return rules;
  }
  static std::string Refusal(const std::string& input) {
    return "pellum: cannot write " + input +
           " as a song with its set-up: out of memory; nothing was written. The set-up file "
           "still works: run without --song";
  }

  fs::path folder_;
  std::string large_;
  std::string small_;
};

TEST_F(SongMemoryTest, OneFileFailsWithOutOfMemoryAndNothingIsWritten) {
  ConversionContext context;
  context.blocks.pool.RefuseAbove(kLimit);
  const cli::FileOutcome outcome = cli::ConvertFile(Item(large_), SongRules(), context);
  EXPECT_EQ(outcome.kind, cli::FileOutcome::Kind::Failed);
  EXPECT_EQ(outcome.message, Refusal(large_));
  EXPECT_FALSE(fs::exists(SongOf(large_)));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);

  // The same context makes the song once memory is there again.
  context.blocks.pool.RefuseAbove(0);
  EXPECT_EQ(cli::ConvertFile(Item(large_), SongRules(), context).kind,
            cli::FileOutcome::Kind::Written);
}

TEST_F(SongMemoryTest, ACollectionGoesOnWithTheNextFileAndReportsTheOne) {
  cli::Collection collection;
  collection.items = {Item(large_), Item(small_)};
  cli::CollectionSettings settings;
  settings.rules = SongRules();
  settings.rules.collection = true;
  settings.jobs = 1;
  settings.json = true;
  settings.prepareContext = [](ConversionContext& context) {
    context.blocks.pool.RefuseAbove(kLimit);
  };
  std::ostringstream out;
  std::ostringstream errors;
  EXPECT_EQ(cli::RunCollection(collection, settings, out, errors), cli::kExitFileError);

  EXPECT_NE(errors.str().find(Refusal(large_) + "\n"), std::string::npos) << errors.str();
  EXPECT_FALSE(fs::exists(SongOf(large_)));
  EXPECT_TRUE(fs::exists(SongOf(small_)));
  const nlohmann::json report = nlohmann::json::parse(out.str());
  ASSERT_EQ(report["files"].size(), 2u) << report.dump(2);
  EXPECT_EQ(report["files"][0]["outcome"], "failed") << report.dump(2);
  EXPECT_EQ(report["files"][1]["outcome"], "written") << report.dump(2);
}

}  // namespace
