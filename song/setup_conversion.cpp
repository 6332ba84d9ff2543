#include "song/setup_conversion.h"

#include "run/convert_image.h"

namespace song {

// The conversion itself (ConvertImage) with the output as format 0 at the level, in a context
// of its own.
SetupConversion ConvertSetup(std::span<const std::uint8_t> input, VqLevel level) {
  ConversionContext context(PreferencesFor(level));
  ConversionResult converted = ConvertImage(context, input);
  SetupConversion result;
  switch (converted.outcome) {
    case ConversionResult::Outcome::Converted:
      result.outcome = SetupConversion::Outcome::Converted;
      result.setupFile = std::move(converted.output);
      result.dumpTrack = converted.dumpTrack;
      break;
    case ConversionResult::Outcome::NoBulkData:
      result.outcome = SetupConversion::Outcome::NoBulkData;
      break;
    case ConversionResult::Outcome::OutOfMemory:
      result.outcome = SetupConversion::Outcome::OutOfMemory;
      break;
  }
  return result;
}

}  // namespace song
