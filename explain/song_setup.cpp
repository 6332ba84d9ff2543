/*
 * Plays a file's events into the tone generator model and records, for each memory byte and
 * channel value, the last event that changed it. PlayToFirstNote feeds the walk the events before
 * the first Note On, PlayDump only the bulk dump blocks of one track. Walk copies the state when
 * it is made, so it has to exist before the first event is played. An origin is an index into
 * `places` plus one, which leaves 0 free to mean "none".
 */
#include "explain/song_setup.h"

#include <algorithm>
#include <cstring>

#include "explain/value_format.h"
#include "state/event_words.h"
#include "state/play_order.h"
#include "tables/system_exclusive.h"

namespace explain {
namespace {

// Plays events into the state and keeps, for every byte and channel value that an event
// changes, that event as its origin. The memory is compared with a copy of itself after each
// event that changed something; a copy, not a second model, so the model stays the one judge
// of what a message does.
class Walk {
 public:
  // Keeps a reference, so `setup` must outlive the walk.
  explicit Walk(SongSetup& setup) : setup_(setup) {
    setup_.byteOrigin.assign(state::kMemorySize, 0);
    const auto memory = setup_.state.Memory();
    before_.assign(memory.begin(), memory.end());
    for (std::size_t channel = 0; channel < 16; ++channel)
      channelsBefore_[channel] = setup_.state.Channel(static_cast<int>(channel));
  }

  void Play(const state::PlayedEvent& event) {
    const state::ApplyResult result = setup_.state.Apply(event.bytes);
    EventPlace place{event.track, event.tick, {}};
    if (result.outcome == state::Outcome::kCannotFollow) {
      setup_.unfollowed.push_back({place, result.reason});
      return;
    }
    if (result.outcome == state::Outcome::kOutsideModel) {
      setup_.outside.push_back({place, result.reason});
      return;
    }
    if (result.outcome != state::Outcome::kFollowed) return;
    bool changed = false;
    const auto memory = setup_.state.Memory();
    if (std::memcmp(memory.data(), before_.data(), before_.size()) != 0) {
      // The place is stored only at the end, once something is known to have changed, so this is
      // the number it will get: with 4 places stored the origin is 5, which Place looks up as
      // places[4].
      const auto origin = static_cast<std::uint32_t>(setup_.places.size() + 1);
      for (std::size_t i = 0; i < before_.size(); ++i) {
        if (memory[i] == before_[i]) continue;
        // The copy must follow at once, or the next event would be taken for the origin of this
        // change too.
        before_[i] = memory[i];
        setup_.byteOrigin[i] = origin;
      }
      changed = true;
    }
    for (std::size_t channel = 0; channel < 16; ++channel) {
      const state::ChannelState& now = setup_.state.Channel(static_cast<int>(channel));
      if (now == channelsBefore_[channel]) continue;
      for (const ChannelField field : state::kSettingFields) {
        if (ChannelFieldValue(now, field) != ChannelFieldValue(channelsBefore_[channel], field)) {
          setup_.channelOrigin[channel][static_cast<std::size_t>(field)] =
              static_cast<std::uint32_t>(setup_.places.size() + 1);
        }
      }
      // Reached also when the channel differs only in something outside kSettingFields; the event
      // then counts as followed but becomes no field's origin.
      channelsBefore_[channel] = now;
      changed = true;
    }
    if (changed) {
      place.event = state::DescribePlayedEvent(event.bytes);
      setup_.places.push_back(place);
      ++setup_.followed;
    }
  }

 private:
  SongSetup& setup_;
  std::vector<std::uint8_t> before_;
  std::array<state::ChannelState, 16> channelsBefore_;
};

// The pointer holds only while `setup` lives and its `places` do not grow.
const EventPlace* Place(const SongSetup& setup, std::uint32_t origin) {
  return origin == 0 || origin > setup.places.size() ? nullptr : &setup.places[origin - 1];
}

// A bulk dump block of any device, as the model takes one.
bool IsBulkDumpBlock(std::span<const std::uint8_t> bytes) {
  // The classifier takes the message without its leading F0.
  return !bytes.empty() && bytes[0] == 0xF0 &&
         tables::ClassifySystemExclusive(bytes.subspan(1)).kind == tables::SysExKind::kBulkDump;
}

}  // namespace

const EventPlace* SongSetup::OriginOfByte(state::Address address) const {
  const state::MemoryBlock* block = state::FindBlock(address);
  // A SongSetup that no walk has prepared has an empty byteOrigin and answers null here.
  if (block == nullptr || byteOrigin.empty()) return nullptr;
  return Place(*this, byteOrigin[block->offset + (address - block->address)]);
}

const EventPlace* SongSetup::OriginOfChannel(int channel, ChannelField field) const {
  return Place(*this, channelOrigin[channel & 0x0F][static_cast<std::size_t>(field)]);
}

SongSetup PlayToFirstNote(std::span<const std::uint8_t> file) {
  SongSetup setup;
  Walk walk(setup);
  state::PlayedEvent note;
  setup.noteFound = state::PlayUntil(
      file, [](const state::PlayedEvent& event) { return state::IsNoteOn(event.bytes); },
      [&](const state::PlayedEvent& event) { walk.Play(event); }, &note);
  if (setup.noteFound) setup.firstNote = {note.track, note.tick, {}};
  return setup;
}

SongSetup PlayDump(std::span<const std::uint8_t> file, std::uint32_t dumpTrack) {
  SongSetup setup;
  Walk walk(setup);
  state::PlayOrder order(file);
  state::PlayedEvent event;
  while (order.Next(event)) {
    // noteFound stays false after this, whether or not the file has notes.
    if (event.track == dumpTrack && IsBulkDumpBlock(event.bytes)) walk.Play(event);
  }
  return setup;
}

}  // namespace explain
