// The files the generator writes: the bundled example (and that the committed copy is what
// the generator makes now), the dense benchmark inputs and the song.
#include "tools/dumpgen/generated_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <numeric>

#include "tests/support/hex.h"
#include "tools/dumpgen/tests/smf_reading.h"
#include "tools/dumpgen/tone_generator.h"

namespace dumpgen {
namespace {

using dumpgen_testing::ParseSmf;
using dumpgen_testing::ReadEvent;
using dumpgen_testing::ReadFile;
using dumpgen_testing::ReadTrack;
using dumpgen_testing::SysExBody;
using testing_support::ToHex;

// The bulk dump blocks of a track, as (address, data), checking each block's frame on the way.
std::vector<Block> BulkBlocksOf(const ReadTrack& track) {
  // Other events are passed over, but a malformed System Exclusive event fails the calling test
  // and is left out of the result, so the block counts checked by callers fall short too.
  std::vector<Block> blocks;
  for (const ReadEvent& event : track.events) {
    if (event.bytes[0] != 0xF0) continue;
    const Bytes body = SysExBody(event);
    EXPECT_GE(body.size(), 10u);
    // EXPECT_GE records a failure without leaving the function, so this guard protects the
    // indexing below. Ten is the size of a block without data: three header bytes, two count
    // bytes, three address bytes, the checksum and F7.
    if (body.size() < 10) continue;
    EXPECT_EQ(ToHex(Bytes(body.begin(), body.begin() + 3)), "43 00 4C");
    // The count is two groups of seven bits, high group first: 02 2C is 2 * 128 + 44 = 300.
    const std::size_t count = body[3] * 128u + body[4];
    EXPECT_EQ(body.size(), count + 10);
    EXPECT_EQ(body.back(), 0xF7);
    // The sum runs from the count through the checksum, leaving out the three header bytes and F7,
    // and must be a multiple of 128.
    EXPECT_EQ(std::accumulate(body.begin() + 3, body.end() - 1, 0u) % 128, 0u) << "checksum";
    // A wrong count could carry the copy below past the end of the body.
    if (body.size() != count + 10) continue;
    blocks.push_back(
        {static_cast<std::uint32_t>(body[5] << 16 | body[6] << 8 | body[7]),
         Bytes(body.begin() + 8, body.begin() + 8 + static_cast<std::ptrdiff_t>(count))});
  }
  return blocks;
}

void ExpectSameBlocks(const std::vector<Block>& actual, const std::vector<Block>& expected) {
  // A failed ASSERT leaves only this helper, before the loop can index past the shorter list; the
  // calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].address, expected[i].address) << "block " << i;
    EXPECT_EQ(ToHex(actual[i].data), ToHex(expected[i].data)) << "block " << i;
  }
}

TEST(ExampleFile, IsAConductorTrackTheDumpAndNotes) {
  const ReadFile file = ParseSmf(ExampleFile());
  EXPECT_EQ(file.format, 1u);
  EXPECT_EQ(file.trackCount, 3u);
  EXPECT_EQ(file.division, 480u);
  ASSERT_EQ(file.tracks.size(), 3u);

  const ReadTrack& conductor = file.tracks[0];
  ASSERT_GE(conductor.events.size(), 3u);
  EXPECT_EQ(conductor.events[0].bytes[1], 0x03);  // track name
  // 07 A1 20 is 500000 microseconds per quarter note, 120 beats per minute.
  EXPECT_EQ(ToHex(conductor.events[2].bytes), "FF 51 03 07 A1 20");

  // One System Exclusive event per block of a whole dump, a few ticks apart.
  const ReadTrack& dump = file.tracks[1];
  const std::vector<Block> blocks = BulkBlocksOf(dump);
  EXPECT_EQ(blocks.size(), 204u);
  ExpectSameBlocks(blocks, DumpBlocks(ExampleSettings()));
  // The first two events and the last are not held to the spacing. Writing the bound as i + 1
  // avoids the wrap-around that size() - 1 would have on an empty track.
  for (std::size_t i = 2; i + 1 < dump.events.size(); ++i) {
    EXPECT_EQ(dump.events[i].delta, 4u) << "event " << i;
  }

  // The notes begin after the dump, in the second measure.
  const ReadTrack& notes = file.tracks[2];
  std::size_t noteOns = 0;
  for (const ReadEvent& event : notes.events) {
    // A note-on with velocity 0 is a note-off by the MIDI standard, so it does not count as a
    // note.
    if ((event.bytes[0] & 0xF0) != 0x90 || event.bytes[2] == 0) continue;
    ++noteOns;
    // At 480 ticks per quarter note, four quarters make 1920 ticks, the start of the second
    // measure.
    EXPECT_GE(event.tick, 1920u);
  }
  EXPECT_GT(noteOns, 10u);
}

// Every byte of the parts and the system that the example changes, against power-on. The
// README of examples/ lists the same changes in words.
TEST(ExampleSettings, ChangeExactlyTheListedPartAndSystemBytes) {
  const ToneGenerator powerOn;
  const ToneGenerator example = ApplySettings(ExampleSettings());
  std::map<std::uint32_t, unsigned> changed;
  for (const Block& block : example.blocks()) {
    const unsigned high = block.address >> 16;
    // The map covers these three address areas only; effect and drum bytes are spot-checked after
    // it.
    if (high != 0x00 && high != 0x08 && high != 0x10) continue;
    for (std::size_t k = 0; k < block.data.size(); ++k) {
      const auto address = static_cast<std::uint32_t>(block.address + k);
      // Only differences from power-on enter the map, so a byte set to its power-on value does not
      // show up, while a change to 00 does, as at 08 04 0E.
      if (block.data[k] != powerOn.Get(address)) changed[address] = block.data[k];
    }
  }
  // The middle address byte counts parts from 0, so 08 00 xx is part 1 and 08 09 xx the tenth.
  // Comparing whole maps fails on an unlisted change as well as on a missing one.
  const std::map<std::uint32_t, unsigned> expected = {
      {0x000004, 0x64},                                                        // master volume
      {0x08000B, 0x70}, {0x080013, 0x50}, {0x080023, 0x4C},                    // part 1
      {0x080101, 0x7F}, {0x080103, 0x10}, {0x080107, 0x03}, {0x08010B, 0x5A},  // part 2
      {0x080202, 0x0C}, {0x080203, 0x1E}, {0x08020E, 0x30}, {0x080212, 0x20},  // part 3
      {0x080303, 0x21}, {0x08030B, 0x50}, {0x08030E, 0x58},                    // part 4
      {0x080403, 0x30}, {0x08040E, 0x00}, {0x080413, 0x60}, {0x080414, 0x40},  // part 5
      {0x080504, 0x00},                                                        // part 6
      {0x080903, 0x08},                                                        // tenth part
  };
  EXPECT_EQ(changed, expected);
  EXPECT_EQ(example.Get(0x020100), 0x02);
  EXPECT_EQ(example.Get(0x020120), 0x42);
  EXPECT_EQ(example.Get(0x020140), 0x09);
  EXPECT_EQ(example.Get(kVariationConnectionAddress), 0x01);
  EXPECT_EQ(example.DrumSetupKit(0), 0x7F0008u);
  EXPECT_EQ(example.DrumSetupKit(1), 0x7F0010u);
  EXPECT_EQ(example.Get(DrumAddress(0, 36, tables::drum_note::kLevel)), 0x70);
  EXPECT_EQ(example.Get(DrumAddress(1, 46, tables::drum_note::kPan)), 0x30);
}

TEST(ExampleFile, CommittedCopyIsWhatTheGeneratorMakesNow) {
  // The path is relative, so the working folder matters; binary mode keeps the bytes free of
  // line-end translation.
  std::ifstream in("examples/setup-dump.mid", std::ios::binary);
  ASSERT_TRUE(in) << "examples/setup-dump.mid is missing (tests run from the source folder)";
  // The extra parentheses around the first argument stop the line from being parsed as a function
  // declaration.
  const Bytes committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(committed == ExampleFile())
      << "examples/setup-dump.mid differs from the generator's output; if the change is meant,"
         " run: pellum-dumpgen example examples/setup-dump.mid";
}

// The sizes include neighbours (100000 and 100001), odd values, and the exact minimum for sixteen
// tracks with a dump, so the filling must come out to the byte.
TEST(DenseFile, HasExactlyTheAskedSizeWithRunningStatus) {
  const struct {
    std::uint64_t size;
    int tracks;
    bool dump;
  } cases[] = {
      {100000, 16, false}, {100001, 16, true}, {54321, 3, false},
      {65537, 1, true},    {20000, 16, true},  {MinimumDenseSize({0, 16, true}), 16, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("size " + std::to_string(c.size) + ", tracks " + std::to_string(c.tracks) +
                 (c.dump ? ", dump" : ""));
    const Bytes bytes = DenseFile({c.size, c.tracks, c.dump});
    EXPECT_EQ(bytes.size(), c.size);
    const ReadFile file = ParseSmf(bytes);
    EXPECT_EQ(file.format, 1u);
    EXPECT_EQ(file.trackCount, static_cast<unsigned>(c.tracks));
    ASSERT_EQ(file.tracks.size(), static_cast<std::size_t>(c.tracks));
    std::size_t leftOut = 0;
    for (std::size_t t = 0; t < file.tracks.size(); ++t) {
      const bool last = t + 1 == file.tracks.size();
      const std::vector<Block> blocks = BulkBlocksOf(file.tracks[t]);
      // The whole dump of 204 blocks belongs in the last track, and the other tracks must hold
      // none. With one track, that track is also the last.
      EXPECT_EQ(blocks.size(), last && c.dump ? 204u : 0u) << "track " << t;
      for (const ReadEvent& event : file.tracks[t].events) leftOut += event.statusLeftOut;
    }
    // The case at the minimum size has to show running status only if it reaches 20000 bytes.
    if (c.size >= 20000) {
      EXPECT_GT(leftOut, 0u);
    }
  }
}

// The fourth option asks for the set-up measure. The minimum is computed with that option on as
// well, so the smallest such file is covered too.
TEST(DenseFile, WithASetUpMeasurePlaysNoChannelMessageBeforeTheSecondMeasure) {
  for (const DenseOptions& options :
       {DenseOptions{100001, 16, true, true}, DenseOptions{54321, 3, false, true},
        DenseOptions{MinimumDenseSize({0, 16, true, true}), 16, true, true}}) {
    SCOPED_TRACE("size " + std::to_string(options.size));
    const Bytes bytes = DenseFile(options);
    EXPECT_EQ(bytes.size(), options.size);
    for (const ReadTrack& track : ParseSmf(bytes).tracks) {
      for (const ReadEvent& event : track.events) {
        // Status bytes below F0 are channel messages; System Exclusive and meta events may stand
        // in the first measure.
        if (event.bytes[0] < 0xF0) {
          EXPECT_GE(event.tick, 1920u);
        }
      }
    }
  }
}

TEST(DenseFile, BelowTheMinimumGivesTheSmallestFile) {
  // Ten bytes cannot hold even the 14-byte header chunk, so the result is larger than asked, yet
  // keeps all four tracks.
  const DenseOptions options{10, 4, false};
  const Bytes bytes = DenseFile(options);
  EXPECT_EQ(bytes.size(), MinimumDenseSize(options));
  EXPECT_EQ(ParseSmf(bytes).tracks.size(), 4u);
}

TEST(DenseFile, IsTheSameOnEveryRun) {
  // Two calls in one process must agree, so no state may carry over from one to the next.
  EXPECT_TRUE(DenseFile({30000, 5, true}) == DenseFile({30000, 5, true}));
}

TEST(SongFile, IsASetUpMeasureWithTheDumpThenTracksOfNotes) {
  const Bytes bytes = SongFile();
  EXPECT_GT(bytes.size(), 195u * 1024);
  EXPECT_LT(bytes.size(), 210u * 1024);
  const ReadFile file = ParseSmf(bytes);
  EXPECT_EQ(file.format, 1u);
  // The header's count must match the track chunks found, and the next check fixes both at 13.
  ASSERT_EQ(file.tracks.size(), file.trackCount);
  ASSERT_EQ(file.tracks.size(), 13u);
  ExpectSameBlocks(BulkBlocksOf(file.tracks[0]), DumpBlocks(ExampleSettings()));
  // The first track lasts exactly one measure of 4 * 480 ticks.
  EXPECT_EQ(file.tracks[0].events.back().tick, 1920u);
  for (std::size_t t = 1; t < file.tracks.size(); ++t) {
    EXPECT_TRUE(BulkBlocksOf(file.tracks[t]).empty());
    // Event 0 is exempt and may stand earlier. Ticks never decrease within a track, so checking
    // event 1 covers all that follow.
    EXPECT_GE(file.tracks[t].events[1].tick, 1920u) << "track " << t;
    EXPECT_GT(file.tracks[t].events.size(), 1000u) << "track " << t;
  }
  EXPECT_TRUE(bytes == SongFile());
}

}  // namespace
}  // namespace dumpgen
