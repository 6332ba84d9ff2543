// The song on the tone generator's state: the state where the set-up goes, and the check that a
// written song leaves the tone generator as its original does.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "convert/vq_level.h"
#include "song/song_plan.h"
#include "song/song_reader.h"
#include "state/tone_state.h"

namespace song {

// An event of a song as the model takes it: a channel message with its status byte, a System
// Exclusive message as F0 and its data (the file's length left out), a meta event as it stands.
Bytes MessageOf(const Song& song, const SongEvent& event);

struct StateAtSetup {
  state::ToneState state;  // after every event that stays before the set-up, in play order
  bool systemOn = false;   // one of them is a GM or VQ System On
  std::string refusal;     // one of them the model cannot follow and no System On follows
                           // before the set-up: where it is and what
  // Those of them outside the model (they change nothing the set-up holds, and stay as they
  // are), and the first: "track 1, tick 1465, a message for another model (F0 43 10 49 ...)".
  std::size_t outside = 0;
  std::string firstOutside;
};

// Plays the events that stay before the set-up's place through the model, from power-on.
StateAtSetup StateAtSetupPlace(const Song& song, const SongPlan& plan);

// An event of a file by its track and its index in the track.
struct EventIndex {
  std::uint32_t track = 0;
  std::uint64_t index = 0;
  bool operator==(const EventIndex&) const = default;
};

// A play compared: the state just before the first note-on after the dump, or at the end of
// the song when no note follows it. Past that note both songs play the same events in the same
// order from the same state (the writer copies them as they stand, moved together), so they
// end alike too: the play stops there.
struct PlayedState {
  state::ToneState state;
  bool noteFound = false;
  EventIndex note;  // the note compared at
};

// Plays a file through the model, from power-on, in play order, up to the first note-on that
// plays after the event `after` (the original's dump, whose last block that is).
PlayedState PlayToFirstNoteAfter(std::span<const std::uint8_t> file, EventIndex after);
// The same, up to the event `note` (the same note in the written song); to the end when the
// file has no such event.
PlayedState PlayToEvent(std::span<const std::uint8_t> file, EventIndex note);

// Of `channels` (bit n for channel n + 1), those on which the file, from the event `note` on,
// sends a data entry, increment or decrement before it selects again both numbers of the
// registered or non-registered parameter it enters (a reset of all controllers ends the
// question for the channel): only there is the parameter selected at the note read.
std::uint16_t ChannelsReadingTheirSelection(std::span<const std::uint8_t> file, EventIndex note,
                                            std::uint16_t channels);

// True when the channel has the pitch bend range (registered parameter 0/0) selected. The
// set-up file's pitch bend range leaves it so, as the file always has: a rule of the set-up like
// the others the comparison leaves out, whatever the song reads later.
bool PitchBendRangeSelected(const state::ChannelState& channel);

// The first parameter (or channel state) that `made` holds otherwise than `original` where
// they are compared, over what a set-up at `level` carries; "" when there is none.
// Differences at the addresses of the dump's blocks that the model does not follow do not
// count: what the device makes of such a block is not known. A channel's selected parameter
// counts only on the channels of `selectionRead`: elsewhere the song selects again before it
// enters a value, and nothing reads it.
struct AddressRange {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};
std::string FirstDifference(const state::ToneState& original, const state::ToneState& made,
                            VqLevel level, const std::vector<AddressRange>& unknown = {},
                            std::uint16_t selectionRead = 0xFFFF);

// The song's own check: the first difference between what the original `file` holds at the
// note compared (`original`, with the dump applied: `expected`) and what the written song
// holds there (`made`), a channel's selection counted where the file reads it after that note.
std::string SetupDifference(std::span<const std::uint8_t> file, const PlayedState& original,
                            const state::ToneState& expected, const state::ToneState& made,
                            VqLevel level, const std::vector<AddressRange>& unknown);

}  // namespace song
