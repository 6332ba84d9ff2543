// Every value format shows its values as the names file says, and what it cannot name in hex;
// effect parameters by what their type's rows make of them.
#include "explain/value_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using explain::FormatValue;
using explain::ValueContext;
using tables::Effect;
using tables::ValueFormat;
using F = ValueFormat;

// One call of FormatValue: the format, the bytes handed to it and the text expected back, whether
// that is a name, a number with its unit or the hexadecimal fallback.
struct Case {
  ValueFormat format;
  // The number of bytes is part of the case: 0x01 0x02 given to kNumber, which reads one byte, is
  // expected in hexadecimal.
  std::vector<std::uint8_t> bytes;
  std::string shown;
  // Entries that stop after the text get the default context: the reverb list, no multi-part
  // block, a normal part. Program 25 in bank 0/0 therefore shows its voice name unless drumPart is
  // given.
  ValueContext context = {};
};

TEST(ValueFormat, ShowsEachFormatInItsUnit) {
  const ValueContext drumPart{Effect::kReverb, true, false};
  const ValueContext drumBlock{Effect::kReverb, false, true};
  const ValueContext insertion{Effect::kInsertion, false, true};
  const ValueContext chorus{Effect::kChorus, false, true};
  const Case cases[] = {
      {F::kNumber, {0x6E}, "110"},
      {F::kSigned64, {0x40}, "0"},
      {F::kSigned64, {0x45}, "+5"},
      {F::kSigned64, {0x34}, "-12"},
      {F::kPan, {0x00}, "Random"},
      {F::kPan, {0x01}, "L63"},
      {F::kPan, {0x3F}, "L1"},
      {F::kPan, {0x40}, "C"},
      {F::kPan, {0x41}, "R1"},
      {F::kPan, {0x7F}, "R63"},
      {F::kNote, {0x00}, "C-2"},
      {F::kNote, {0x3C}, "C3"},
      {F::kNote, {0x26}, "D1"},
      {F::kNote, {0x3D}, "C#3"},
      {F::kNote, {0x7F}, "G8"},
      {F::kSwitch, {0x00}, "Off"},
      {F::kSwitch, {0x01}, "On"},
      {F::kSwitch, {0x02}, "0x02"},
      {F::kChannel, {0x00}, "1"},
      {F::kChannel, {0x0F}, "16"},
      {F::kChannel, {0x7F}, "Off"},
      {F::kChannel, {0x10}, "0x10"},
      {F::kPart, {0x09}, "Part 10"},
      {F::kPart, {0x40}, "A/D 1"},
      {F::kPart, {0x41}, "A/D 2"},
      {F::kPart, {0x7F}, "Off"},
      {F::kPart, {0x20}, "0x20"},
      {F::kEffectType, {0x02, 0x01}, "Room 2"},
      {F::kEffectType, {0x42, 0x00}, "Celeste 1", chorus},
      {F::kEffectType, {0x49, 0x00}, "Distortion", insertion},
      {F::kEffectType, {0x05, 0x00}, "0x05 0x00", chorus},  // a variation type, not a chorus one
      {F::kEffectType, {0x7E, 0x05}, "0x7E 0x05", insertion},
      {F::kProgram, {0x00, 0x00, 0x19}, "bank 0/0, program 25 (Acoustic Guitar (steel))"},
      {F::kProgram, {0x00, 0x0C, 0x1E}, "bank 0/12, program 30"},
      {F::kProgram, {0x00, 0x00, 0x19}, "bank 0/0, program 25", drumPart},
      {F::kProgram, {0x7F, 0x00, 0x08}, "bank 127/0, program 8 (Room Kit)", drumPart},
      // The drum kits by their General MIDI names, on any part; a program no kit has stays
      // unnamed, and so does another drum bank.
      {F::kProgram, {0x7F, 0x00, 0x00}, "bank 127/0, program 0 (Standard Kit)"},
      {F::kProgram, {0x7F, 0x00, 0x10}, "bank 127/0, program 16 (Power Kit)", drumPart},
      {F::kProgram, {0x7F, 0x00, 0x19}, "bank 127/0, program 25 (Analog Kit)", drumPart},
      {F::kProgram, {0x7F, 0x00, 0x38}, "bank 127/0, program 56 (SFX Kit)", drumPart},
      {F::kProgram, {0x7F, 0x00, 0x01}, "bank 127/0, program 1", drumPart},
      {F::kProgram, {0x7F, 0x01, 0x00}, "bank 127/1, program 0", drumPart},
      {F::kProgram, {0x7E, 0x00, 0x00}, "bank 126/0, program 0", drumPart},
      {F::kPartMode, {0x00}, "Normal"},
      {F::kPartMode, {0x01}, "Drum"},
      {F::kPartMode, {0x03}, "Drum Setup 2"},
      {F::kPartMode, {0x06}, "0x06"},
      {F::kMonoPoly, {0x00}, "Mono"},
      {F::kMonoPoly, {0x01}, "Poly"},
      {F::kKeyAssign, {0x02}, "Inst", drumPart},
      {F::kKeyAssign, {0x02}, "0x02", drumBlock},
      {F::kKeyAssign, {0x01}, "Multi", drumBlock},
      {F::kConnection, {0x00}, "Insertion"},
      {F::kConnection, {0x01}, "System"},
      {F::kHex, {0x00}, "0x00"},
      {F::kNibbles, {0x00, 0x04, 0x00, 0x00}, "0.0 cents"},
      {F::kNibbles, {0x00, 0x04, 0x06, 0x04}, "+10.0 cents"},
      {F::kNibbles, {0x00, 0x03, 0x0F, 0x0E}, "-0.2 cents"},
      {F::kNibbles, {0x00, 0x08, 0x00, 0x00}, "0x00 0x08 0x00 0x00"},  // past 2047
      {F::kNibbles, {0x08, 0x00}, "0.0 Hz"},
      {F::kNibbles, {0x07, 0x04}, "-1.2 Hz"},
      {F::kNibbles, {0x08, 0x10}, "0x08 0x10"},
      {F::kWord, {0x27, 0x08}, "5000"},
      {F::kEqType, {0x04}, "Concert"},
      {F::kEqType, {0x05}, "0x05"},
      {F::kEqShape, {0x01}, "Peaking"},
      {F::kTenths, {0x07}, "0.7"},
      {F::kTenths, {0x78}, "12.0"},
      {F::kInputGain, {0x01}, "Line"},
      {F::kGroup, {0x00}, "Off"},
      {F::kGroup, {0x03}, "3"},
      // No format names a byte that is no data byte, nor bytes of another size.
      {F::kNumber, {0x85}, "0x85"},
      {F::kPan, {0x80}, "0x80"},
      {F::kNumber, {0x01, 0x02}, "0x01 0x02"},
      {F::kProgram, {0x00, 0x00}, "0x00 0x00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatValue(c.format, c.bytes, c.context), c.shown)
        << tables::FormatWord(c.format) << " " << explain::HexText(c.bytes);
  }
}

// An effect parameter as the rows of its type name it: one row per format word and per value
// table, the values at the edges of each word's shape.
struct EffectCase {
  // Effect, type bytes and parameter number together are the key for the row lookup; the remaining
  // members are the input and the two expected results.
  Effect effect;
  std::uint8_t msb;
  std::uint8_t lsb;
  // Counted from 1, as the entries use it.
  unsigned parameter;
  std::vector<std::uint8_t> bytes;  // as stored: one byte, or the word of variation 1-10
  // Checked apart from the value, since a wrong row with the same format could still give the
  // right text.
  std::string name;
  std::string shown;
};

TEST(EffectValueFormat, ShowsEachEffectParameterInItsUnit) {
  const Effect R = Effect::kReverb;
  const Effect C = Effect::kChorus;
  const Effect V = Effect::kVariation;
  const Effect I = Effect::kInsertion;
  const EffectCase cases[] = {
      // Hall 2 takes the rows of every hall.
      {R, 0x01, 0x01, 1, {23}, "Reverb Time", "2.6 s"},
      {R, 0x01, 0x00, 1, {69}, "Reverb Time", "30.0 s"},
      {R, 0x01, 0x00, 1, {70}, "Reverb Time", "70"},  // past the table: the plain number
      {R, 0x01, 0x00, 2, {10}, "Diffusion", "10"},
      {R, 0x01, 0x00, 3, {10}, "Initial Delay", "15.8 ms"},
      {R, 0x01, 0x00, 4, {0}, "HPF Cutoff", "Thru"},
      {R, 0x01, 0x00, 5, {60}, "LPF Cutoff", "Thru"},
      {R, 0x01, 0x00, 10, {76}, "Dry/Wet", "D<W12"},
      {R, 0x01, 0x00, 10, {52}, "Dry/Wet", "D12>W"},
      {R, 0x01, 0x00, 10, {64}, "Dry/Wet", "D=W"},
      {R, 0x01, 0x00, 10, {1}, "Dry/Wet", "D63>W"},
      {R, 0x01, 0x00, 10, {127}, "Dry/Wet", "D<W63"},
      {R, 0x01, 0x00, 10, {0}, "Dry/Wet", "0"},
      {R, 0x01, 0x00, 13, {64}, "Er/Rev Balance", "E=R"},
      {R, 0x01, 0x00, 13, {70}, "Er/Rev Balance", "E<R6"},
      {R, 0x01, 0x00, 13, {4}, "Er/Rev Balance", "E60>R"},
      {R, 0x01, 0x00, 14, {5}, "High Damp", "0.5"},
      {R, 0x01, 0x00, 15, {0x34}, "Feedback Level", "-12"},
      {R, 0x10, 0x00, 6, {10}, "Width", "3.1 m"},
      {C, 0x41, 0x02, 1, {10}, "LFO Frequency", "0.42 Hz"},
      {C, 0x41, 0x00, 4, {127}, "Delay Offset", "50.0 ms"},
      {C, 0x41, 0x00, 6, {34}, "EQ Low Frequency", "1.0 kHz"},
      {C, 0x41, 0x00, 7, {0x45}, "EQ Low Gain", "+5 dB"},
      {C, 0x41, 0x00, 7, {0x40}, "EQ Low Gain", "0 dB"},
      {C, 0x41, 0x00, 7, {0x34}, "EQ Low Gain", "-12 dB"},
      {C, 0x41, 0x00, 15, {1}, "Input Mode", "Stereo"},
      {C, 0x43, 0x00, 14, {0x44}, "LFO Phase Difference", "+12 deg"},
      {C, 0x43, 0x00, 14, {0x40}, "LFO Phase Difference", "0 deg"},
      {C, 0x43, 0x00, 14, {0x00}, "LFO Phase Difference", "-192 deg"},
      // Variation parameters 1-10 are words: 27 08 is 5000.
      {V, 0x05, 0x00, 1, {0x27, 0x08}, "Lch Delay", "500.0 ms"},
      {V, 0x05, 0x00, 1, {0x00, 0x05}, "Lch Delay", "0.5 ms"},
      {V, 0x05, 0x00, 5, {0x00, 0x34}, "Feedback Level", "-12"},
      {V, 0x08, 0x00, 4, {0x00, 0x02}, "Input Select", "L&R"},
      {V, 0x09, 0x01, 1, {0x00, 0x01}, "Type", "L-H"},
      {V, 0x09, 0x00, 2, {0x00, 0x0A}, "Room Size", "1.7 m"},
      {V, 0x0A, 0x00, 1, {0x00, 0x01}, "Type", "Type B"},
      {V, 0x14, 0x00, 1, {0x00, 0x7F}, "Delay Time", "400.0 ms"},
      {V, 0x14, 0x00, 1, {0x01, 0x00}, "Delay Time", "128"},  // a word past the table
      {V, 0x47, 0x00, 4, {0x00, 0x01}, "Pan Direction", "L->R"},
      {V, 0x4B, 0x00, 2, {0x00, 0x03}, "Amp Type", "Tube"},
      {V, 0x05, 0x00, 11, {0}, "HPF Cutoff", "Thru"},  // parameters 11-16 are single bytes
      // Insertion parameters 1-10 are single bytes.
      {I, 0x49, 0x00, 1, {0x30}, "Drive", "48"},
      {I, 0x49, 0x00, 4, {60}, "LPF Cutoff", "Thru"},
      // No row names a byte that is no data byte; a word's byte of 0x80 or more is no data.
      {R, 0x01, 0x00, 2, {0x80}, "Diffusion", "0x80"},
      {V, 0x05, 0x00, 1, {0x27, 0x88}, "Lch Delay", "0x27 0x88"},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(std::string(tables::EffectWord(c.effect)) + " " + explain::HexText({&c.msb, 1}) +
                 " " + explain::HexText({&c.lsb, 1}) + " parameter " + std::to_string(c.parameter));
    const std::optional<tables::EffectParameterName> row =
        tables::FindEffectParameterName(c.effect, c.msb, c.lsb, c.parameter);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->name, c.name);
    EXPECT_EQ(explain::FormatEffectValue(*row, c.bytes), c.shown);
  }
}

}  // namespace
