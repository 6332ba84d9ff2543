// The values of a channel that the model holds and no parameter does, by name: what the
// comparison of two states and explain's "Channel n" lines read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "state/tone_state.h"

namespace state {

enum class ChannelField : std::uint8_t {
  kBankSelectHeld,
  kParameterSelected,
  kModulation,
  kExpression,
  kSustain,
  kPitchBend,
};
inline constexpr std::size_t kChannelFieldCount = 6;

// Every field, in the order the comparison lists them.
inline constexpr ChannelField kChannelFields[] = {
    ChannelField::kBankSelectHeld, ChannelField::kParameterSelected, ChannelField::kModulation,
    ChannelField::kExpression,     ChannelField::kSustain,           ChannelField::kPitchBend,
};
// The fields a song sets as settings, as explain lists them: all but the parameter selected,
// which only the next data entry reads.
inline constexpr ChannelField kSettingFields[] = {
    ChannelField::kBankSelectHeld, ChannelField::kModulation, ChannelField::kExpression,
    ChannelField::kSustain,        ChannelField::kPitchBend,
};

// The field's bytes: bank MSB and LSB held (0xFF: none); the parameter selected as 0 (a
// registered one) or 1 (non-registered) and its MSB and LSB, 7F 7F 7F for none; one byte for
// the controllers; the pitch bend's 14 bits as MSB and LSB.
std::vector<std::uint8_t> ChannelFieldValue(const ChannelState& channel, ChannelField field);
// "Bank Select Held", "Parameter Selected", "Modulation", "Expression", "Sustain", "Pitch Bend".
std::string_view ChannelFieldName(ChannelField field);

}  // namespace state
