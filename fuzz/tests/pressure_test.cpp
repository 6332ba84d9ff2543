// A conversion that runs out of block slots or of memory at any point gives the same bytes as
// one that does not, or reports that it ran out: never a crash, a block left in use or a
// different file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/tests/limits_fixture.h"
#include "run/convert_image.h"
#include "tools/dumpgen/generated_files.h"

namespace {

using namespace limits_testing;
using Outcome = ConversionResult::Outcome;

struct Input {
  const char* name;
  Bytes file;
  Preferences preferences;
};

// The example at both ends of the preferences, and a dump of the blocks with rules of their
// own (element reserve, parameter numbers, drum set-up) in a format 0 file.
std::vector<Input> Inputs() {
  std::vector<dumpgen::Event> rules = {
      {0, dumpgen::BulkBlock(0, 0x080000, Hex("05 7F 00 10 09 01 01 02"))},  // part 1 as drum 1
      {4, dumpgen::BulkBlock(0, 0x080018, Hex("50 50 50"))},     // vibrato: parameter numbers
      {4, dumpgen::BulkBlock(0, 0x301800, Hex("50 50 50 50"))},  // drum note 0x18 of set-up 1
      {4, MasterVolume(0x64)},
  };
  return {
      {"example STANDARD format 0", dumpgen::ExampleFile(), Preferences{0, 0, 0}},
      {"example Level 3 format 1", dumpgen::ExampleFile(), Preferences{0, 2, 1}},
      {"rules Level 2 format 0", FileOf(rules), Preferences{0, 1, 0}},
  };
}

// What a run under pressure may give: the bytes of the run without it, or the report.
void ExpectSameOrOutOfMemory(const ConversionResult& result, const ConversionResult& whole,
                             int& converted, int& refused) {
  if (result.outcome == Outcome::Converted) {
    ++converted;
    EXPECT_EQ(result.output, whole.output) << "a different file";
    EXPECT_EQ(result.setupEvents, whole.setupEvents);
  } else {
    ++refused;
    EXPECT_EQ(result.outcome, Outcome::OutOfMemory) << "not \"No VQ Bulk data found.\"";
    EXPECT_TRUE(result.output.empty());
    EXPECT_FALSE(result.failure.empty());
  }
}

// With every number of free slots from what the conversion needs down to none.
TEST(ConversionUnderPressure, FewerFreeSlotsGiveTheSameBytesOrOutOfMemory) {
  for (const Input& input : Inputs()) {
    SCOPED_TRACE(input.name);
    ConversionContext free(input.preferences);
    const ConversionResult whole = ConvertImage(free, input.file);
    ASSERT_EQ(whole.outcome, Outcome::Converted);
    const std::int32_t needed = free.blocks.mostInUse;
    int converted = 0;
    int refused = 0;
    for (std::int32_t left = needed; left >= 0; --left) {
      SCOPED_TRACE("free slots " + std::to_string(left));
      ConversionContext crowded(input.preferences);
      while (BlockSlotsInUse(crowded.blocks) < kBlockSlotCount - left)
        ASSERT_NE(BlockAlloc(crowded.blocks, 1), nullptr);
      ExpectSameOrOutOfMemory(ConvertImage(crowded, input.file), whole, converted, refused);
      EXPECT_EQ(crowded.blocks.inUseCount, kBlockSlotCount - left) << "blocks left in use";
    }
    EXPECT_EQ(converted, 1) << "only with all the slots it needs";
    EXPECT_EQ(refused, needed);
  }
}

// With the memory service refusing the n-th request, for every n, once alone (the next
// request is granted) and once with every request after it.
TEST(ConversionUnderPressure, ARefusedAllocationAnywhereGivesTheSameBytesOrOutOfMemory) {
  // The example once (at Level 3, format 1: the longest path) and the special rules: every
  // request of each is refused in turn.
  std::vector<Input> inputs = Inputs();
  inputs.erase(inputs.begin());
  for (const Input& input : inputs) {
    SCOPED_TRACE(input.name);
    ConversionContext free(input.preferences);
    const ConversionResult whole = ConvertImage(free, input.file);
    ASSERT_EQ(whole.outcome, Outcome::Converted);
    const std::uint64_t requests = free.blocks.pool.Requests();
    for (const bool alone : {true, false}) {
      int converted = 0;
      int refused = 0;
      for (std::uint64_t n = 1; n <= requests; ++n) {
        SCOPED_TRACE("request " + std::to_string(n) + (alone ? " alone" : " and after"));
        ConversionContext limited(input.preferences);
        limited.blocks.pool.RefuseRequests(n, alone ? n : UINT64_MAX);
        ExpectSameOrOutOfMemory(ConvertImage(limited, input.file), whole, converted, refused);
        EXPECT_EQ(limited.blocks.inUseCount, 0) << "blocks left in use";
      }
      EXPECT_GT(refused, 0);
      // A block refused memory is taken at the next free slot, so a refusal alone is often
      // made good; with every request after it refused, none is.
      if (!alone) {
        EXPECT_EQ(converted, 0);
      }
    }
  }
}

}  // namespace
