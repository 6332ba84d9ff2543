/*
 * Locates a shared library relative to the running executable and resolves one symbol in it,
 * handing back failures in the returned struct.
 */
#include "platform/module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace platform {

std::string ModulePath(const std::string& program, const std::string& relative) {
  if (program.empty()) return {};
  // Purely textual, so nothing need exist: /opt/p/bin/x with ../lib/m.so gives /opt/p/lib/m.so.
  return (std::filesystem::path(program).parent_path() / relative).lexically_normal().string();
}

OpenedModule OpenModuleBesideProgram(const std::string& relative, const char* entry) {
  OpenedModule opened;
  std::error_code failure;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
  if (failure) {
    opened.reason = "the program's own folder is unknown (" + failure.message() + ")";
    return opened;
  }
  opened.path = ModulePath(program.string(), relative);
  void* handle = ::dlopen(opened.path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = ::dlerror();
    opened.reason = reason != nullptr ? reason : opened.path + ": cannot be opened";
    return opened;
  }
  opened.opened = true;
  opened.entry = ::dlsym(handle, entry);
  // Here opened stays true and reason empty, which tells a missing entry from a failed load.
  if (opened.entry == nullptr) ::dlclose(handle);
  return opened;
}

}  // namespace platform
