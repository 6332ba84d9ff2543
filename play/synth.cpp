/*
 * Forwards Synth's calls through the function table of a module loaded at run time.
 * LoadSynthModule loads and checks that module; Synth::Open takes the table from it, has the
 * module make a synthesizer and wraps both, and the destructor hands the synthesizer back to be
 * closed. Error texts come back through a sink into a local string first, so callers may pass a
 * null error.
 */
#include "play/synth.h"

#include "platform/module.h"

namespace play {
namespace {

constexpr const char* kNotInstalled = "the synthesizer is not installed: ";

// The sink keeps a bare pointer, so the string must outlive the call it is passed to; a second put
// replaces the first.
PellumSynthText TextInto(std::string* text) {
  return {[](void* target, const char* bytes, std::size_t size) {
            static_cast<std::string*>(target)->assign(bytes, size);
          },
          text};
}

struct Loaded {
  const PellumSynthModule* module = nullptr;
  std::string error;
};

Loaded Load() {
  const platform::OpenedModule opened = platform::OpenModuleBesideProgram(
      PELLUM_SYNTH_MODULE_FROM_PROGRAM, PELLUM_SYNTH_MODULE_ENTRY);
  if (!opened.opened) return {nullptr, kNotInstalled + opened.reason};
  auto* entry = reinterpret_cast<PellumSynthModuleEntry>(opened.entry);
  const PellumSynthModule* module = entry != nullptr ? entry() : nullptr;
  if (module == nullptr) return {nullptr, kNotInstalled + opened.path + " is not pellum's module"};
  // Checked before any function in the table is used, as another number can mean other members.
  if (module->interface != PELLUM_SYNTH_MODULE_INTERFACE) {
    return {nullptr, kNotInstalled + opened.path + " belongs to another version of pellum"};
  }
  return {module, {}};
}

}  // namespace

const PellumSynthModule* LoadSynthModule(std::string* error) {
  // Load runs once per process, even with several threads calling; a failure is kept too and is
  // not retried.
  static const Loaded loaded = Load();
  if (loaded.module == nullptr && error != nullptr) *error = loaded.error;
  return loaded.module;
}

std::unique_ptr<Synth> Synth::Open(const std::string& soundfont, std::string* error,
                                   bool* soundfontFailed) {
  if (soundfontFailed != nullptr) *soundfontFailed = false;
  std::string problem;
  const PellumSynthModule* module = LoadSynthModule(&problem);
  if (module == nullptr) {
    if (error != nullptr) *error = problem;
    return nullptr;
  }
  PellumSynth* synth = module->open(soundfont.c_str(), kSampleRate, TextInto(&problem));
  if (synth == nullptr) {
    if (error != nullptr) *error = problem;
    if (soundfontFailed != nullptr) *soundfontFailed = true;
    return nullptr;
  }
  return std::unique_ptr<Synth>(new Synth(*module, synth));
}

Synth::~Synth() { module_.close(synth_); }

void Synth::Send(std::span<const std::uint8_t> message) {
  module_.send(synth_, message.data(), message.size());
}

void Synth::Render(std::span<float> frames) {
  // The span counts floats, two to a frame: 8 floats make 4 frames, and an odd last float is left
  // unwritten.
  module_.render(synth_, frames.data(), frames.size() / 2);
}

int Synth::ActiveVoices() { return module_.active_voices(synth_); }

void Synth::AllSoundsOff() { module_.all_sounds_off(synth_); }

bool Synth::StartAudio(std::string* error) {
  std::string problem;
  if (module_.start_audio(synth_, TextInto(&problem)) != 0) return true;
  if (error != nullptr) *error = problem;
  return false;
}

std::string Synth::AudioName() const { return module_.audio_name(synth_); }

}  // namespace play
