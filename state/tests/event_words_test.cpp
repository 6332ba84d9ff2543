// What each kind of event is called, as `pellum show` lists it and explain names the event a
// setting came from.
#include "state/event_words.h"

#include <gtest/gtest.h>

#include "tests/support/hex.h"

namespace state {
namespace {

using testing_support::Hex;

// Events are given here as the file stores them, with the length after F0 or F7, and the whole
// text must match.
TEST(DescribeEvent, NamesEveryKindOfEvent) {
  struct Case {
    const char* bytes;
    const char* text;
  };
  // The numbers follow from the bytes. Pitch bend 00 40 is 40 hex shifted left by 7, which is
  // 8192. Tempo 07 A1 20 is 500000 us, and 60000000 / 500000 gives 120 bpm. A time signature's
  // second byte is a power of two, so 06 03 is 6/8, and key signature FE is -2, two flats. The
  // size shown is the stored length, even where an F7 comes sooner. In the damaged rows a length
  // of 7F with one byte behind it gives just that byte, and a missing controller value reads as 0.
  const Case cases[] = {
      {"80 3C 40", "Note Off 60 velocity 64 ch 1"},
      {"9F 3C 64", "Note On 60 velocity 100 ch 16"},
      {"A2 3C 10", "Key Pressure 60 = 16 ch 3"},
      {"B0 07 64", "Control Change 7 = 100 ch 1 (Volume)"},
      {"B9 63 01", "Control Change 99 = 1 ch 10 (NRPN MSB)"},
      {"B0 66 01", "Control Change 102 = 1 ch 1"},
      {"C3 05", "Program Change 5 ch 4"},
      {"D0 7F", "Channel Pressure 127 ch 1"},
      {"E0 00 40", "Pitch Bend 8192 ch 1"},
      {"E0 7F 7F", "Pitch Bend 16383 ch 1"},
      {"F0 05 7E 7F 09 01 F7", "System Exclusive, 5 bytes (GM System On)"},
      {"F0 08 43 10 4C 00 00 7E 00 F7", "System Exclusive, 8 bytes (VQ System On)"},
      {"F0 09 43 10 4C 02 01 00 02 00 F7",
       "System Exclusive, 9 bytes (VQ Parameter Change 02 01 00 = 02 00)"},
      {"F0 08 43 15 4C 08 03 04 7F F7",
       "System Exclusive, 8 bytes (VQ Parameter Change 08 03 04 = 7F)"},
      {"F0 0B 43 00 4C 00 01 08 00 0B 50 1C F7",
       "System Exclusive, 11 bytes (VQ Bulk Dump 08 00 0B, 1 data byte)"},
      {"F0 07 7F 7F 04 01 64 64 F7", "System Exclusive, 7 bytes (Master Volume 100)"},
      {"F0 06 43 10 4C 00 00 F7", "System Exclusive, 6 bytes"},
      {"F0 0B 43 10 4C 00 00 7E 00 F7 00 00 00", "System Exclusive, 11 bytes"},
      {"F7 02 01 F7", "System Exclusive (continued or escaped), 2 bytes"},
      {"FF 2F 00", "End of Track"},
      {"FF 51 03 07 A1 20", "Tempo 120 bpm (500000 us per quarter note)"},
      {"FF 51 03 09 27 C0", "Tempo 100 bpm (600000 us per quarter note)"},
      {"FF 58 04 04 02 18 08", "Time Signature 4/4, 24 clocks per click, 8 32nds per quarter"},
      {"FF 58 04 06 03 24 08", "Time Signature 6/8, 36 clocks per click, 8 32nds per quarter"},
      {"FF 59 02 FE 01", "Key Signature 2 flats minor"},
      {"FF 59 02 01 00", "Key Signature 1 sharp major"},
      {"FF 03 05 50 69 61 6E 6F", "Track Name \"Piano\""},
      {"FF 01 03 41 0A 22", "Text \"A\\x0A\\x22\""},
      {"FF 21 01 02", "Port 2"},
      {"FF 7F 03 43 7B 00", "Sequencer Specific, 3 bytes"},
      {"FF 60 01 00", "Meta Event 60, 1 byte"},
      // Damaged events say what they can and never read past their bytes.
      {"FF 51 02 07 A1", "Tempo, 2 bytes"},
      {"FF 03 7F 41", "Track Name \"A\""},
      {"FF 58 81", "Time Signature, 0 bytes"},
      {"F0 83 00", "System Exclusive, 0 bytes"},
      {"FF", "System Message"},
      {"B0 07", "Control Change 7 = 0 ch 1 (Volume)"},
  };
  for (const Case& c : cases) {
    const auto bytes = Hex(c.bytes);
    // The input bytes are printed on failure, as the rows have no names.
    EXPECT_EQ(DescribeEvent(bytes), c.text) << c.bytes;
  }
}

// The play order's form: a System Exclusive event without its length, the rest as the reader
// gives it; the same words.
TEST(DescribePlayedEvent, NamesAnEventInThePlayOrdersForm) {
  // The same pairs as above, but from the form PlayOrder gives out, where only a meta event keeps
  // its length.
  struct Case {
    const char* bytes;
    const char* text;
  };
  // F0 is not counted in the size: F0 43 10 4C 08 00 07 50 F7 is nine bytes and reads as 8, the
  // length a file would store. A lone F0 therefore has 0 bytes.
  const Case cases[] = {
      {"B0 07 50", "Control Change 7 = 80 ch 1 (Volume)"},
      {"C9 10", "Program Change 16 ch 10"},
      {"F0 43 10 4C 08 00 07 50 F7",
       "System Exclusive, 8 bytes (VQ Parameter Change 08 00 07 = 50)"},
      {"F0 7E 7F 09 01 F7", "System Exclusive, 5 bytes (GM System On)"},
      {"F0 43 00 4C 00 01 08 00 0B 50 1C F7",
       "System Exclusive, 11 bytes (VQ Bulk Dump 08 00 0B, 1 data byte)"},
      {"F0", "System Exclusive, 0 bytes"},
      {"FF 51 03 07 A1 20", "Tempo 120 bpm (500000 us per quarter note)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DescribePlayedEvent(Hex(c.bytes)), c.text) << c.bytes;
  }
}

}  // namespace
}  // namespace state
