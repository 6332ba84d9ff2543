// Choosing a port by number, whole name or part of a name.
#include "midi/port_match.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::vector<std::string> kPorts = {"tg:out", "Keyboard:out", "keyboard-2:out", "tg"};

TEST(PortMatch, ChoosesByNumberWholeNameOrTheOneNameThatHoldsTheText) {
  struct Case {
    const char* text;
    unsigned index;
  } const cases[] = {
      {"0", 0},          // a number
      {"3", 3},          // the last number
      {"tg", 3},         // a whole name wins over names that hold it
      {"tg:out", 0},     // a whole name
      {"TG:O", 0},       // part of one name, letter case aside
      {"board-2", 2},    // part of one name
      {"Keyboard:", 1},  // part of one name only: keyboard-2 does not hold "keyboard:"
  };
  for (const Case& c : cases) {
    const midi::PortChoice choice = midi::MatchPort(kPorts, c.text, "input");
    ASSERT_TRUE(choice.index) << c.text << ": " << choice.error;
    EXPECT_EQ(*choice.index, c.index) << c.text;
  }
}

TEST(PortMatch, NoneOrSeveralIsAnErrorThatListsThePorts) {
  struct Case {
    const char* text;
    const char* error;
  } const cases[] = {
      {"piano",
       "no MIDI input port matches 'piano'; there are: 0 tg:out, 1 Keyboard:out, "
       "2 keyboard-2:out, 3 tg"},
      {"keyboard",
       "'keyboard' matches 2 MIDI input ports: 1 Keyboard:out, 2 keyboard-2:out; "
       "give more of the name, or the number"},
      {"4",
       "there is no MIDI input port 4; there are: 0 tg:out, 1 Keyboard:out, "
       "2 keyboard-2:out, 3 tg"},
      {"",
       "there are 4 MIDI input ports, choose one with --port; there are: 0 tg:out, "
       "1 Keyboard:out, 2 keyboard-2:out, 3 tg"},
  };
  for (const Case& c : cases) {
    const midi::PortChoice choice = midi::MatchPort(kPorts, c.text, "input");
    EXPECT_FALSE(choice.index) << c.text;
    EXPECT_EQ(choice.error, c.error);
  }
}

TEST(PortMatch, WithoutATextTheOnlyPortIsChosenAndNoPortIsAnError) {
  const std::vector<std::string> one = {"tg:in"};
  EXPECT_EQ(midi::MatchPort(one, "", "output").index, 0u);
  const midi::PortChoice none = midi::MatchPort({}, "tg", "output");
  EXPECT_FALSE(none.index);
  EXPECT_EQ(none.error,
            "there is no MIDI output port; connect the tone generator and see 'pellum ports'");
}

}  // namespace
