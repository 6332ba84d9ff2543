// Many conversions on many threads at once give, file for file, the bytes of one thread. Built
// with ThreadSanitizer by `make tsan`, which runs this test alone.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/convert_command.h"
#include "cli/exit_status.h"
#include "tools/dumpgen/dumpgen.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a missing output differs from any
// output that has bytes.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A dump of its own for every index: each file's set-up differs from the others'.
dumpgen::Bytes Song(int index) {
  dumpgen::DumpSettings settings = dumpgen::ExampleSettings();
  // This value alone tells the 48 files apart: it runs from 40 to 87 without repeating. The volume
  // and the pan go to parts that move with the index, five apart, so they never land on the same
  // part.
  settings.masterVolume = static_cast<std::uint8_t>(40 + index % 80);
  settings.parts[index % 16].volume = static_cast<std::uint8_t>(index % 128);
  settings.parts[(index + 5) % 16].pan = static_cast<std::uint8_t>(1 + index % 127);
  dumpgen::SmfSpec spec;
  spec.format = index % 2 == 0 ? 0 : 1;
  dumpgen::Track track;
  track.events = dumpgen::DumpEvents(settings, 0, 4);
  spec.tracks.push_back(std::move(track));
  return dumpgen::BuildSmf(spec);
}

TEST(Threads, ManyConversionsAtOnceGiveTheBytesOfOneThread) {
  std::string pattern = (fs::temp_directory_path() / "pellum-threads-XXXXXX").string();
  // mkdtemp writes the folder's name over the X characters, so it needs the string's own buffer.
  // ASSERT stops here, since everything below writes into that folder.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path top = pattern;
  constexpr int kFiles = 48;
  for (int i = 0; i < kFiles; ++i) {
    // Four folders of twelve files each, so the output has to keep relative paths too.
    const fs::path path =
        top / "songs" / ("disk" + std::to_string(i % 4)) / ("song" + std::to_string(i) + ".mid");
    // An ofstream does not create missing folders.
    fs::create_directories(path.parent_path());
    const dumpgen::Bytes bytes = Song(i);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  auto convert = [&](unsigned jobs, VqLevel level, const std::string& into) {
    cli::ConvertOptions options;
    options.inputs = {(top / "songs").string()};
    options.outputDir = (top / into).string();
    options.jobs = jobs;
    options.level = level;
    // The test never creates this file.
    options.profile = (top / "none.ini").string();
    std::ostringstream out;
    std::ostringstream errors;
    EXPECT_EQ(cli::RunConvert(options, out, errors), cli::kExitOk) << errors.str();
  };
  for (VqLevel level : {VqLevel::kStandard, VqLevel::kLevel3}) {
    // The level is part of the folder name, so the second round does not write over the first.
    const std::string one = "one-" + std::to_string(StoredLevel(level));
    const std::string many = "many-" + std::to_string(StoredLevel(level));
    convert(1, level, one);
    convert(8, level, many);
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(top / one)) {
      if (!entry.is_regular_file()) continue;
      // The path below the output folder pairs each file with its counterpart from the run with 8
      // jobs.
      const fs::path relative = fs::relative(entry.path(), top / one);
      EXPECT_EQ(Read(top / many / relative), Read(entry.path())) << relative;
      ++compared;
    }
    // Without this count, a run that wrote nothing would pass, as the loop would compare nothing.
    EXPECT_EQ(compared, kFiles);
  }
  fs::remove_all(top);
}

}  // namespace
