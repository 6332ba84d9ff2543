/*
 * Looks at the opening bytes of a file to tell empty, text and other content apart, and turns the
 * answer into one sentence for the user.
 */
#include "explain/not_midi.h"

#include <algorithm>

namespace explain {

NotMidi WhatItHolds(std::span<const std::uint8_t> file) {
  if (file.empty()) return NotMidi::kEmpty;
  const std::span head = file.first(std::min<std::size_t>(file.size(), 4096));
  const bool text = std::all_of(head.begin(), head.end(), [](std::uint8_t byte) {
    // Bytes from 0x80 up pass too, so UTF-8 text counts; a single zero byte makes the file kOther.
    return byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r';
  });
  return text ? NotMidi::kText : NotMidi::kOther;
}

std::string NotMidiSentence(const std::string& name, NotMidi kind) {
  switch (kind) {
    case NotMidi::kEmpty:
      return name + " is empty: it holds no MIDI data.";
    case NotMidi::kText:
      return name + " holds text, not MIDI data.";
    case NotMidi::kOther:
      break;
  }
  return name + " is not a Standard MIDI File: it does not start with a MIDI header.";
}

}  // namespace explain
