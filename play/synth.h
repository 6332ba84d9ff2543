// The software synthesizer that `pellum play` and the desktop's Play sound a song through:
// FluidSynth with a General MIDI SoundFont, in the synthesizer module (synth_module.h), opened
// with the first Open. It renders samples for a file, or plays through the sound device.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "play/synth_module.h"

namespace play {

// The environment variable that chooses FluidSynth's audio driver.
inline constexpr const char* kAudioDriverVariable = PELLUM_AUDIO_DRIVER_VARIABLE;

// Frames a second of what the synthesizer renders.
inline constexpr double kSampleRate = 44100;

class Synth {
 public:
  // A synthesizer with the SoundFont at `soundfont`. Null and the reason when the synthesizer
  // module is not installed ("the synthesizer is not installed: ...") or when the SoundFont
  // cannot be loaded (`soundfontFailed` set; the reason alone, as "No such file or directory").
  static std::unique_ptr<Synth> Open(const std::string& soundfont, std::string* error,
                                     bool* soundfontFailed = nullptr);

  Synth(const Synth&) = delete;
  Synth& operator=(const Synth&) = delete;
  ~Synth();

  // Plays one whole MIDI message; thread-safe.
  void Send(std::span<const std::uint8_t> message);
  // Renders frames.size() / 2 stereo frames (left, right, ...).
  void Render(std::span<float> frames);
  int ActiveVoices();
  void AllSoundsOff();

  // Plays through the sound device from now on; false and the reason when none opens.
  bool StartAudio(std::string* error);
  // The audio driver that plays ("pulseaudio", "alsa", ...), "" before StartAudio.
  std::string AudioName() const;

 private:
  Synth(const PellumSynthModule& module, PellumSynth* synth) : module_(module), synth_(synth) {}

  const PellumSynthModule& module_;
  PellumSynth* synth_;
};

// The module's table, or null and why ("the synthesizer is not installed: " and what the
// system said).
const PellumSynthModule* LoadSynthModule(std::string* error);

}  // namespace play
