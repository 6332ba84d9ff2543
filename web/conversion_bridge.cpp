// The conversion of one file image held in memory, for the page's entry point.
#include "web/conversion_bridge.h"

#include <algorithm>

#include "run/convert_image.h"
#include "smf/block.h"
#include "smf/chunk.h"

namespace web {
namespace {

// True when the chunk walk of the image meets an "MThd" chunk.
bool HasHeaderChunk(std::span<const std::uint8_t> input) {
  const std::uint64_t size = input.size();
  for (std::uint64_t at = 0; at + 8 <= size;) {
    if (LoadBigEndian32(input.data() + at) == kTagMThd) return true;
    const std::uint64_t declared = LoadBigEndian32(input.data() + at + 4);
    at += 8 + std::min(declared, size - at - 8);
  }
  return false;
}

}  // namespace

MemoryResult ConvertImage(std::span<const std::uint8_t> input, const Preferences& choices) {
  ConversionContext context(choices);
  ConversionResult converted = ::ConvertImage(context, input);
  MemoryResult result;
  result.hasHeaderChunk = HasHeaderChunk(input);
  switch (converted.outcome) {
    case ConversionResult::Outcome::Converted:
      result.outcome = MemoryOutcome::Written;
      result.bytes = std::move(converted.output);
      result.format = converted.format;
      result.trackCount = converted.trackCount;
      result.setupEvents = converted.setupEvents;
      break;
    case ConversionResult::Outcome::NoBulkData:
      result.outcome = MemoryOutcome::NoBulkData;
      break;
    case ConversionResult::Outcome::OutOfMemory:
      result.outcome = MemoryOutcome::TooLarge;
      break;
  }
  return result;
}

}  // namespace web
