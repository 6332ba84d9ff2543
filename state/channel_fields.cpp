/*
 * Reads one field of a channel's state as a short run of bytes and gives its name, so callers can
 * loop over ChannelField without knowing how each field is stored.
 */
#include "state/channel_fields.h"

namespace state {

std::vector<std::uint8_t> ChannelFieldValue(const ChannelState& channel, ChannelField field) {
  switch (field) {
    case ChannelField::kBankSelectHeld:
      return {channel.heldBankMsb, channel.heldBankLsb};
    case ChannelField::kParameterSelected:
      switch (channel.selected) {
        case ChannelState::Selected::kRegistered:
          return {0, channel.rpnMsb, channel.rpnLsb};
        case ChannelState::Selected::kNonRegistered:
          return {1, channel.nrpnMsb, channel.nrpnLsb};
        case ChannelState::Selected::kNone:
          break;
      }
      // One fixed triple, so that two channels with nothing selected compare equal whatever
      // numbers they still store.
      return {0x7F, 0x7F, 0x7F};
    case ChannelField::kModulation:
      return {channel.modulation};
    case ChannelField::kExpression:
      return {channel.expression};
    case ChannelField::kSustain:
      return {channel.sustain};
    case ChannelField::kPitchBend:
      // Split into the upper and lower 7 bits: 8192 becomes 40 00.
      return {static_cast<std::uint8_t>(channel.pitchBend >> 7),
              static_cast<std::uint8_t>(channel.pitchBend & 0x7F)};
  }
  return {};
}

std::string_view ChannelFieldName(ChannelField field) {
  static constexpr std::string_view kNames[] = {"Bank Select Held", "Parameter Selected",
                                                "Modulation",       "Expression",
                                                "Sustain",          "Pitch Bend"};
  // The value is the index, so the names follow the enumerators' order; this checks only their
  // number.
  static_assert(std::size(kNames) == kChannelFieldCount);
  return kNames[static_cast<std::size_t>(field)];
}

}  // namespace state
