#include "explain/explain_file.h"

#include <algorithm>

#include "convert/conversion_context.h"
#include "run/convert_image.h"

namespace explain {

FileExplanation ExplainFile(std::span<const std::uint8_t> file, std::int16_t outputLevel) {
  Preferences preferences;
  preferences.outputVQLevel = outputLevel;
  return ExplainFile(file, preferences);
}

FileExplanation ExplainFile(std::span<const std::uint8_t> file, const Preferences& preferences) {
  ConversionContext context(preferences);
  Collector collector(std::clamp<std::int16_t>(preferences.outputVQLevel, 0, 2));
  context.observer = &collector;
  const ConversionResult converted = ConvertImage(context, file);

  FileExplanation result;
  switch (converted.outcome) {
    case ConversionResult::Outcome::Converted:
      result.outcome = FileExplanation::Outcome::kExplained;
      result.explanation = collector.Finish();
      result.explanation.dumpTrack = converted.dumpTrack;
      result.setup = converted.output;
      break;
    case ConversionResult::Outcome::NoBulkData:
      result.outcome = FileExplanation::Outcome::kNoBulkData;
      result.notMidi = !converted.headerChunk;
      break;
    case ConversionResult::Outcome::OutOfMemory:
      result.outcome = FileExplanation::Outcome::kOutOfMemory;
      result.failure = converted.failure;
      break;
  }
  return result;
}

}  // namespace explain
