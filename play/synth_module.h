// The synthesizer module: FluidSynth with a SoundFont, built as a module of its own
// (pellum-synth.so) that only `pellum play` and the desktop's Play open, so that no other run
// loads the synthesizer and the sound libraries. synth.h is the interface the rest of the code
// uses; this is the one between synth.cpp and the module.
//
// Plain C on both sides, as for the MIDI port module: texts come back through a sink that
// copies them during the call. To extend it, add a member at the end of PellumSynthModule and
// raise PELLUM_SYNTH_MODULE_INTERFACE.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PELLUM_SYNTH_MODULE_INTERFACE 1

// The one symbol the module exports: a function that gives its table.
#define PELLUM_SYNTH_MODULE_ENTRY "pellum_synth_module"

// The environment variable that chooses the audio driver by FluidSynth's name for it
// ("pulseaudio", "alsa", "jack", "file", ...).
#define PELLUM_AUDIO_DRIVER_VARIABLE "PELLUM_AUDIO_DRIVER"

typedef struct PellumSynth PellumSynth;

typedef struct {
  void (*put)(void* target, const char* text, size_t size);
  void* target;
} PellumSynthText;

// Functions that can fail give 1 on success and 0 with the reason put into `error`.
typedef struct {
  int interface;  // PELLUM_SYNTH_MODULE_INTERFACE of the module's build

  // A synthesizer at `sample_rate` frames a second, stereo, with the SoundFont of the path
  // loaded. Null and the reason when the SoundFont cannot be loaded.
  PellumSynth* (*open)(const char* soundfont, double sample_rate, PellumSynthText error);
  // Stops the sound device when it was started, and frees the synthesizer.
  void (*close)(PellumSynth* synth);

  // Plays one whole MIDI message (a channel message or a System Exclusive message, F0 ... F7).
  // Messages the synthesizer does not know are ignored.
  void (*send)(PellumSynth* synth, const unsigned char* bytes, size_t size);
  // Renders `frames` frames into `samples`, left and right interleaved (2 * frames floats).
  void (*render)(PellumSynth* synth, float* samples, size_t frames);
  // The voices that still sound (notes held or fading out).
  int (*active_voices)(PellumSynth* synth);
  // Every sound off at once, on every channel.
  void (*all_sounds_off)(PellumSynth* synth);

  // Plays through the sound device from now on (messages sent later sound at once): the driver
  // $PELLUM_AUDIO_DRIVER names, else the first of PulseAudio, ALSA and a running JACK server
  // that opens. 0 and the reason when none does.
  int (*start_audio)(PellumSynth* synth, PellumSynthText error);
  // The audio driver that plays, "" before start_audio.
  const char* (*audio_name)(const PellumSynth* synth);
} PellumSynthModule;

typedef const PellumSynthModule* (*PellumSynthModuleEntry)(void);

#ifdef __cplusplus
}
#endif
