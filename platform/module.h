// Opens a module of the program's own (a shared library such as pellum-midi.so) from where the
// installation puts it relative to the program, and finds its entry function. Each module has a
// loader of its own that checks the entry's table and keeps it for the process.
#pragma once

#include <string>

namespace platform {

struct OpenedModule {
  void* entry = nullptr;  // the entry function's address, when found
  bool opened = false;    // the file opened as a shared library (with or without the entry)
  std::string path;       // where the module was looked for
  std::string reason;     // why it did not open: what the system said
};

// Opens the module at `relative` (the path from the program's folder) and looks up `entry`.
// A module that opens stays open for the rest of the process (its threads may outlive any
// object); one without the entry is closed again.
OpenedModule OpenModuleBesideProgram(const std::string& relative, const char* entry);

// `relative` taken from the folder of `program`, or "" when `program` is "".
std::string ModulePath(const std::string& program, const std::string& relative);

}  // namespace platform
