// The compiled-in names are the rows of their files, in order, byte for byte.
#include "tables/names.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The lines of a names file after its header line.
std::vector<std::string> FileRows(const std::string& name) {
  std::ifstream in("tables/names/" + name);
  EXPECT_TRUE(in) << "tables/names/" << name << " (tests run from the source folder)";
  std::vector<std::string> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) rows.push_back(line);
  return rows;
}

std::string Hex2(unsigned value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

std::string Hex6(std::uint32_t value) {
  char text[7];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(value & 0xFFFFFF));
  return text;
}

TEST(NamesTables, ParameterNamesAreTheRowsOfTheirFile) {
  std::vector<std::string> compiled;
  for (const tables::ParameterName& row : tables::ParameterNames()) {
    compiled.push_back(Hex6(row.block) + "\t" + Hex2(row.entry) + "\t" + std::to_string(row.size) +
                       "\t" + std::string(row.name) + "\t" +
                       std::string(tables::FormatWord(row.format)));
  }
  EXPECT_EQ(compiled, FileRows("parameter-names.tsv"));
}

TEST(NamesTables, EffectTypeNamesAreTheRowsOfTheirFile) {
  std::vector<std::string> compiled;
  for (const tables::EffectTypeName& row : tables::EffectTypeNames()) {
    compiled.push_back(std::string(tables::EffectWord(row.effect)) + "\t" + Hex2(row.msb) + "\t" +
                       Hex2(row.lsb) + "\t" + std::string(row.name));
  }
  EXPECT_EQ(compiled, FileRows("effect-types.tsv"));
}

TEST(NamesTables, GeneralMidiNamesAreTheRowsOfTheirFile) {
  std::vector<std::string> compiled;
  for (unsigned program = 0; program < 128; ++program) {
    compiled.push_back("program\t" + std::to_string(program) + "\t" +
                       std::string(tables::GmProgramName(program)));
  }
  for (const tables::GmDrumName& row : tables::GmDrumNames()) {
    compiled.push_back("drum\t" + std::to_string(row.note) + "\t" + std::string(row.name));
  }
  EXPECT_EQ(compiled, FileRows("gm-names.tsv"));
}

TEST(NamesTables, LookupsFindKnownRowsAndNothingElse) {
  const tables::ParameterName* volume = tables::FindParameterName(0x080000, 0x0B);
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->name, "Volume");
  // The tenth part reads the rows of every part.
  EXPECT_EQ(tables::FindParameterName(0x080930, 0x37), tables::FindParameterName(0x080030, 0x37));
  EXPECT_EQ(tables::FindParameterName(0x000000, 0x01), nullptr);  // inside Master Tune
  EXPECT_EQ(tables::FindParameterName(0x300000, 0x10), nullptr);  // past the drum table

  EXPECT_EQ(tables::FindEffectTypeName(tables::Effect::kReverb, 0x02, 0x01), "Room 2");
  EXPECT_EQ(tables::FindEffectTypeName(tables::Effect::kVariation, 0x09, 0x00),
            "Early Reflection 1");
  EXPECT_EQ(tables::FindEffectTypeName(tables::Effect::kChorus, 0x09, 0x00), "");
  EXPECT_EQ(tables::FindEffectTypeName(tables::Effect::kReverb, 0x7F, 0x7F), "");

  EXPECT_EQ(tables::GmProgramName(0), "Acoustic Grand Piano");
  EXPECT_EQ(tables::GmProgramName(127), "Gunshot");
  EXPECT_EQ(tables::GmProgramName(128), "");
  EXPECT_EQ(tables::FindGmDrumName(38), "Acoustic Snare");
  EXPECT_EQ(tables::FindGmDrumName(34), "");
  EXPECT_EQ(tables::FindGmDrumName(82), "");
}

}  // namespace
