// Every value format shows its values as the names file says, and what it cannot name in hex.
#include "explain/value_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using explain::FormatValue;
using explain::ValueContext;
using tables::Effect;
using tables::ValueFormat;
using F = ValueFormat;

struct Case {
  ValueFormat format;
  std::vector<std::uint8_t> bytes;
  std::string shown;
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
      {F::kProgram, {0x7F, 0x00, 0x08}, "bank 127/0, program 8", drumPart},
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

}  // namespace
