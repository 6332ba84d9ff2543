// The texts the command shows when a file cannot be read or written.
#pragma once

#include <string>

#include "platform/file.h"

namespace cli {

enum class FileRole { Input, Output };

// "pellum: cannot open song.mid: No such file or directory", with what to do where that is not
// obvious. No line end.
std::string FileErrorMessage(const platform::FileResult& failure, FileRole role);

}  // namespace cli
