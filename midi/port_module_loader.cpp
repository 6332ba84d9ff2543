/*
 * Locates the MIDI port module relative to the running program's folder, opens it and checks its
 * interface number before giving out its function table. LoadPortModule runs Load once and keeps
 * the outcome, success or failure, until the process ends, so a failed load is not tried again.
 */
#include "midi/port_module_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace midi {
namespace {

constexpr const char* kNotInstalled = "the MIDI port support is not installed: ";

struct Loaded {
  const PellumMidiModule* module = nullptr;
  std::string error;
};

Loaded Fail(std::string reason) { return {nullptr, kNotInstalled + std::move(reason)}; }

Loaded Load() {
  std::error_code failure;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
  if (failure) return Fail("the program's own folder is unknown (" + failure.message() + ")");
  const std::string path = PortModulePath(program.string(), PELLUM_MIDI_MODULE_FROM_PROGRAM);
  // Opened once and kept: the MIDI system's threads may outlive a MidiPorts.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = ::dlerror();
    return Fail(reason != nullptr ? reason : path + ": cannot be opened");
  }
  auto* entry = reinterpret_cast<PellumMidiModuleEntry>(::dlsym(handle, PELLUM_MIDI_MODULE_ENTRY));
  const PellumMidiModule* module = entry != nullptr ? entry() : nullptr;
  if (module == nullptr) {
    ::dlclose(handle);
    return Fail(path + " is not pellum's MIDI module");
  }
  if (module->interface != PELLUM_MIDI_MODULE_INTERFACE) {
    // Copied before dlclose, because the table lies in the module's own memory and may be gone
    // afterwards.
    const int found = module->interface;
    ::dlclose(handle);
    return Fail(path + " belongs to another version of pellum (interface " + std::to_string(found) +
                ", not " + std::to_string(PELLUM_MIDI_MODULE_INTERFACE) + ")");
  }
  return {module, {}};
}

}  // namespace

// Works on the text alone, without touching the file system: "/opt/p/bin/pellum" with
// "../lib/m.so" gives "/opt/p/lib/m.so".
std::string PortModulePath(const std::string& program, const std::string& relative) {
  if (program.empty()) return {};
  return (std::filesystem::path(program).parent_path() / relative).lexically_normal().string();
}

const PellumMidiModule* LoadPortModule(std::string* error) {
  // Initialising a local static is thread-safe: callers arriving together wait for one Load. Each
  // later call gets the same table, or the same reason again.
  static const Loaded loaded = Load();
  if (loaded.module == nullptr && error != nullptr) *error = loaded.error;
  return loaded.module;
}

}  // namespace midi
