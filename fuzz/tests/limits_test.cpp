// The limits of the design: 32-bit signed block sizes and 4681 block slots. Inputs beyond them
// are refused with a reason; inputs near them convert as any other.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/tests/limits_fixture.h"
#include "platform/memory.h"
#include "tools/dumpgen/generated_files.h"

namespace {

using namespace limits_testing;

// Files of 2 GiB and more cannot be held in a block: the run says so, names the file and
// writes nothing. That includes sizes that would look small when cut to 32 bits.
TEST_F(LimitsTest, FilesOf2GiBAndMoreAreRefusedAsTooLarge) {
  const fs::path output = folder / "out.mid";
  for (const std::uintmax_t size :
       {std::uintmax_t{1} << 31, std::uintmax_t{3} << 30, (std::uintmax_t{1} << 32) + 26}) {
    SCOPED_TRACE(size);
    const fs::path input = folder / "huge.mid";
    if (!Sparse(input, size)) GTEST_SKIP() << "the file system makes no sparse file of " << size;

    auto* holder = new SmfHolder;
    holder->Create(blocks);
    const platform::FileResult read = holder->ReadFile(input.string());
    EXPECT_EQ(read.status, platform::FileStatus::TooLarge);
    EXPECT_EQ(read.path, input.string());
    EXPECT_NE(read.reason.find(std::to_string(size)), std::string::npos) << read.reason;
    EXPECT_EQ(holder->GetFile()->trackCount, 1) << "the file stays as Create left it";
    holder->Delete();

    FixedUi shown("", "");
    const RunReport report = Convert(input, output, &shown);
    EXPECT_EQ(report.outcome, RunReport::Outcome::ReadFailed);
    ASSERT_EQ(shown.fileErrors.size(), 1u);
    EXPECT_EQ(shown.fileErrors[0].status, platform::FileStatus::TooLarge);
    EXPECT_TRUE(shown.messages.empty()) << "not \"No VQ Bulk data found.\"";
    EXPECT_FALSE(fs::exists(output));
    fs::remove(input);
  }
}

// A dump of more blocks than there are block slots: each block's messages are filed and its
// blocks given back before the next, so the number of blocks does not matter.
TEST_F(LimitsTest, ADumpOfMoreBlocksThanSlotsConvertsWhole) {
  std::vector<dumpgen::Event> events;
  constexpr int kBlocks = 2 * kBlockSlotCount;
  for (int i = 0; i < kBlocks; ++i)
    events.push_back({4, MasterVolume(static_cast<std::uint8_t>(i % 0x7F))});
  const fs::path output = folder / "out.mid";
  const RunReport report = Convert(Write("many.mid", FileOf(events)), output);
  ASSERT_EQ(report.outcome, RunReport::Outcome::Written);
  // Time signature, tempo, GM and VQ System On, then one master volume message a block.
  EXPECT_EQ(report.setupEvents, 4u + kBlocks);
}

// With only a few slots left, the example and a dump of thousands of blocks still convert to
// the same bytes as with a free table: what a run holds at once does not grow with the input.
TEST_F(LimitsTest, AConversionNeedsFewSlotsWhateverTheInput) {
  std::vector<dumpgen::Event> many;
  for (int i = 0; i < 3000; ++i)
    many.push_back({4, MasterVolume(static_cast<std::uint8_t>(i % 0x7F))});
  constexpr int kFreeSlots = 100;
  for (const auto& [name, bytes] :
       {std::pair{"example.mid", dumpgen::ExampleFile()}, std::pair{"many.mid", FileOf(many)}}) {
    SCOPED_TRACE(name);
    const fs::path input = Write(name, bytes);
    ASSERT_EQ(Convert(input, folder / "free.mid").outcome, RunReport::Outcome::Written);

    std::vector<BlockHandle> taken;
    const RunReport report =
        Convert(input, folder / "crowded.mid", nullptr, [&](ConversionContext& context) {
          while (BlockSlotsInUse(context.blocks) < kBlockSlotCount - kFreeSlots)
            taken.push_back(BlockAlloc(context.blocks, 1));
        });
    ASSERT_EQ(report.outcome, RunReport::Outcome::Written);
    EXPECT_EQ(Read(folder / "crowded.mid"), Read(folder / "free.mid"));
  }
}

// An output that cannot be held must fail the run, not be written cut short. Here a memory
// limit refuses the growth that the output of these 2000 blocks (4.5 times the input) needs,
// as the 32-bit sizes do for the output of an input of about 480 MB: the run reports it and
// writes nothing.
TEST_F(LimitsTest, AnOutputThatCannotGrowIsNotWrittenCutShort) {
  const Bytes part = Hex("50 41 41 20 01 7E 7E 10 20 30 20 20 20 20 20 20 20 20");
  std::vector<dumpgen::Event> events;
  for (int i = 0; i < 2000; ++i) events.push_back({4, dumpgen::BulkBlock(0, 0x08000B, part)});
  const Bytes file = FileOf(events);
  const fs::path input = Write("in.mid", file);
  const fs::path output = folder / "out.mid";
  const RunReport report = Convert(input, output, nullptr, [&](ConversionContext& context) {
    context.blocks.pool.RefuseAbove(static_cast<std::uint32_t>(file.size() + 100));
  });
  EXPECT_NE(report.outcome, RunReport::Outcome::Written);
  EXPECT_EQ(report.failure.status, platform::FileStatus::TooLarge);
  EXPECT_FALSE(fs::exists(output)) << fs::file_size(output) << " bytes written";
}

}  // namespace
