// Finds and opens the MIDI port module (pellum-midi.so) in the library folder beside the
// program, once per process.
#pragma once

#include <string>

#include "midi/port_module.h"

namespace midi {

// The module's table, or null and the reason: "the MIDI port support is not installed: " and
// what the system said (no such file, a library it needs is missing, another version).
const PellumMidiModule* LoadPortModule(std::string* error);

// Where the module is looked for: `relative` (the path from the program's folder to the
// module, as the build and the installation lay them out) taken from the folder of
// `program`, or "" when `program` is "".
std::string PortModulePath(const std::string& program, const std::string& relative);

}  // namespace midi
