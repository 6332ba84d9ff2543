// What `pellum send` sends of a Standard MIDI File, and when: its MIDI messages in the order a
// sequencer plays them, each at its time from the start by the file's division and tempo map.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "midi/bulk_message.h"

namespace midi {

struct TimedMessage {
  std::chrono::microseconds at{0};  // from the first event of the file
  Message bytes;                    // one whole message, as it goes on the cable
};

struct SendList {
  std::vector<TimedMessage> messages;
  // System Exclusive messages left out because they lack their end (F7): divided ones whose
  // last packet never came. A device would wait for the end and lose what follows.
  int unfinished = 0;
  std::uint16_t channels = 0;  // bit n set: a channel message goes to channel n + 1
  std::string refusal;         // why nothing can be timed ("its division is 0"); "" otherwise
};

// The messages of the file image, timed:
//   - channel messages as they are (running status resolved);
//   - a System Exclusive event as F0 and its data; one divided into packets (an F0 event
//     without F7, then F7 events that continue it in the same track) is joined into one
//     message, sent when its last packet is due;
//   - any other F7 event (an escape) as the bytes it holds, when they begin with a status byte;
//   - meta events are not sent: the tempo changes time what follows, in every track.
// With a division in ticks per quarter note the tempo is 120 until the first tempo change; an
// SMPTE division counts frames and ticks per frame. `device` gives every VQ message (a bulk dump
// block, parameter change or request: 43 0n-3n 4C) that device number instead of its own;
// other messages, of other kinds and models, keep their bytes.
SendList ListToSend(std::span<const std::uint8_t> image, std::optional<std::uint8_t> device = {});

// What silences each channel of `channels` (as SendList::channels), in channel order: on each
// the sustain pedal up (control change 64 = 0), so that no note is held by it, then All Sound
// Off (120) and All Notes Off (123).
std::vector<Message> SilenceMessages(std::uint16_t channels);

// How many messages SilenceMessages gives for each channel.
inline constexpr std::size_t kSilenceMessagesPerChannel = 3;

// "1, 2 and 10": the channels of `channels`, counted from 1.
std::string ChannelList(std::uint16_t channels);

}  // namespace midi
