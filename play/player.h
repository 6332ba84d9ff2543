// Sounding a play list through the synthesizer: rendered into a WAV file as fast as it goes,
// or played through the sound device in real time. Both stop at once when asked (every sound
// off), report how far they have come, and after the last message let the notes ring out.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <span>
#include <string>

#include "midi/send_list.h"
#include "play/synth.h"

namespace play {

struct PlayProgress {
  std::chrono::microseconds at{0};      // how far the song has sounded
  std::chrono::microseconds length{0};  // the time of its last message
};
using ProgressFunction = std::function<void(const PlayProgress&)>;

struct PlayResult {
  bool stopped = false;                  // the user stopped it (Ctrl+C, Stop)
  std::string error;                     // the WAV file could not be written: why
  std::chrono::microseconds sounded{0};  // how long the sound is, its ringing out included
};

// After the last message: notes ring out until no voice sounds, at most this long, and then
// the reverberation this long.
inline constexpr std::chrono::seconds kLongestRingOut{10};
inline constexpr std::chrono::milliseconds kReverbTail{500};

// Renders the messages into samples, 16-bit stereo at kSampleRate, and writes them to `path`
// as a WAV file (replaced whole, or left as it was on failure). A stop writes nothing.
PlayResult RenderToWav(Synth& synth, std::span<const midi::TimedMessage> messages,
                       const std::string& path, const std::atomic<bool>& stop,
                       const ProgressFunction& progress = {});

// Plays the messages each at its time through the sound device, which StartAudio opened. A
// stop turns every sound off at once.
PlayResult PlayThroughDevice(Synth& synth, std::span<const midi::TimedMessage> messages,
                             const std::atomic<bool>& stop, const ProgressFunction& progress = {});

// The rendered samples of the messages, left and right interleaved, for tests and RenderToWav.
// Empty when stopped.
std::vector<float> RenderSamples(Synth& synth, std::span<const midi::TimedMessage> messages,
                                 const std::atomic<bool>& stop,
                                 const ProgressFunction& progress = {});

// A WAV file of 16-bit stereo samples at kSampleRate, from interleaved float samples (-1 to 1,
// clipped beyond).
std::vector<std::uint8_t> WavFile(std::span<const float> samples);

// "2:05", "1:02:03": a time as a player shows it, in whole seconds.
std::string ClockTime(std::chrono::microseconds time);

}  // namespace play
