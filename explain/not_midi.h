// What a file that is no MIDI file at all holds instead, said first and in one sentence, as the
// desktop and the page say it: "NAME is empty: ...", "NAME holds text, ...", or that it does not
// start with a MIDI header.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace explain {

enum class NotMidi { kEmpty, kText, kOther };

// Printable characters, tabs, line ends and UTF-8's bytes in its first 4 KiB: text.
NotMidi WhatItHolds(std::span<const std::uint8_t> file);

std::string NotMidiSentence(const std::string& name, NotMidi kind);

}  // namespace explain
