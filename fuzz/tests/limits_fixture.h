// The fixture of the limits tests: a run with fixed dialog answers in a folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "run/conversion_run.h"
#include "smf/smf_file.h"
#include "tests/support/hex.h"
#include "tools/dumpgen/bulk_block.h"
#include "tools/dumpgen/smf_writer.h"

namespace limits_testing {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testing_support::Hex;

// Answers the open and save dialogs with fixed paths and keeps what the run showed.
class FixedUi : public RunUi {
 public:
  FixedUi(std::string input, std::string output)
      : input_(std::move(input)), output_(std::move(output)) {}
  void ChooseInputFile(FileChoice& choice) override { choice = {1, input_}; }
  void ChooseOutputFile(FileChoice& choice) override { choice = {1, output_}; }
  void ShowProgress(std::string_view) override {}
  void HideProgress() override {}
  void ShowMessage(std::string_view text, std::string_view) override {
    messages.emplace_back(text);
  }
  void ShowFileError(const platform::FileResult& failure) override {
    fileErrors.push_back(failure);
  }

  std::vector<std::string> messages;
  std::vector<platform::FileResult> fileErrors;

 private:
  std::string input_;
  std::string output_;
};

class LimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("pellum-limits-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override {
    fs::remove_all(folder);
    EXPECT_EQ(BlockSlotsInUse(blocks), 0) << "every block is given back";
  }

  BlockTable blocks;  // for the objects a test makes itself
  fs::path Write(const char* name, const Bytes& bytes) {
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // A file of `size` bytes that takes no room on disk; false where the file system refuses.
  bool Sparse(const fs::path& path, std::uintmax_t size) {
    std::ofstream(path, std::ios::binary).write("MThd", 4);
    std::error_code error;
    fs::resize_file(path, size, error);
    return !error && fs::file_size(path) == size;
  }
  static Bytes Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // A run with the default preferences; `prepare` may crowd or limit the run's context first.
  RunReport Convert(const fs::path& input, const fs::path& output, FixedUi* shown = nullptr,
                    const std::function<void(ConversionContext&)>& prepare = {}) {
    FixedUi ui(input.string(), output.string());
    ConversionRun run(ui, Preferences{});
    if (prepare) prepare(run.Context());
    const std::int32_t before = run.Context().blocks.inUseCount;
    RunReport report = run.Run();
    EXPECT_EQ(run.Context().blocks.inUseCount, before) << "the run gives back every block";
    if (shown != nullptr) *shown = ui;
    return report;
  }

  fs::path folder;
};

// One track holding the events, in a format 0 file.
inline Bytes FileOf(std::vector<dumpgen::Event> events) {
  dumpgen::SmfSpec spec;
  spec.format = 0;
  spec.tracks = {dumpgen::Track{std::move(events)}};
  return dumpgen::BuildSmf(spec);
}

inline Bytes MasterVolume(std::uint8_t volume) {
  return dumpgen::BulkBlock(0, 0x000004, Bytes{volume});
}

}  // namespace limits_testing
