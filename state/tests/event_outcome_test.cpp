// Every kind of event the model meets, and what it makes of it: followed, outside the model
// (it can change nothing the model holds) or cannot be followed (it may change what the model
// holds in a way the model cannot tell). An event that is not followed leaves the state as it
// was, and says what it is.
#include <gtest/gtest.h>

#include <vector>

#include "state/tone_state.h"
#include "tests/support/hex.h"
#include "tools/dumpgen/bulk_block.h"

namespace state {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::Hex;

// One row of the table: the messages that prepare the state, the event under test in the form
// Apply takes, and the outcome expected of it.
struct OutcomeCase {
  const char* what;
  std::vector<const char*> before;  // followed first, on a state at power-on
  Bytes event;
  Outcome outcome;
};

// Builds a bulk dump in the play order's form: F0 is put in front of the generated body, and no
// file length comes between them.
Bytes Bulk(Address address, const Bytes& data) {
  Bytes message{0xF0};
  const Bytes body = dumpgen::BulkBody(0, address, data);
  message.insert(message.end(), body.begin(), body.end());
  return message;
}

// Short names that keep the rows below readable. kNoEffect and kOutside both leave the state
// alone, but only kOutside comes with a reason.
constexpr Outcome kFollowed = Outcome::kFollowed;
constexpr Outcome kNoEffect = Outcome::kNoEffect;
constexpr Outcome kOutside = Outcome::kOutsideModel;
constexpr Outcome kCannot = Outcome::kCannotFollow;

// Built at the first call, because Hex and Bulk run at run time. A row expected to be followed
// must really change the state, or the test's last comparison fails. That is why the GM System On
// rows first set a volume with B0 07 10: the reset then has something to undo. Data entry rows use
// the same list to select their parameter beforehand.
const std::vector<OutcomeCase>& Cases() {
  // The address rows sit on the edges of the memory map. A part's first block has 41 entries, 00
  // to 28 hex, and its second starts at 30. Two bytes written at 08 00 28 thus reach 29, past the
  // block, and two at 08 00 2F run from the gap into 30; both mix held and unheld addresses and
  // cannot be followed. A write wholly outside, such as 03 00 12 just past the 18 insertion
  // entries, is outside the model. Drum set-ups end at 33 and a drum note at byte 0F, so 34 24 00
  // and 30 24 10 are outside too.
  static const std::vector<OutcomeCase> cases = {
      // VQ messages to addresses the tables hold, and the voice's bytes one at a time.
      {"a part's volume", {}, Hex("F0 43 10 4C 08 03 0B 20 F7"), kFollowed},
      {"a part's bank MSB alone", {}, Hex("F0 43 10 4C 08 03 01 08 F7"), kFollowed},
      {"a part's bank LSB alone", {}, Hex("F0 43 10 4C 08 03 02 0C F7"), kFollowed},
      {"a part's program alone", {}, Hex("F0 43 10 4C 08 03 03 50 F7"), kFollowed},
      {"the tenth part's program alone", {}, Hex("F0 43 10 4C 08 09 03 19 F7"), kFollowed},
      {"one byte of an effect type", {}, Hex("F0 43 10 4C 02 01 00 05 F7"), kCannot},
      {"the second byte of an effect type", {}, Hex("F0 43 10 4C 02 01 01 05 F7"), kCannot},
      {"a part's last parameter and a byte past it",
       {},
       Hex("F0 43 10 4C 08 00 28 00 00 F7"),
       kCannot},
      {"a VQ message of an unknown kind", {}, Hex("F0 43 50 4C 08 00 0B 20 F7"), kCannot},
      {"a dump request", {}, Hex("F0 43 20 4C 08 00 00 F7"), kNoEffect},

      // VQ messages to addresses no table holds.
      {"display text", {}, Hex("F0 43 10 4C 06 00 00 48 65 6C 6C 6F F7"), kOutside},
      {"a display bitmap", {}, Hex("F0 43 10 4C 07 00 00 01 02 03 F7"), kOutside},
      {"an insertion parameter past the tables", {}, Hex("F0 43 10 4C 03 00 12 05 F7"), kOutside},
      {"a second insertion effect", {}, Hex("F0 43 10 4C 03 01 00 49 00 F7"), kOutside},
      {"a part parameter of later models", {}, Hex("F0 43 10 4C 08 03 72 40 F7"), kOutside},
      {"another part parameter of later models", {}, Hex("F0 43 10 4C 08 03 77 40 F7"), kOutside},
      {"the 17th part", {}, Hex("F0 43 10 4C 08 10 0B 40 F7"), kOutside},
      {"the 32nd part's voice", {}, Hex("F0 43 10 4C 08 1F 01 00 00 05 F7"), kOutside},
      {"a third A/D part", {}, Hex("F0 43 10 4C 10 02 00 01 F7"), kOutside},
      {"a fifth drum set-up", {}, Hex("F0 43 10 4C 34 24 00 40 F7"), kOutside},
      {"a drum note's byte past its table", {}, Hex("F0 43 10 4C 30 24 10 40 F7"), kOutside},
      {"a bulk block of display text", {}, Bulk(0x060000, {0x48, 0x69}), kOutside},
      {"a write that runs from a gap into a part's parameters",
       {},
       Hex("F0 43 10 4C 08 00 2F 01 02 F7"),
       kCannot},
      {"a bulk block that runs from a gap into a part's parameters",
       {},
       Bulk(0x08002E, {1, 2, 3}),
       kCannot},
      {"a system command no table holds", {}, Hex("F0 43 10 4C 00 00 7F 00 F7"), kCannot},
      {"a drum set-up reset", {}, Hex("F0 43 10 4C 00 00 7D 00 F7"), kCannot},
      {"a bulk block in the system's addresses", {}, Bulk(0x000010, {1}), kCannot},

      // Messages of the same maker for another model, and of other makers.
      {"a parameter change for another model", {}, Hex("F0 43 10 49 00 00 7E 00 F7"), kOutside},
      {"a maker's message with no model", {}, Hex("F0 43 73 01 02 03 F7"), kOutside},
      {"another maker's reset", {}, Hex("F0 41 10 42 12 40 00 7F 00 41 F7"), kCannot},
      {"another maker's message", {}, Hex("F0 44 00 00 01 F7"), kCannot},

      // Universal messages.
      {"the GM System On", {"B0 07 10"}, Hex("F0 7E 7F 09 01 F7"), kFollowed},
      {"the GM System On for device number 1", {"B0 07 10"}, Hex("F0 7E 00 09 01 F7"), kFollowed},
      {"a GM System On for a device number the tone generator never has",
       {},
       Hex("F0 7E 10 09 01 F7"),
       kCannot},
      {"the GM System Off", {}, Hex("F0 7E 7F 09 02 F7"), kCannot},
      {"the GM2 System On", {}, Hex("F0 7E 7F 09 03 F7"), kCannot},
      {"downloadable sounds on", {}, Hex("F0 7E 7F 0A 01 F7"), kCannot},
      {"a bulk tuning dump", {}, Hex("F0 7E 7F 08 01 00 F7"), kCannot},
      {"the master volume", {}, Hex("F0 7F 7F 04 01 00 64 F7"), kFollowed},
      {"a master volume for a device number the tone generator never has",
       {},
       Hex("F0 7F 10 04 01 00 64 F7"),
       kCannot},
      {"the master fine tuning", {}, Hex("F0 7F 7F 04 03 00 40 F7"), kCannot},
      {"a global parameter control", {}, Hex("F0 7F 7F 04 05 01 01 01 01 01 00 40 F7"), kCannot},
      {"a controller destination", {}, Hex("F0 7F 7F 09 01 00 00 40 F7"), kCannot},
      {"the master balance", {}, Hex("F0 7F 7F 04 02 00 40 F7"), kOutside},
      {"a time code full frame", {}, Hex("F0 7F 7F 01 01 00 00 00 00 F7"), kOutside},
      {"a machine control command", {}, Hex("F0 7F 7F 06 02 F7"), kOutside},
      {"an identity request", {}, Hex("F0 7E 7F 06 01 F7"), kOutside},

      // Control changes.
      {"a volume", {}, Hex("B0 07 40"), kFollowed},
      {"a filter cutoff", {}, Hex("B0 4A 50"), kFollowed},
      {"the soft pedal", {}, Hex("B0 43 7F"), kOutside},
      {"the sostenuto pedal", {}, Hex("B0 42 7F"), kOutside},
      {"a portamento control", {}, Hex("B0 54 3C"), kOutside},
      {"an effect depth no parameter answers to", {}, Hex("B0 5F 00"), kOutside},
      {"a general-purpose controller", {}, Hex("B0 10 40"), kOutside},
      {"control change 75", {}, Hex("B0 4B 40"), kCannot},
      {"control change 76", {}, Hex("B0 4C 40"), kCannot},
      {"control change 77", {}, Hex("B0 4D 40"), kCannot},
      {"control change 78", {}, Hex("B0 4E 40"), kCannot},
      {"a data increment", {"B0 65 00", "B0 64 00"}, Hex("B0 60 00"), kCannot},

      // Data entries.
      {"a data entry with nothing selected", {}, Hex("B0 06 10"), kCannot},
      {"the pitch bend range", {"B0 65 00", "B0 64 00"}, Hex("B0 06 0C"), kFollowed},
      {"a registered parameter no table holds", {"B0 65 00", "B0 64 02"}, Hex("B0 06 40"), kCannot},
      {"the filter cutoff by 01/20", {"B0 63 01", "B0 62 20"}, Hex("B0 06 50"), kFollowed},
      {"the resonance by 01/21", {"B0 63 01", "B0 62 21"}, Hex("B0 06 50"), kFollowed},
      {"the attack by 01/63", {"B0 63 01", "B0 62 63"}, Hex("B0 06 50"), kFollowed},
      {"the release by 01/66", {"B0 63 01", "B0 62 66"}, Hex("B0 06 50"), kFollowed},
      {"a part's equaliser 01/30", {"B0 63 01", "B0 62 30"}, Hex("B0 06 40"), kOutside},
      {"a part's equaliser 01/35", {"B0 63 01", "B0 62 35"}, Hex("B0 06 40"), kOutside},
      {"a drum note's high pass 24/nn", {"B9 63 24", "B9 62 24"}, Hex("B9 06 40"), kOutside},
      {"a drum note's equaliser 30/nn", {"B9 63 30", "B9 62 24"}, Hex("B9 06 40"), kOutside},
      {"a drum note's equaliser 34/nn", {"B9 63 34", "B9 62 26"}, Hex("B9 06 40"), kOutside},
      {"a non-registered parameter of no known kind",
       {"B0 63 05", "B0 62 05"},
       Hex("B0 06 40"),
       kCannot},

      // What no model holds anything of.
      {"a note", {}, Hex("90 3C 40"), kNoEffect},
      {"a tempo", {}, Hex("FF 51 03 07 A1 20"), kNoEffect},
  };
  return cases;
}

// Runs the rows one by one: prepare a state, copy it, apply the event, then check the outcome, the
// reason and whether the state differs from the copy. Comparing whole states also catches an event
// that is refused but has already written part of its data.
TEST(EventOutcome, EveryKindOfEventHasItsOutcome) {
  for (const OutcomeCase& c : Cases()) {
    // Names the row in a failure message, since all rows share the same checks.
    SCOPED_TRACE(c.what);
    // A new state for each row keeps a selected parameter or a changed volume from reaching the
    // next one.
    ToneState state;
    for (const char* message : c.before) {
      // An assertion, not an expectation: if the preparation is not followed, the row's result
      // means nothing. It leaves the whole test, so the rows after it do not run.
      ASSERT_EQ(state.Apply(Hex(message)).outcome, Outcome::kFollowed) << message;
    }
    // Copied after the preparation, so the comparison below shows what the event alone did.
    const ToneState before = state;
    const ApplyResult result = state.Apply(c.event);
    // Cast to int so that a mismatch prints as plain numbers; the reason is printed beside it.
    EXPECT_EQ(static_cast<int>(result.outcome), static_cast<int>(c.outcome)) << result.reason;
    // Only these two outcomes owe the reader an explanation. A dump request, which has no effect,
    // must leave the reason empty, while display text must fill it.
    const bool told = c.outcome == kOutside || c.outcome == kCannot;
    EXPECT_EQ(result.reason.empty(), !told) << result.reason;
    if (c.outcome == kOutside || c.outcome == kCannot || c.outcome == kNoEffect) {
      // An event that is not followed must leave no trace, even where some of its bytes fall on
      // addresses the tables hold.
      EXPECT_TRUE(state == before);
    } else {
      // A followed event that changed nothing would pass unnoticed without this. A new row
      // therefore needs a value other than the one the state already has.
      EXPECT_FALSE(state == before);
    }
  }
}

// The reasons say what the event is, as the notes and `explain` show them.
TEST(EventOutcome, TheReasonSaysWhatTheEventIs) {
  // The texts are compared in full, so a change of wording has to be made here as well. Addresses
  // and message bytes appear in hex but controller numbers in decimal: B0 54 is control change 84.
  // A long message is cut after seven bytes and ends in dots.
  const struct {
    Bytes event;
    const char* reason;
  } cases[] = {
      {Hex("F0 43 10 4C 06 00 00 48 F7"),
       "a VQ parameter change to 06 00 00, an address no table holds"},
      {Hex("F0 43 10 49 00 00 7E 00 F7"), "a message for another model (F0 43 10 49 00 00 7E ...)"},
      {Hex("B0 54 3C"), "control change 84"},
      {Hex("F0 7E 10 09 01 F7"),
       "a GM System On for another device number (F0 7E 10 09 01), which the tone generator "
       "takes or ignores by its own"},
  };
  for (const auto& c : cases) {
    ToneState state;
    EXPECT_EQ(state.Apply(c.event).reason, c.reason);
  }
  // This reason depends on earlier messages, so it needs one state across three calls and does not
  // fit the table above.
  ToneState state;
  // Controllers 63 and 62 hex select the high and low byte of a non-registered parameter, here 01
  // and 30. The selection itself is not under test, so its result is not looked at.
  state.Apply(Hex("B0 63 01"));
  state.Apply(Hex("B0 62 30"));
  // The data entry carries only a value; the 01/30 in the text can come only from the selection
  // the state remembers.
  EXPECT_EQ(state.Apply(Hex("B0 06 40")).reason,
            "a data entry for non-registered parameter 01/30, which no table holds");
}

}  // namespace
}  // namespace state
