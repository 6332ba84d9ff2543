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
  // The path is relative, so the folder the tests start in decides whether the file is found. A
  // file that does not open is reported here, and the reads below then give no rows.
  std::ifstream in("tables/names/" + name);
  EXPECT_TRUE(in) << "tables/names/" << name << " (tests run from the source folder)";
  std::vector<std::string> rows;
  std::string line;
  // Reads the header and drops it; kept as a row, it would shift the file's rows by one place
  // against the compiled list.
  std::getline(in, line);
  while (std::getline(in, line)) rows.push_back(line);
  return rows;
}

// Two upper-case digits with a leading zero, so 0x0B becomes 0B. The mask keeps the text to two
// digits, which fill the buffer together with the closing zero.
std::string Hex2(unsigned value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

// Six digits for a block address: 0x020100 becomes 020100. The mask keeps the text within the
// seven characters of the buffer.
std::string Hex6(std::uint32_t value) {
  char text[7];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(value & 0xFFFFFF));
  return text;
}

// The fields of a row, joined by tabs.
std::string Tabbed(std::initializer_list<std::string> fields) {
  std::string line;
  for (const std::string& field : fields) {
    // The tab depends on the line having text already, so the first field must not be empty. The
    // callers put an effect word or a table name there.
    if (!line.empty()) line += '\t';
    line += field;
  }
  return line;
}

// Writes each compiled row back as the text of its file row: block, entry, size, name and format
// word. Comparing whole lists makes a missing, extra or moved row fail as well as a changed one.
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

TEST(NamesTables, EffectParameterNamesAreTheRowsOfTheirFile) {
  std::vector<std::string> compiled;
  for (const tables::EffectParameterName& row : tables::EffectParameterNames()) {
    std::string format(tables::FormatWord(row.format));
    // The format word alone does not tell which value table is meant, so such a row is written as
    // the word, a colon and the table's name.
    if (row.format == tables::ValueFormat::kTable) {
      format += ':';
      format += row.table;
    }
    // The sub-type wildcard has to be recognised before the mask, which would turn it into an
    // ordinary pair of hex digits. The file writes it as a star.
    const std::string lsb = row.lsb == tables::kEverySubType ? "*" : Hex2(row.lsb & 0xFF);
    compiled.push_back(Tabbed({std::string(tables::EffectWord(row.effect)), Hex2(row.msb), lsb,
                               std::to_string(row.parameter), std::string(row.name), format,
                               std::to_string(row.sources)}));
  }
  EXPECT_EQ(compiled, FileRows("effect-parameters.tsv"));
}

TEST(NamesTables, EffectValueTablesAreTheRowsOfTheirFile) {
  std::vector<std::string> compiled;
  for (const tables::EffectValueName& row : tables::EffectValueNames()) {
    compiled.push_back(
        Tabbed({std::string(row.table), std::to_string(row.value), std::string(row.shown)}));
  }
  EXPECT_EQ(compiled, FileRows("effect-value-tables.tsv"));
}

// Every table a format names exists, and every row's parameter is one of the 16.
TEST(NamesTables, EffectParameterRowsNameKnownTablesAndParameters) {
  for (const tables::EffectParameterName& row : tables::EffectParameterNames()) {
    SCOPED_TRACE(std::string(row.name));
    // Parameters are counted from 1, so 0 is as wrong as 17.
    EXPECT_GE(row.parameter, 1);
    EXPECT_LE(row.parameter, 16);
    if (row.format == tables::ValueFormat::kTable) {
      // Value 0 serves as the probe for whether a table exists, so each table that a format names
      // needs a text for 0.
      EXPECT_FALSE(tables::FindEffectValueName(row.table, 0).empty()) << row.table;
    }
  }
}

TEST(NamesTables, GeneralMidiNamesAreTheRowsOfTheirFile) {
  std::vector<std::string> compiled;
  // The file lists the programs first and the drums after them. A program's number is its
  // position, while a drum row carries its own note.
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
  const std::optional<tables::ParameterName> volume = tables::FindParameterName(0x080000, 0x0B);
  ASSERT_TRUE(volume.has_value());
  EXPECT_EQ(volume->name, "Volume");
  // The tenth part reads the rows of every part.
  ASSERT_TRUE(tables::FindParameterName(0x080030, 0x37).has_value());
  // Two empty results would also compare equal; the assertion before this one rules that out.
  EXPECT_EQ(tables::FindParameterName(0x080930, 0x37), tables::FindParameterName(0x080030, 0x37));
  EXPECT_FALSE(tables::FindParameterName(0x000000, 0x01).has_value());  // inside Master Tune
  EXPECT_FALSE(tables::FindParameterName(0x300000, 0x10).has_value());  // past the drum table

  EXPECT_EQ(tables::FindEffectTypeName(tables::Effect::kReverb, 0x02, 0x01), "Room 2");
  EXPECT_EQ(tables::FindEffectTypeName(tables::Effect::kVariation, 0x09, 0x00),
            "Early Reflection 1");
  // The same two type bytes have a name under the variation effect, so the effect has to be part
  // of the search key.
  EXPECT_EQ(tables::FindEffectTypeName(tables::Effect::kChorus, 0x09, 0x00), "");
  EXPECT_EQ(tables::FindEffectTypeName(tables::Effect::kReverb, 0x7F, 0x7F), "");

  // An effect type's own rows; the rows of every sub-type of an MSB; a parameter the type leaves
  // unnamed; a type without rows.
  using tables::Effect;
  const auto hall2 = tables::FindEffectParameterName(Effect::kReverb, 0x01, 0x01, 1);
  ASSERT_TRUE(hall2.has_value());
  EXPECT_EQ(hall2->name, "Reverb Time");
  EXPECT_TRUE(tables::FindEffectParameterName(Effect::kReverb, 0x01, 0x06, 13) ==
              tables::FindEffectParameterName(Effect::kReverb, 0x01, 0x00, 13));
  const auto stereoDistortion = tables::FindEffectParameterName(Effect::kInsertion, 0x49, 0x08, 1);
  ASSERT_TRUE(stereoDistortion.has_value());
  EXPECT_EQ(stereoDistortion->sources, 1);
  EXPECT_FALSE(tables::FindEffectParameterName(Effect::kInsertion, 0x49, 0x00, 6).has_value());
  EXPECT_FALSE(tables::FindEffectParameterName(Effect::kInsertion, 0x49, 0x01, 1).has_value());
  // This must agree with the parameter lookups: type 0x49 0x08 has a row for parameter 1, and 0x49
  // 0x01 has none.
  EXPECT_TRUE(tables::EffectTypeHasParameterNames(Effect::kInsertion, 0x49, 0x08));
  EXPECT_FALSE(tables::EffectTypeHasParameterNames(Effect::kInsertion, 0x49, 0x01));
  EXPECT_FALSE(tables::EffectTypeHasParameterNames(Effect::kChorus, 0x57, 0x00));
  EXPECT_EQ(tables::FindEffectValueName("reverb_time", 23), "2.6 s");
  EXPECT_EQ(tables::FindEffectValueName("reverb_time", 70), "");
  EXPECT_EQ(tables::FindEffectValueName("hpf", 0), "Thru");

  EXPECT_EQ(tables::GmProgramName(0), "Acoustic Grand Piano");
  EXPECT_EQ(tables::GmProgramName(127), "Gunshot");
  EXPECT_EQ(tables::GmProgramName(128), "");
  // General MIDI names the drum notes 35 to 81, so 34 and 82 are the nearest notes on either side
  // that give an empty name.
  EXPECT_EQ(tables::FindGmDrumName(38), "Acoustic Snare");
  EXPECT_EQ(tables::FindGmDrumName(34), "");
  EXPECT_EQ(tables::FindGmDrumName(82), "");
}

}  // namespace
