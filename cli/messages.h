// The texts the command shows when a file cannot be read or written.
#pragma once

#include <string>

#include "platform/file.h"

namespace cli {

enum class FileRole { Input, Output };

// "pellum: cannot open song.mid: No such file or directory", with what to do where that is not
// obvious. No line end.
std::string FileErrorMessage(const platform::FileResult& failure, FileRole role);

// "pellum: No VQ Bulk data found." and, on a second line, the path as given. No line end.
std::string NoBulkDumpMessage(const std::string& path);
// A MIDI file with neither a dump nor set-up messages before its first note.
std::string NothingSetUpMessage(const std::string& path);
// "pellum: PATH is not a Standard MIDI File: it has no MThd header chunk". No line end.
std::string NotMidiMessage(const std::string& path);

}  // namespace cli
