// The level's names, its --level text and its stored value, each way, and what a stored value
// out of range comes to.
#include "convert/vq_level.h"

#include <gtest/gtest.h>

namespace {

TEST(VqLevel, NamesArgumentsAndStoredValuesGoBothWays) {
  struct Case {
    VqLevel level;
    const char* name;
    const char* argument;
    int stored;
    int number;
  } cases[] = {
      {VqLevel::kStandard, "STANDARD", "standard", 0, 1},
      {VqLevel::kLevel2, "Level 2", "2", 1, 2},
      {VqLevel::kLevel3, "Level 3", "3", 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LevelName(c.level), c.name);
    EXPECT_EQ(LevelArgument(c.level), c.argument);
    EXPECT_EQ(StoredLevel(c.level), c.stored);
    EXPECT_EQ(LevelNumber(c.level), c.number);
    EXPECT_EQ(ParseLevel(c.argument), c.level);
    EXPECT_EQ(LevelFromStored(c.stored), c.level);
    EXPECT_EQ(NearestLevel(c.stored), c.level);
    EXPECT_EQ(LevelOfNumber(c.number), c.level);
  }
}

TEST(VqLevel, TextAndStoredValuesOutOfRange) {
  EXPECT_EQ(ParseLevel("STANDARD"), VqLevel::kStandard);
  EXPECT_EQ(ParseLevel("Standard"), VqLevel::kStandard);
  for (const char* text : {"", "0", "1", "4", "level 2", "standard ", "stand"}) {
    EXPECT_FALSE(ParseLevel(text)) << text;
  }
  struct Case {
    int stored;
    VqLevel nearest;
  } cases[] = {{-32768, VqLevel::kStandard},
               {-1, VqLevel::kStandard},
               {3, VqLevel::kLevel3},
               {7, VqLevel::kLevel3},
               {32767, VqLevel::kLevel3}};
  for (const Case& c : cases) {
    EXPECT_FALSE(LevelFromStored(c.stored)) << c.stored;
    EXPECT_EQ(NearestLevel(c.stored), c.nearest) << c.stored;
  }
  // What a level carries, against the tables' lowest level of a parameter.
  EXPECT_TRUE(Carries(VqLevel::kStandard, 1));
  EXPECT_FALSE(Carries(VqLevel::kStandard, 2));
  EXPECT_FALSE(Carries(VqLevel::kLevel2, 3));
  EXPECT_TRUE(Carries(VqLevel::kLevel3, 3));
}

}  // namespace
