// The conversion of one file image held in memory, for the page's entry point.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "convert/preferences.h"

namespace web {

enum class MemoryOutcome { Written, NoBulkData, TooLarge };

struct MemoryResult {
  MemoryOutcome outcome = MemoryOutcome::TooLarge;
  std::vector<std::uint8_t> bytes;  // the output file, when written
  std::uint16_t format = 0;
  std::uint16_t trackCount = 0;
  std::uint32_t setupEvents = 0;  // end-of-track events not counted
  bool hasHeaderChunk = false;    // the input has the MThd chunk of a Standard MIDI File
};

// Converts the first track of `input` that holds a bulk dump, as the command does.
MemoryResult ConvertImage(std::span<const std::uint8_t> input, const Preferences& choices);

}  // namespace web
