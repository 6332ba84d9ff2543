// A dump and the set-up file made from it set up the same, as `pellum diff DUMP SETUP` compares
// them: over random dumps at every level, and for the dumps that once told them apart.
#include "explain/setup_diff.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "run/convert_image.h"
#include "tools/dumpgen/bulk_block.h"
#include "tools/dumpgen/dump_settings.h"
#include "tools/dumpgen/random_dump.h"
#include "tools/dumpgen/smf_writer.h"
#include "tools/dumpgen/tone_tables.h"

namespace {

using dumpgen::Bytes;

// The differences `pellum diff DUMP SETUP --level` finds beyond the set-up file's rules, one a
// line; empty when they set up the same. `dumped` is what the dump sets up.
std::string DiffOfDumpAndSetUp(const Bytes& dump, const state::ToneState& dumped, VqLevel level) {
  ConversionContext context(PreferencesFor(level));
  const ConversionResult converted = ConvertImage(context, dump);
  if (converted.outcome != ConversionResult::Outcome::Converted) return "not converted\n";
  const explain::FileSetup setUp = explain::SetupOfFile(converted.output, false);
  std::string text;
  for (const explain::SetupDifference& d : explain::CompareSetups(dumped, setUp.state, level)) {
    if (d.rule.empty()) {
      text += d.first.group + ", " + d.first.name + ": " + d.first.shown + " -> " + d.second.shown +
              "\n";
    }
  }
  return text;
}

// At every level.
std::string DiffOfDumpAndSetUp(const Bytes& dump) {
  const explain::FileSetup dumped = explain::SetupOfFile(dump, false);
  std::string text;
  for (VqLevel level : kLevels) {
    const std::string differences = DiffOfDumpAndSetUp(dump, dumped.state, level);
    if (!differences.empty())
      text += "level " + std::to_string(StoredLevel(level)) + ":\n" + differences;
  }
  return text;
}

Bytes DumpFile(const std::vector<dumpgen::Event>& blocks) {
  dumpgen::SmfSpec spec;
  spec.format = 0;
  spec.tracks.push_back({blocks});
  return dumpgen::BuildSmf(spec);
}

TEST(DumpAndSetUpFile, RandomDumpsSetUpAsTheirSetUpFilesAtEveryLevel) {
  int failures = 0;
  for (std::uint64_t seed = 1; seed <= 1000 && failures < 5; ++seed) {
    const std::string differences = DiffOfDumpAndSetUp(dumpgen::RandomDumpFile(seed));
    if (differences.empty()) continue;
    ADD_FAILURE() << "dumpgen::RandomDumpFile(" << seed << "), " << differences;
    ++failures;
  }
}

// Part 5 plays drum set-up 1 with the rock kit; the dump leaves out the tenth part, which
// plays the same set-up from power-on. The set-up file compares the drum notes with the rock
// kit, whose program change it sends last for that set-up: the set-up holds the rock kit, and
// a note that the dump holds at the rock kit's value is not sent.
TEST(DumpAndSetUpFile, ADrumSetUpTakesTheKitChosenLastWhenTwoPartsPlayIt) {
  dumpgen::DumpSettings settings;
  settings.parts[4].voice = dumpgen::Voice{0x7F, 0x00, 0x10};
  settings.parts[4].partMode = 2;
  const std::uint8_t rockLevel = (*dumpgen::DrumKitRow(0x7F0010, 40))[2];
  ASSERT_NE(rockLevel, (*dumpgen::DrumKitRow(0x7F0000, 40))[2]) << "the kits differ at note 40";
  std::vector<dumpgen::Event> blocks;
  for (const dumpgen::Block& block : dumpgen::DumpBlocks(settings)) {
    if (block.address == dumpgen::PartAddress(9, 0)) continue;  // the tenth part's head
    Bytes data = block.data;
    if (block.address == dumpgen::DrumAddress(0, 40, 0)) data[2] = rockLevel;
    blocks.push_back({4, dumpgen::BulkBlock(0, block.address, data)});
  }
  EXPECT_EQ(DiffOfDumpAndSetUp(DumpFile(blocks)), "");
}

// A drum note's last byte in a block of its own equals the address byte before the data: it is
// sent all the same.
TEST(DumpAndSetUpFile, ADrumNotesLastByteInABlockOfItsOwnIsSent) {
  EXPECT_EQ(DiffOfDumpAndSetUp(DumpFile(
                {{0, dumpgen::BulkBlock(0, dumpgen::DrumAddress(1, 40, 0x0F), Bytes{0x0F})}})),
            "");
}

}  // namespace
