// What a song sets up: the tone generator's state as the file leaves it just before its first
// note, played in play order through the model, with where each setting came from, the events
// the model cannot follow and those outside it. Or, for a file's bulk dump alone, the state its
// blocks leave.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "state/channel_fields.h"
#include "state/tone_state.h"

namespace explain {

// An event of the file: its track (0 for the first), its tick, and for an event that changed
// a setting what it is, as `pellum show` names it ("Control Change 7 = 80 ch 1 (Volume)").
struct EventPlace {
  std::uint32_t track = 0;
  std::uint64_t tick = 0;
  std::string event;
};

// The per-channel values the model holds that no parameter does (explain lists those of
// state::kSettingFields).
using state::ChannelField;
using state::ChannelFieldName;
using state::ChannelFieldValue;

struct SongSetup {
  state::ToneState state;
  bool noteFound = false;  // false: the file has no Note On, the state is the one at its end
  EventPlace firstNote;
  std::size_t followed = 0;  // events that changed the state
  // The events the model cannot follow, with what they are and why; and apart from them the
  // events outside the model, which change nothing it holds, with what they are.
  struct Unfollowed {
    EventPlace place;
    std::string reason;
  };
  std::vector<Unfollowed> unfollowed;
  std::vector<Unfollowed> outside;

  // Where the value of a memory byte or a channel's value came from; null when nothing
  // before the note changed it (or a System On brought it back).
  const EventPlace* OriginOfByte(state::Address address) const;
  const EventPlace* OriginOfChannel(int channel, ChannelField field) const;

  // For the walk: the events that changed something, and per byte and per channel value the
  // one that changed it last (an index into places + 1; 0: none).
  std::vector<EventPlace> places;
  std::vector<std::uint32_t> byteOrigin;
  std::array<std::array<std::uint32_t, state::kChannelFieldCount>, 16> channelOrigin{};
};

// Plays the file up to its first Note On (velocity above 0, any channel); every event before
// it goes to the model.
SongSetup PlayToFirstNote(std::span<const std::uint8_t> file);

// Plays only the VQ bulk dump blocks of track `dumpTrack` (0 for the first) from power-on: the
// state the dump leaves.
SongSetup PlayDump(std::span<const std::uint8_t> file, std::uint32_t dumpTrack);

}  // namespace explain
