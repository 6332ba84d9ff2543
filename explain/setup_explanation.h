// The explanation of a song's set-up: every setting the state before its first note holds
// apart from power-on, named and grouped as for a dump, with the event it came from. As for a
// dump, a drum note's power-on value is its kit's row for the kit in force, and an effect
// parameter's the row of the effect type in force, shown in that type's units.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "explain/explanation.h"
#include "explain/song_setup.h"

namespace explain {

// The settings of `setup` that differ from power-on, in address order, then the channels'
// values, each with the event that set it last; also those that an event set to their
// power-on value (outcome "unchanged", listed with --all).
Explanation ExplainSetup(const SongSetup& setup);

// One channel's value that no parameter holds.
struct ChannelValue {
  int channel;
  ChannelField field;
};

// The given parameters and channel values of `state`, in that order, as settings named and
// grouped as in an explanation (no origin, outcome "sent" where they differ from power-on, as
// the state's effect types and kits load it).
std::vector<Setting> SettingsOf(const state::ToneState& state,
                                std::span<const state::ParameterInfo* const> parameters,
                                std::span<const ChannelValue> channels);

}  // namespace explain
