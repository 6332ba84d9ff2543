/*
 * Turns raw data bytes into readable text according to a value format, and falls back to listing
 * the bytes in hex when the format has no text for them. An empty string is the internal signal
 * for "no name": the helpers return it and the public entry points replace it, so a helper must
 * not return it for a value it can show. Plain values go through one dispatcher that checks the
 * byte count where its format needs it. Effect parameters are first reduced to one number, from a
 * single byte or a two-byte word, and reach the plain path only when that yields nothing. No state
 * is kept between calls; the tables are constant.
 */
#include "explain/value_format.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "tables/hex_text.h"

namespace explain {
namespace {

using tables::ValueFormat;

// The name of `value` in a list that starts at 0; empty past its end.
template <std::size_t N>
std::string_view Named(const std::string_view (&names)[N], unsigned value) {
  // The bound comes from the array itself, so a name appended to a list is picked up without
  // another change here.
  return value < N ? names[value] : std::string_view{};
}

// In this and the following lists the position is the data byte, so reordering entries changes
// what stored values mean; kPartMode, for example, shows 3 as "Drum Setup 2".
constexpr std::string_view kSwitch[] = {"Off", "On"};
constexpr std::string_view kPartMode[] = {"Normal",       "Drum",         "Drum Setup 1",
                                          "Drum Setup 2", "Drum Setup 3", "Drum Setup 4"};
constexpr std::string_view kMonoPoly[] = {"Mono", "Poly"};
constexpr std::string_view kKeyAssign[] = {"Single", "Multi", "Inst"};
constexpr std::string_view kConnection[] = {"Insertion", "System"};
constexpr std::string_view kEqType[] = {"Flat", "Jazz", "Pops", "Rock", "Concert"};
constexpr std::string_view kEqShape[] = {"Shelving", "Peaking"};
constexpr std::string_view kInputGain[] = {"Mic", "Line"};

std::string Signed(int value) { return value > 0 ? Prefixed("+", value) : std::to_string(value); }

// A value in tenths with one decimal and its sign: -12 gives "-1.2", 0 gives "0.0".
std::string SignedTenths(int tenths) {
  // The sign is split off first because integer division drops it for small values: -2 gives whole
  // 0 and fraction 2, and must still read "-0.2".
  const int whole = std::abs(tenths) / 10;
  const int fraction = std::abs(tenths) % 10;
  std::string text = Prefixed(tenths > 0 ? "+" : tenths < 0 ? "-" : "", whole);
  text += '.';
  text += std::to_string(fraction);
  return text;
}

std::string Pan(unsigned value) {
  if (value == 0) return "Random";
  // Counts down towards the centre: 1 gives "L63" and 63 gives "L1", while 127 on the other side
  // gives "R63".
  if (value < 64) return Prefixed("L", 64 - static_cast<long>(value));
  if (value == 64) return "C";
  return Prefixed("R", static_cast<long>(value) - 64);
}

// Bytes that carry 4 bits each in their low nibble, first byte most significant; -1 when a
// byte holds more than its nibble.
long Nibbles(std::span<const std::uint8_t> bytes) {
  long value = 0;
  for (std::uint8_t byte : bytes) {
    if (byte > 0x0F) return -1;
    // 00 04 06 04 adds up to 4 * 256 + 6 * 16 + 4 = 1124.
    value = value * 16 + byte;
  }
  return value;
}

// The General MIDI drum kits by their program numbers (bank 127/0).
std::string_view DrumKitName(unsigned program) {
  // The numbers have gaps, so a program without a kit yields an empty name and Program leaves out
  // the parentheses.
  switch (program) {
    case 0:
      return "Standard Kit";
    case 8:
      return "Room Kit";
    case 16:
      return "Power Kit";
    case 24:
      return "Electronic Kit";
    case 25:
      return "Analog Kit";
    case 32:
      return "Jazz Kit";
    case 40:
      return "Brush Kit";
    case 48:
      return "Orchestra Kit";
    case 56:
      return "SFX Kit";
  }
  return {};
}

std::string Program(std::span<const std::uint8_t> bytes, const ValueContext& context) {
  // Reads three bytes unconditionally; Shown checks the size before calling.
  const unsigned bankMsb = bytes[0];
  const unsigned bankLsb = bytes[1];
  const unsigned program = bytes[2];
  std::string text = Prefixed("bank ", bankMsb);
  text += Prefixed("/", bankLsb);
  text += Prefixed(", program ", program);
  if (bankMsb == 0 && bankLsb == 0 && context.normalPart) {
    text += " (";
    text += tables::GmProgramName(program);
    text += ')';
  } else if (bankMsb == 127 && bankLsb == 0 && !DrumKitName(program).empty()) {
    text += " (";
    text += DrumKitName(program);
    text += ')';
  }
  return text;
}

// "D<W12" for the dry/wet balance, "E=R" for early reflections against reverb: 64 is even,
// below it the first side leads, above it the second; 0 and what lies past 127 are plain.
std::string Balance(unsigned v, std::string_view first, std::string_view second) {
  // A two-byte word can exceed 127, so this range check is needed for effect parameters as well as
  // for the 0 case.
  if (v == 0 || v > 127) return std::to_string(v);
  std::string text(first);
  // The distance from 64 goes next to the leading side: 52 gives "D12>W", 76 gives "D<W12".
  if (v < 64) {
    text += std::to_string(64 - v);
    text += '>';
  } else {
    text += v == 64 ? "=" : "<";
  }
  text += second;
  if (v > 64) text += std::to_string(v - 64);
  return text;
}

// The formats that read one number: a byte, or an effect parameter's word. Empty for a format
// that reads something else.
std::string Scalar(ValueFormat format, unsigned v, std::string_view table) {
  switch (format) {
    case ValueFormat::kNumber:
      return std::to_string(v);
    case ValueFormat::kSigned64:
      return Signed(static_cast<int>(v) - 64);
    case ValueFormat::kTenths:
      // SignedTenths puts a "+" before positive values only, so one character is cut for those and
      // none for 0: 7 becomes "+0.7", then "0.7".
      return SignedTenths(static_cast<int>(v)).substr(v > 0 ? 1 : 0);
    case ValueFormat::kDryWet:
      return Balance(v, "D", "W");
    case ValueFormat::kErBalance:
      return Balance(v, "E", "R");
    case ValueFormat::kSigned64Db:
      return Signed(static_cast<int>(v) - 64) + " dB";
    case ValueFormat::kTenthsMs:
      return SignedTenths(static_cast<int>(v)).substr(v > 0 ? 1 : 0) + " ms";
    case ValueFormat::kPhase:
      // Three degrees a step around 64: 68 gives "+12 deg" and 0 gives "-192 deg".
      return Signed((static_cast<int>(v) - 64) * 3) + " deg";
    case ValueFormat::kTable: {
      const std::string_view shown = tables::FindEffectValueName(table, v);
      // A value the table lacks is shown as its plain number, so a kTable row never falls through
      // to hex for valid data bytes.
      return shown.empty() ? std::to_string(v) : std::string(shown);
    }
    default:
      return "";
  }
}

// The text of a value, or empty when the format has no name for it.
std::string Shown(ValueFormat format, std::span<const std::uint8_t> bytes,
                  const ValueContext& context) {
  // FormatValue keeps empty input away from here; the check guards the read of the first byte.
  const unsigned v = bytes.empty() ? 0 : bytes[0];
  switch (format) {
    case ValueFormat::kNumber:
    case ValueFormat::kSigned64:
    case ValueFormat::kTenths:
    case ValueFormat::kDryWet:
    case ValueFormat::kErBalance:
    case ValueFormat::kSigned64Db:
    case ValueFormat::kTenthsMs:
    case ValueFormat::kPhase:
      return bytes.size() == 1 ? Scalar(format, v, {}) : "";
    case ValueFormat::kTable:  // names no table by itself
      return "";
    case ValueFormat::kPan:
      return bytes.size() == 1 ? Pan(v) : "";
    case ValueFormat::kNote:
      return bytes.size() == 1 ? NoteName(v) : "";
    case ValueFormat::kSwitch:
      return std::string(Named(kSwitch, v));
    case ValueFormat::kChannel:
      // Channels are stored from 0 and shown from 1, so 15 gives "16"; 16 to 126 have no text and
      // end up in hex.
      if (v == 127) return "Off";
      return v < 16 ? std::to_string(v + 1) : "";
    case ValueFormat::kPart:
      if (v < 16) return Prefixed("Part ", v + 1);
      if (v == 64 || v == 65) return Prefixed("A/D ", v - 63);
      return v == 127 ? "Off" : "";
    case ValueFormat::kEffectType:
      if (bytes.size() != 2) return "";
      return std::string(tables::FindEffectTypeName(context.effect, bytes[0], bytes[1]));
    case ValueFormat::kProgram:
      return bytes.size() == 3 ? Program(bytes, context) : "";
    case ValueFormat::kPartMode:
      return std::string(Named(kPartMode, v));
    case ValueFormat::kMonoPoly:
      return std::string(Named(kMonoPoly, v));
    case ValueFormat::kKeyAssign:
      // "Inst" exists only in the multi part block; elsewhere 2 is shown in hex although the list
      // has a third entry.
      if (v == 2 && !context.multiPartBlock) return "";
      return std::string(Named(kKeyAssign, v));
    case ValueFormat::kConnection:
      return std::string(Named(kConnection, v));
    case ValueFormat::kHex:
      return "";
    case ValueFormat::kNibbles: {
      // The byte count picks the unit: four nibbles are tenths of a cent centred on 1024, two are
      // tenths of a hertz centred on 128. So 1124 gives "+10.0 cents", and 07 04 is 116, giving
      // "-1.2 Hz".
      const long value = Nibbles(bytes);
      if (bytes.size() == 4 && value >= 0 && value <= 2047) {
        return SignedTenths(static_cast<int>(value) - 1024) + " cents";
      }
      if (bytes.size() == 2 && value >= 0) {
        return SignedTenths(static_cast<int>(value) - 128) + " Hz";
      }
      return "";
    }
    case ValueFormat::kWord:
      // Each byte carries seven bits, hence 128 and not 256: 27 08 is 39 * 128 + 8 = 5000.
      return bytes.size() == 2 ? std::to_string(bytes[0] * 128 + bytes[1]) : "";
    case ValueFormat::kEqType:
      return std::string(Named(kEqType, v));
    case ValueFormat::kEqShape:
      return std::string(Named(kEqShape, v));
    case ValueFormat::kInputGain:
      return std::string(Named(kInputGain, v));
    case ValueFormat::kGroup:
      return v == 0 ? "Off" : std::to_string(v);
  }
  return "";
}

}  // namespace

std::string Prefixed(std::string_view prefix, long long value) {
  std::string text(prefix);
  text += std::to_string(value);
  return text;
}

std::string NoteName(unsigned note) {
  static constexpr std::string_view kPitchClasses[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                                       "F#", "G",  "G#", "A",  "A#", "B"};
  // The octave is made signed before 2 is taken off, since notes below 24 would wrap around in
  // unsigned arithmetic. Note 0 gives "C-2", note 60 gives "C3".
  return Prefixed(kPitchClasses[note % 12], static_cast<long>(note / 12) - 2);
}

std::string HexText(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (std::uint8_t byte : bytes) {
    if (!text.empty()) text += ' ';
    text += "0x" + tables::HexByte(byte);
  }
  return text;
}

std::string FormatValue(ValueFormat format, std::span<const std::uint8_t> bytes,
                        const ValueContext& context) {
  // A byte of 0x80 or more is no data byte: no format names it.
  const bool sevenBit = std::all_of(bytes.begin(), bytes.end(), [](auto b) { return b < 0x80; });
  std::string shown = sevenBit && !bytes.empty() ? Shown(format, bytes, context) : "";
  // Empty input has no hex text either, so it comes back as an empty string.
  if (shown.empty()) shown = HexText(bytes);
  return shown;
}

std::string FormatEffectValue(const tables::EffectParameterName& row,
                              std::span<const std::uint8_t> bytes) {
  const bool sevenBit = std::all_of(bytes.begin(), bytes.end(), [](auto b) { return b < 0x80; });
  std::string shown;
  if (sevenBit && bytes.size() == 1) shown = Scalar(row.format, bytes[0], row.table);
  // Joining the word here lets the single-number formats read it: 00 34 becomes 52, which
  // kSigned64 shows as "-12". FormatValue would give hex for those two bytes.
  if (sevenBit && bytes.size() == 2)
    shown = Scalar(row.format, bytes[0] * 128u + bytes[1], row.table);
  // Reached with nothing shown when a byte is 0x80 or more, the size is neither one nor two, or
  // Scalar does not read the format.
  return shown.empty() ? FormatValue(row.format, bytes) : shown;
}

}  // namespace explain
