/*
 * Opens the module beside the program, takes its table through the one entry function and hands it
 * out after checking it. The outcome, table or reason, is settled by the first call and kept for
 * the life of the process, so a failure isn't tried again either.
 */
#include "midi/port_module_loader.h"

#include "platform/module.h"

namespace midi {
namespace {

constexpr const char* kNotInstalled = "the MIDI port support is not installed: ";

struct Loaded {
  const PellumMidiModule* module = nullptr;
  std::string error;
};

Loaded Fail(std::string reason) { return {nullptr, kNotInstalled + std::move(reason)}; }

Loaded Load() {
  // Opened once and kept: the MIDI system's threads may outlive a MidiPorts.
  const platform::OpenedModule opened =
      platform::OpenModuleBesideProgram(PELLUM_MIDI_MODULE_FROM_PROGRAM, PELLUM_MIDI_MODULE_ENTRY);
  if (!opened.opened) return Fail(opened.reason);
  auto* entry = reinterpret_cast<PellumMidiModuleEntry>(opened.entry);
  const PellumMidiModule* module = entry != nullptr ? entry() : nullptr;
  if (module == nullptr) return Fail(opened.path + " is not pellum's MIDI module");
  // Compared before any function of the table is used; `interface` is the first member, so members
  // added at the end don't move it.
  if (module->interface != PELLUM_MIDI_MODULE_INTERFACE) {
    return Fail(opened.path + " belongs to another version of pellum (interface " +
                std::to_string(module->interface) + ", not " +
                std::to_string(PELLUM_MIDI_MODULE_INTERFACE) + ")");
  }
  return {module, {}};
}

}  // namespace

std::string PortModulePath(const std::string& program, const std::string& relative) {
  return platform::ModulePath(program, relative);
}

const PellumMidiModule* LoadPortModule(std::string* error) {
  // Initialised once even when several threads call at the same time: the others wait for the
  // first.
  static const Loaded loaded = Load();
  if (loaded.module == nullptr && error != nullptr) *error = loaded.error;
  return loaded.module;
}

}  // namespace midi
