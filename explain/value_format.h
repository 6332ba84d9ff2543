// A parameter's value bytes as a person reads them, in the unit of its format: pan as L/C/R,
// signed values with their sign, notes by name (60 = C3), switches as Off/On, channels 1-16,
// effect types by name, effect parameters in their units (seconds, milliseconds, hertz, dB,
// dry/wet balance). A value the format does not name is shown in hexadecimal, never guessed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tables/names.h"

namespace explain {

// What a format needs to know of the block beside the bytes.
struct ValueContext {
  tables::Effect effect = tables::Effect::kReverb;  // the list an effect type is named from
  bool multiPartBlock = false;                      // key assign 2 = Inst exists only there
  bool normalPart = true;  // a voice has a General MIDI name only on a normal part
};

std::string FormatValue(tables::ValueFormat format, std::span<const std::uint8_t> bytes,
                        const ValueContext& context = {});

// An effect parameter's value as its type's row shows it. `bytes` as stored: one byte, or the
// 2-byte word (MSB * 128 + LSB) of variation parameters 1-10.
std::string FormatEffectValue(const tables::EffectParameterName& row,
                              std::span<const std::uint8_t> bytes);

// 60 = C3: pitch class of n mod 12, octave n div 12 - 2.
std::string NoteName(unsigned note);

// A prefix and a number: "Part " and 3 give "Part 3" (appended rather than concatenated,
// which gives GCC 12 no false -Wrestrict alarm).
std::string Prefixed(std::string_view prefix, long long value);

// "0x7F", or "0x01 0x00" for several bytes.
std::string HexText(std::span<const std::uint8_t> bytes);

}  // namespace explain
