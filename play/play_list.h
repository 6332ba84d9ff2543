// What `pellum play` and the desktop's Play sound of a file: for a file with a bulk dump the
// song with its set-up in place of the dump (as `pellum convert --song` makes it, in memory),
// or the file as it is (what a player that ignores the dump makes of it); any other MIDI file
// as it is. Its MIDI messages in play order, each at its time.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "convert/vq_level.h"
#include "midi/send_list.h"

namespace play {

struct PlayList {
  enum class Kind {
    kSong,     // the song with its set-up, at `level`
    kAsItIs,   // the file's own events (asked for, or the file holds no dump)
    kNotMidi,  // no MThd header chunk: nothing to play
    kRefused,  // the song with its set-up cannot be made: `refusal` says why
  };
  Kind kind = Kind::kNotMidi;
  bool hasDump = false;                // the file holds a bulk dump
  VqLevel level = VqLevel::kStandard;  // of the set-up
  midi::SendList list;          // what to play (its refusal: the file's timing cannot be read)
  std::string refusal;          // kRefused: why
  std::uint64_t startBars = 0;  // the song: the bars it moved to make room for the set-up
  std::uint64_t bars = 0;
};

// `original`: the file as it is, its dump included (which General MIDI players ignore).
PlayList PreparePlay(std::span<const std::uint8_t> image, VqLevel level, bool original);

// The time of the last message (0 for none).
std::chrono::microseconds Length(const PlayList& list);

}  // namespace play
