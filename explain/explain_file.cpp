/*
 * Explains a song either by converting its bulk dump with a Collector attached to the context, or
 * by playing it up to its first note and describing the state reached. ExplainSong picks between
 * the two and falls back to the second when a MIDI file holds no dump. Both paths report through a
 * FileExplanation whose default outcome is kNoBulkData, so an early return of an untouched result
 * already means that nothing was found.
 */
#include "explain/explain_file.h"

#include <new>

#include "convert/conversion_context.h"
#include "explain/setup_explanation.h"
#include "run/convert_image.h"
#include "smf/image_scanner.h"

namespace explain {

FileExplanation ExplainFile(std::span<const std::uint8_t> file, VqLevel outputLevel) {
  return ExplainFile(file, PreferencesFor(outputLevel));
}

FileExplanation ExplainFile(std::span<const std::uint8_t> file, const Preferences& preferences) {
  ConversionContext context(preferences);
  Collector collector(NearestLevel(preferences.outputVQLevel));
  // Must be set before ConvertImage runs, as the collector learns of blocks and parameters only
  // while the conversion reads them.
  context.observer = &collector;
  const ConversionResult converted = ConvertImage(context, file);

  FileExplanation result;
  switch (converted.outcome) {
    case ConversionResult::Outcome::Converted:
      result.outcome = FileExplanation::Outcome::kExplained;
      // Assigned whole first; the track and ending set below would be overwritten if they came
      // before it.
      result.explanation = collector.Finish();
      result.explanation.dumpTrack = converted.dumpTrack;
      result.explanation.ending = converted.dumpEnding;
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

FileExplanation ExplainFirstNote(std::span<const std::uint8_t> file, VqLevel outputLevel) {
  FileExplanation result;
  std::span<const std::uint8_t> header;
  result.notMidi = !ChunkScanner(file).Next(0x4D546864, header);  // MThd
  if (result.notMidi) return result;
  try {
    const SongSetup setup = PlayToFirstNote(file);
    Explanation explanation = ExplainSetup(setup);
    // ExplainSetup is not given a level, so the one asked for is filled in here.
    explanation.level = outputLevel;
    if (explanation.DifferingCount() == 0 && explanation.unfollowed.empty()) return result;
    result.outcome = FileExplanation::Outcome::kExplained;
    result.explanation = std::move(explanation);
  } catch (const std::bad_alloc&) {
    result.outcome = FileExplanation::Outcome::kOutOfMemory;
    result.failure = "out of memory";
  }
  return result;
}

FileExplanation ExplainSong(std::span<const std::uint8_t> file, const Preferences& preferences,
                            bool firstNote) {
  if (!firstNote) {
    FileExplanation dump = ExplainFile(file, preferences);
    // Only a MIDI file without a dump goes on to the first-note path; running out of memory is
    // returned as it is.
    if (dump.outcome != FileExplanation::Outcome::kNoBulkData || dump.notMidi) return dump;
  }
  return ExplainFirstNote(file, NearestLevel(preferences.outputVQLevel));
}

}  // namespace explain
