// The limits of the design with inputs of their size: a file of 2 GiB less one byte and events
// of 2^28 bytes (label "large": each needs about 2 GB of memory and a few seconds).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/tests/limits_fixture.h"
#include "tools/dumpgen/generated_files.h"

namespace {

using namespace limits_testing;

// The largest file a block holds, 2 GiB - 1 bytes, is read; this one holds no MIDI data.
TEST_F(LimitsTest, AFileOf2GiBLessOneByteIsRead) {
  const fs::path input = folder / "largest.mid";
  if (!Sparse(input, 0x7FFFFFFF)) GTEST_SKIP() << "the file system makes no sparse file";
  FixedUi shown("", "");
  const RunReport report = Convert(input, folder / "out.mid", &shown);
  EXPECT_EQ(report.outcome, RunReport::Outcome::NoBulkData);
  EXPECT_TRUE(shown.fileErrors.empty());
}

// Events as long as a variable-length number can say (0x0FFFFFFF bytes, four bytes of seven
// bits): a text event of that length before the dump, and a dump block of that length whose
// count covers only the first bytes. Both are read whole and the dump is converted.
TEST_F(LimitsTest, EventsOf2To28BytesAreReadWhole) {
  constexpr std::uint32_t kLongest = dumpgen::kVarLenMax;
  Bytes text = {0xFF, 0x01};
  dumpgen::AppendVarLen(text, kLongest);
  text.resize(text.size() + kLongest, 'x');
  Bytes bulk = {0xF0};
  dumpgen::AppendVarLen(bulk, kLongest);
  const Bytes head = Hex("43 00 4C 00 01 00 00 04 64 17 F7");  // master volume 0x64
  bulk.insert(bulk.end(), head.begin(), head.end());
  bulk.resize(bulk.size() + kLongest - head.size(), 0x00);

  for (const auto& [name, event] : {std::pair{"text.mid", &text}, std::pair{"bulk.mid", &bulk}}) {
    SCOPED_TRACE(name);
    std::vector<dumpgen::Event> events = {{0, *event}};
    if (event == &text) events.push_back({0, MasterVolume(0x64)});
    const fs::path input = Write(name, FileOf(std::move(events)));
    const fs::path output = folder / "out.mid";
    const RunReport report = Convert(input, output);
    fs::remove(input);
    ASSERT_EQ(report.outcome, RunReport::Outcome::Written);
    EXPECT_EQ(report.setupEvents, 5u);
    const Bytes written = Read(output);
    const Bytes volume = Hex("F0 07 7F 7F 04 01 64 64 F7");
    EXPECT_NE(std::search(written.begin(), written.end(), volume.begin(), volume.end()),
              written.end());
  }
}

}  // namespace
