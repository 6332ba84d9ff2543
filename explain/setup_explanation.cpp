/*
 * Turns a tone generator state into named settings, each with its value and its power-on value.
 * ExplainSetup picks the settings of a played song itself and adds the events they came from;
 * SettingsOf takes the caller's choice and adds no origins. Both go through SettingsAgainst, which
 * puts parameters before channel values and names the list last, and ExplainSetup relies on that
 * order to match settings with origins. Parameters are compared with a baseline loaded for the
 * state's own effect types and kits, channel values with plain power-on.
 */
#include "explain/setup_explanation.h"

#include <algorithm>

#include "explain/value_format.h"
#include "state/memory_map.h"
#include "tables/device_layout.h"

namespace explain {
namespace {

using state::Address;
using state::BlockGroup;

using tables::part_head::kPartMode;
using tables::part_head::kReceiveChannel;

// Ranges of different lengths count as different, because std::equal with both ends given compares
// the lengths too.
bool Differs(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  return !std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// The effect whose blocks start at the table key: reverb 020100 and 020110, chorus 020120 and
// 020130, variation 020140 to 020170, insertion 030000 to 030020.
state::EffectUnit EffectOfBlock(Address tableKey) {
  // Tested from the highest start down, so one lower bound per effect is enough: 020170 is below
  // 030000 but not below 020140, so it is variation. Any key gets an answer, so call this only for
  // a block of the group kEffect.
  if (tableKey >= 0x030000) return state::EffectUnit::kInsertion;
  if (tableKey >= 0x020140) return state::EffectUnit::kVariation;
  if (tableKey >= 0x020120) return state::EffectUnit::kChorus;
  return state::EffectUnit::kReverb;
}

// A parameter's place and bytes, for NameSettings to name, against `baseline`: power-on with
// the rows of the state's effect types and kits (state::LoadedBaseline).
Setting ParameterSetting(const state::ToneState& tone, const state::ToneState& baseline,
                         const state::ParameterInfo& parameter) {
  const state::MemoryBlock& block = *parameter.block;
  Setting setting;
  setting.blockAddress = block.address;
  setting.tableKey = block.tableKey;
  setting.tableIndex = parameter.entry;
  // Splits the address into its three bytes, the casts dropping what lies above: 0x08020B gives
  // 08, 02 and 0B.
  setting.address[0] = static_cast<std::uint8_t>(parameter.address >> 16);
  setting.address[1] = static_cast<std::uint8_t>(parameter.address >> 8);
  setting.address[2] = static_cast<std::uint8_t>(parameter.address);
  const std::span<const std::uint8_t> value = tone.Parameter(parameter.address);
  const std::span<const std::uint8_t> powerOn = baseline.Value(parameter);
  setting.value.assign(value.begin(), value.end());
  setting.powerOn.assign(powerOn.begin(), powerOn.end());
  setting.lowestLevel = parameter.lowestLevel;
  setting.differs = Differs(value, powerOn);
  // The outcome rests on the difference alone. The lowest level is noted in the setting but not
  // applied here, so a parameter of a higher level is marked as sent too.
  setting.outcome = setting.differs ? ParameterOutcome::kSent : ParameterOutcome::kUnchanged;
  // Each group fills only the place fields that belong to it; the others keep their defaults.
  switch (block.group) {
    case BlockGroup::kPart:
      setting.part = block.index;
      break;
    case BlockGroup::kAdPart:
      setting.adPart = block.index;
      break;
    case BlockGroup::kDrumSetup:
      setting.drumSetup = block.index;
      setting.note = block.note;
      break;
    case BlockGroup::kEffect: {
      const state::EffectUnit unit = EffectOfBlock(block.tableKey);
      // The cast needs state::EffectUnit and tables::Effect to number the effects alike;
      // reordering one of them alone would give blocks the wrong effect's name.
      setting.effect = std::string(tables::EffectWord(static_cast<tables::Effect>(unit)));
      setting.effectType = tone.EffectType(unit);
      break;
    }
    default:
      break;
  }
  return setting;
}

// Expects two bytes, MSB first, and either may be unset by itself: unset and 3 gives "bank LSB 3",
// 1 and 3 gives "bank 1/3".
std::string BankHeld(const std::vector<std::uint8_t>& bytes) {
  constexpr std::uint8_t kNone = state::ChannelState::kNone;
  if (bytes[0] == kNone && bytes[1] == kNone) return "none";
  if (bytes[1] == kNone) return Prefixed("bank MSB ", bytes[0]);
  if (bytes[0] == kNone) return Prefixed("bank LSB ", bytes[1]);
  return Prefixed("bank ", bytes[0]) + Prefixed("/", bytes[1]);
}

std::string ChannelShown(ChannelField field, const std::vector<std::uint8_t>& bytes) {
  switch (field) {
    case ChannelField::kBankSelectHeld:
      return BankHeld(bytes);
    case ChannelField::kPitchBend: {
      // Joins two 7-bit halves, high one first, and centres them on 8192: 64 and 0 give 0, 127 and
      // 127 give 8191, 0 and 0 give -8192. Only the plus sign has to be added, since
      // std::to_string writes the minus.
      const int bend = bytes[0] * 128 + bytes[1] - 8192;
      return bend > 0 ? Prefixed("+", bend) : std::to_string(bend);
    }
    default:
      return std::to_string(bytes[0]);
  }
}

// Fills in the group, names and shown texts here, which ParameterSetting leaves open for
// NameSettings.
Setting ChannelSetting(const state::ToneState& tone, const ChannelValue& value) {
  Setting setting;
  setting.channel = static_cast<std::int8_t>(value.channel);
  setting.group = Prefixed("Channel ", value.channel + 1);
  setting.shortName = std::string(ChannelFieldName(value.field));
  setting.name = setting.group + " " + setting.shortName;
  setting.value = ChannelFieldValue(tone.Channel(value.channel), value.field);
  setting.powerOn = ChannelFieldValue(state::PowerOn().Channel(value.channel), value.field);
  setting.shown = ChannelShown(value.field, setting.value);
  setting.powerOnShown = ChannelShown(value.field, setting.powerOn);
  setting.differs = setting.value != setting.powerOn;
  setting.outcome = setting.differs ? ParameterOutcome::kSent : ParameterOutcome::kUnchanged;
  return setting;
}

// Names the settings with the receive channels and Part Modes that `tone` holds.
void NameForState(std::vector<Setting>& settings, const state::ToneState& tone) {
  std::uint8_t receiveChannel[16];
  std::uint8_t partMode[16];
  // The part is the middle byte of the address, so the tenth part is read at 08 09. The values are
  // those of the finished state, so all settings are named by the same channels and modes,
  // whatever the file held earlier.
  for (int part = 0; part < 16; ++part) {
    const auto mid = static_cast<std::uint8_t>(part);
    receiveChannel[part] = tone.Parameter(state::MakeAddress(0x08, mid, kReceiveChannel))[0];
    partMode[part] = tone.Parameter(state::MakeAddress(0x08, mid, kPartMode))[0];
  }
  NameSettings(settings, receiveChannel, partMode);
}

std::vector<Setting> SettingsAgainst(const state::ToneState& tone, const state::ToneState& baseline,
                                     std::span<const state::ParameterInfo* const> parameters,
                                     std::span<const ChannelValue> channels) {
  std::vector<Setting> settings;
  settings.reserve(parameters.size() + channels.size());
  for (const state::ParameterInfo* parameter : parameters) {
    settings.push_back(ParameterSetting(tone, baseline, *parameter));
  }
  // Channel values must follow the parameters: ExplainSetup and CompareSetups both tell the two
  // kinds apart by index.
  for (const ChannelValue& value : channels) settings.push_back(ChannelSetting(tone, value));
  NameForState(settings, tone);
  return settings;
}

}  // namespace

// The baseline is loaded from `tone` itself, so two states with different effect types are each
// measured against their own type's row. Settings equal to power-on are returned as well, one for
// each item asked for.
std::vector<Setting> SettingsOf(const state::ToneState& tone,
                                std::span<const state::ParameterInfo* const> parameters,
                                std::span<const ChannelValue> channels) {
  return SettingsAgainst(tone, state::LoadedBaseline(tone), parameters, channels);
}

Explanation ExplainSetup(const SongSetup& setup) {
  const state::ToneState& tone = setup.state;
  const state::ToneState baseline = state::LoadedBaseline(tone);
  std::vector<const state::ParameterInfo*> parameters;
  std::vector<const EventPlace*> parameterOrigins;
  for (const state::ParameterInfo& parameter : state::Parameters()) {
    // The last event that changed any of its bytes (places are in play order).
    const EventPlace* origin = nullptr;
    for (Address a = parameter.address; a < parameter.address + parameter.size; ++a) {
      const EventPlace* byteOrigin = setup.OriginOfByte(a);
      // Comparing the pointers compares play order, because both point into the one vector
      // `places`. A two-byte parameter whose bytes were changed by the fifth and the eighth place
      // gets the eighth.
      if (byteOrigin != nullptr && (origin == nullptr || byteOrigin > origin)) origin = byteOrigin;
    }
    const bool differs = Differs(tone.Value(parameter), baseline.Value(parameter));
    // A parameter that an event changed and a later one set back to its power-on value stays in
    // the list, with the outcome "unchanged".
    if (!differs && origin == nullptr) continue;
    parameters.push_back(&parameter);
    // Pushed even when null, to keep this list in step with `parameters`; leaving one out would
    // shift the origins of all that follow.
    parameterOrigins.push_back(origin);
  }
  std::vector<ChannelValue> channels;
  std::vector<const EventPlace*> channelOrigins;
  for (int channel = 0; channel < 16; ++channel) {
    for (const ChannelField field : state::kSettingFields) {
      const EventPlace* origin = setup.OriginOfChannel(channel, field);
      const bool differs = ChannelFieldValue(tone.Channel(channel), field) !=
                           ChannelFieldValue(state::PowerOn().Channel(channel), field);
      if (!differs && origin == nullptr) continue;
      channels.push_back({channel, field});
      channelOrigins.push_back(origin);
    }
  }

  Explanation explanation;
  explanation.source = Explanation::Source::kFirstNote;
  explanation.settings = SettingsAgainst(tone, baseline, parameters, channels);
  for (std::size_t i = 0; i < explanation.settings.size(); ++i) {
    // With 40 parameters, setting 39 takes the last parameter origin and setting 42 takes
    // channelOrigins[2].
    const EventPlace* origin = i < parameterOrigins.size()
                                   ? parameterOrigins[i]
                                   : channelOrigins[i - parameterOrigins.size()];
    if (origin == nullptr) continue;
    Origin& told = explanation.settings[i].origin;
    told.track = static_cast<std::int32_t>(origin->track);
    told.tick = origin->tick;
    told.message = origin->event;
  }
  // Without a note the track and tick below are just the defaults, 0, so noteFound decides whether
  // they mean anything.
  explanation.noteFound = setup.noteFound;
  explanation.noteTrack = setup.firstNote.track;
  explanation.noteTick = setup.firstNote.tick;
  for (const SongSetup::Unfollowed& event : setup.unfollowed) {
    explanation.unfollowed.push_back({event.place.track, event.place.tick, event.reason});
  }
  for (const SongSetup::Unfollowed& event : setup.outside) {
    explanation.outside.push_back({event.place.track, event.place.tick, event.reason});
  }
  return explanation;
}

}  // namespace explain
