// A capture as a Standard MIDI File, so that it converts, plays and reads like a recorded dump.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "midi/bulk_message.h"
#include "platform/file.h"

namespace midi {

inline constexpr std::uint16_t kCaptureDivision = 480;  // ticks per quarter note
inline constexpr std::uint32_t kCaptureTempo = 500000;  // microseconds: 120 a minute
inline constexpr std::uint32_t kCaptureSpacing = 2;     // ticks between messages

// Format 0, one track: the tempo, then each System Exclusive message as an F0 event (F0, the
// length, the bytes after F0), the first at tick 0 and each further one kCaptureSpacing ticks
// after the one before, then the end of the track. Empty when a message is too long for a MIDI
// file (its length, a variable-length number, is 2^28 or more).
std::vector<std::uint8_t> CaptureFileImage(std::span<const Message> messages);

// Writes the image to `path` whole or not at all; nothing, and a failure, when there is none.
platform::FileResult WriteCaptureFile(const std::string& path, std::span<const Message> messages);

// "capture-20261220-120000.mid": the default name of a capture made at the current local time.
std::string DefaultCaptureName();

}  // namespace midi
