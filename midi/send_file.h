// What `pellum send` and the desktop's Send to Tone Generator send of a file: the set-up made of
// its bulk dump, or its own events.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "convert/dump_observer.h"
#include "convert/preferences.h"
#include "midi/send_list.h"

namespace midi {

struct FileToSend {
  enum class Kind {
    kSetup,    // the file holds a bulk dump: the set-up made of it, at the level
    kEvents,   // any other MIDI file: its own events
    kRaw,      // its own events as they are, a dump included (asked for)
    kNotMidi,  // no MThd header chunk: nothing is sent
    kNoSetup,  // the set-up could not be made (memory ran out): `failure` says why
  };
  Kind kind = Kind::kNotMidi;
  SendList list;
  std::string failure;
};

// `raw` sends the file's events whatever they are; otherwise a file with a bulk dump sends its
// set-up as `pellum convert` would make it with `preferences` (their level; format 0).
// `device` replaces the device number of every VQ message. `observer`, when given, is told of
// the dump's blocks and parameters as the conversion reads them.
FileToSend PrepareSend(std::span<const std::uint8_t> image, const Preferences& preferences,
                       bool raw, std::optional<std::uint8_t> device = {},
                       DumpObserver* observer = nullptr);

}  // namespace midi
