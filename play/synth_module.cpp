// The synthesizer module (pellum-synth.so): the synthesizer of synth_module.h on FluidSynth.
// FluidSynth's own log goes nowhere but into the reason of the call that failed, so that each
// failure reaches the user as one message.
#include "play/synth_module.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

struct PellumSynth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_audio_driver_t* driver = nullptr;
  std::string audioName;
};

namespace {

void Put(PellumSynthText sink, const std::string& text) {
  if (sink.put != nullptr) sink.put(sink.target, text.data(), text.size());
}

// The last error FluidSynth logged; the calls that can fail clear it first.
std::mutex logMutex;
std::string lastError;

void KeepError(int level, const char* message, void*) {
  if (level > FLUID_ERR || message == nullptr) return;
  const std::lock_guard<std::mutex> lock(logMutex);
  lastError = message;
}

void Quiet(int, const char*, void*) {}

// The sound libraries' own complaints (ALSA's and JACK's, which FluidSynth loads) go nowhere
// either. They are reached through the libraries FluidSynth brought in, so that the module
// does not link them itself.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
void QuietJack(const char*) {}

template <typename Function>
Function Loaded(const char* library, const char* symbol) {
  void* handle = ::dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return nullptr;
  auto* function = reinterpret_cast<Function>(::dlsym(handle, symbol));
  ::dlclose(handle);
  return function;
}

void QuietSoundLibraries() {
  using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = Loaded<int (*)(AlsaHandler)>("libasound.so.2", "snd_lib_error_set_handler")) {
    set(QuietAlsa);
  }
  using JackHandler = void (*)(const char*);
  for (const char* name : {"jack_set_error_function", "jack_set_info_function"}) {
    if (auto set = Loaded<void (*)(JackHandler)>("libjack.so.0", name)) set(QuietJack);
  }
}

void SetUpLog() {
  fluid_set_log_function(FLUID_PANIC, KeepError, nullptr);
  fluid_set_log_function(FLUID_ERR, KeepError, nullptr);
  fluid_set_log_function(FLUID_WARN, Quiet, nullptr);
  fluid_set_log_function(FLUID_INFO, Quiet, nullptr);
  fluid_set_log_function(FLUID_DBG, Quiet, nullptr);
}

std::string TakeError(const char* fallback) {
  const std::lock_guard<std::mutex> lock(logMutex);
  std::string error = lastError.empty() ? fallback : lastError;
  lastError.clear();
  return error;
}

void ClearError() {
  const std::lock_guard<std::mutex> lock(logMutex);
  lastError.clear();
}

void Free(PellumSynth* synth) {
  if (synth->driver != nullptr) delete_fluid_audio_driver(synth->driver);
  if (synth->synth != nullptr) delete_fluid_synth(synth->synth);
  if (synth->settings != nullptr) delete_fluid_settings(synth->settings);
  delete synth;
}

PellumSynth* Open(const char* soundfont, double sampleRate, PellumSynthText error) {
  SetUpLog();
  // The file first: its own reason ("No such file or directory") says more than the
  // synthesizer's.
  std::FILE* file = std::fopen(soundfont, "rb");
  if (file == nullptr) {
    Put(error, std::strerror(errno));
    return nullptr;
  }
  // A RIFF file of SoundFont banks ("sfbk": .sf2, .sf3) or downloadable sounds ("DLS "); the
  // synthesizer's loaders complain on the terminal about anything else.
  unsigned char head[12] = {};
  const size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  if (got < sizeof head || std::memcmp(head, "RIFF", 4) != 0 ||
      (std::memcmp(head + 8, "sfbk", 4) != 0 && std::memcmp(head + 8, "DLS ", 4) != 0)) {
    Put(error, "it is not a SoundFont");
    return nullptr;
  }

  auto* synth = new PellumSynth;
  synth->settings = new_fluid_settings();
  if (synth->settings == nullptr) {
    Free(synth);
    Put(error, "the synthesizer cannot be made (out of memory)");
    return nullptr;
  }
  fluid_settings_setnum(synth->settings, "synth.sample-rate", sampleRate);
  fluid_settings_setint(synth->settings, "synth.audio-channels", 1);
  // No MIDI input, no shell, no server: nothing but the synthesizer.
  fluid_settings_setint(synth->settings, "synth.lock-memory", 0);
  synth->synth = new_fluid_synth(synth->settings);
  if (synth->synth == nullptr) {
    Put(error, TakeError("the synthesizer cannot be made"));
    Free(synth);
    return nullptr;
  }
  ClearError();
  if (fluid_synth_sfload(synth->synth, soundfont, 1) == FLUID_FAILED) {
    std::string reason = TakeError("it is not a SoundFont");
    // FluidSynth names the file again; the program does that already.
    for (const char* prefix : {"fluid_sfloader_load(): ", "Unable to load file "}) {
      if (reason.rfind(prefix, 0) == 0) reason.erase(0, std::strlen(prefix));
    }
    Put(error, reason);
    Free(synth);
    return nullptr;
  }
  return synth;
}

void Close(PellumSynth* synth) {
  if (synth != nullptr) Free(synth);
}

int Data(const unsigned char* bytes, size_t size, size_t at) {
  return at < size ? bytes[at] & 0x7F : 0;
}

void Send(PellumSynth* synth, const unsigned char* bytes, size_t size) {
  if (size == 0) return;
  const unsigned status = bytes[0];
  if (status == 0xF0) {
    const size_t end = size > 1 && bytes[size - 1] == 0xF7 ? size - 1 : size;
    if (end > 1) {
      fluid_synth_sysex(synth->synth, reinterpret_cast<const char*>(bytes + 1),
                        static_cast<int>(end - 1), nullptr, nullptr, nullptr, 0);
    }
    return;
  }
  if (status < 0x80 || status >= 0xF0) return;
  const int channel = static_cast<int>(status & 0x0F);
  const int a = Data(bytes, size, 1);
  const int b = Data(bytes, size, 2);
  fluid_synth_t* s = synth->synth;
  switch (status & 0xF0) {
    case 0x80:
      fluid_synth_noteoff(s, channel, a);
      break;
    case 0x90:
      fluid_synth_noteon(s, channel, a, b);
      break;
    case 0xA0:
      fluid_synth_key_pressure(s, channel, a, b);
      break;
    case 0xB0:
      // The tone generator's bank select: MSB 127 makes a drum part, any other a voice part
      // (the LSB's variations fall back to the General MIDI voice, which is all a General MIDI
      // SoundFont holds).
      if (a == 0) {
        const bool drums = b == 127;
        fluid_synth_set_channel_type(s, channel, drums ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
        fluid_synth_bank_select(s, channel, drums ? 128 : 0);
        break;
      }
      fluid_synth_cc(s, channel, a, b);
      break;
    case 0xC0:
      fluid_synth_program_change(s, channel, a);
      break;
    case 0xD0:
      fluid_synth_channel_pressure(s, channel, a);
      break;
    case 0xE0:
      fluid_synth_pitch_bend(s, channel, a | b << 7);
      break;
    default:
      break;
  }
}

void Render(PellumSynth* synth, float* samples, size_t frames) {
  // In slices, as the synthesizer takes a frame count as an int.
  constexpr size_t kSlice = 1 << 16;
  while (frames > 0) {
    const size_t now = frames < kSlice ? frames : kSlice;
    fluid_synth_write_float(synth->synth, static_cast<int>(now), samples, 0, 2, samples, 1, 2);
    samples += 2 * now;
    frames -= now;
  }
}

int ActiveVoices(PellumSynth* synth) { return fluid_synth_get_active_voice_count(synth->synth); }

void AllSoundsOff(PellumSynth* synth) { fluid_synth_all_sounds_off(synth->synth, -1); }

int StartAudio(PellumSynth* synth, PellumSynthText error) {
  if (synth->driver != nullptr) return 1;
  const char* chosen = std::getenv(PELLUM_AUDIO_DRIVER_VARIABLE);
  // A JACK server is used when one runs, never started for the purpose.
  ::setenv("JACK_NO_START_SERVER", "1", 0);
  QuietSoundLibraries();
  const char* const usual[] = {"pulseaudio", "alsa", "jack"};
  std::string reasons;
  auto attempt = [&](const char* name) {
    ClearError();
    if (fluid_settings_setstr(synth->settings, "audio.driver", name) == FLUID_FAILED) {
      reasons += std::string(reasons.empty() ? "" : "; ") + name + ": no such audio driver";
      return false;
    }
    synth->driver = new_fluid_audio_driver(synth->settings, synth->synth);
    if (synth->driver != nullptr) {
      synth->audioName = name;
      return true;
    }
    std::string reason = TakeError("it cannot be opened");
    while (!reason.empty() && (reason.back() == '.' || reason.back() == '\n')) reason.pop_back();
    reasons += std::string(reasons.empty() ? "" : "; ") + name + ": " + reason;
    return false;
  };
  if (chosen != nullptr && *chosen != '\0') {
    if (attempt(chosen)) return 1;
  } else {
    for (const char* name : usual) {
      if (attempt(name)) return 1;
    }
  }
  Put(error, reasons);
  return 0;
}

const char* AudioName(const PellumSynth* synth) { return synth->audioName.c_str(); }

const PellumSynthModule kModule = {
    PELLUM_SYNTH_MODULE_INTERFACE,
    Open,
    Close,
    Send,
    Render,
    ActiveVoices,
    AllSoundsOff,
    StartAudio,
    AudioName,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const PellumSynthModule* pellum_synth_module() {
  return &kModule;
}
