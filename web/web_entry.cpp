// The page's entry point: a file's bytes and the choices in, the output's bytes, the outcome
// and the message out. The page calls these through the module's exported functions.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "run/conversion_run.h"
#include "run/convert_image.h"
#include "smf/block.h"
#include "smf/chunk.h"
#include "song/setup_conversion.h"
#include "song/song.h"

namespace {

// The outcome as the command's exit status tells it.
enum Outcome : int { kWritten = 0, kNoBulkData = 1, kCannotConvert = 3 };

struct WebResult {
  Outcome outcome = kCannotConvert;
  std::string outputName;
  std::string message;
  std::vector<std::uint8_t> bytes;  // the output file, when written
  std::uint16_t format = 0;
  std::uint16_t trackCount = 0;
  std::uint32_t setupEvents = 0;    // end-of-track events not counted
  std::uint32_t removedBlocks = 0;  // the song: the bulk dump blocks its set-up replaced
  std::uint32_t barsMoved = 0;      // the song: how many bars later it starts
};

// The name the command gives the output when none is chosen: the input's stem and `ending`.
std::string DefaultOutputName(const std::string& inputName, const char* ending) {
  return std::filesystem::path(inputName).stem().string() + ending;
}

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

// The run's message, and the command's word on a file that is not MIDI at all.
void NoBulkData(WebResult& result, const std::string& shown, std::span<const std::uint8_t> input) {
  result.outcome = kNoBulkData;
  result.message = NoBulkMessage(shown);
  if (!HasHeaderChunk(input)) {
    result.message += "\n" + shown + " is not a Standard MIDI File: it has no MThd header chunk";
  }
}

void TooLarge(WebResult& result, const std::string& shown) {
  result.outcome = kCannotConvert;
  result.message = shown + " is too large to be converted in this browser's memory";
}

// The set-up file, as `pellum convert` writes it.
void ConvertToSetup(WebResult& result, std::span<const std::uint8_t> input,
                    const std::string& shown, const Preferences& choices) {
  ConversionContext context(choices);
  ConversionResult converted = ConvertImage(context, input);
  switch (converted.outcome) {
    case ConversionResult::Outcome::Converted:
      result.outcome = kWritten;
      result.outputName = DefaultOutputName(shown, "-setup.mid");
      result.bytes = std::move(converted.output);
      result.format = converted.format;
      result.trackCount = converted.trackCount;
      result.setupEvents = converted.setupEvents;
      break;
    case ConversionResult::Outcome::NoBulkData:
      NoBulkData(result, shown, input);
      break;
    case ConversionResult::Outcome::OutOfMemory:
      TooLarge(result, shown);
      break;
  }
}

// The song with its set-up in place of its bulk dump, as `pellum convert --song` writes it.
void ConvertToSong(WebResult& result, std::span<const std::uint8_t> input, const std::string& shown,
                   const Preferences& choices) {
  const song::SetupConversion setup = song::ConvertSetup(input, choices.outputVQLevel);
  switch (setup.outcome) {
    case song::SetupConversion::Outcome::NoBulkData:
      NoBulkData(result, shown, input);
      return;
    case song::SetupConversion::Outcome::OutOfMemory:
      TooLarge(result, shown);
      return;
    case song::SetupConversion::Outcome::Converted:
      break;
  }
  song::SongResult made = song::MakeSong(input, setup.setupFile, setup.dumpTrack);
  if (!made.made) {
    result.outcome = kCannotConvert;
    result.message = "The song of " + shown + " cannot be made: " + made.refusal +
                     ".\nThe set-up file still works: choose \"Set-up file\".";
    return;
  }
  result.outcome = kWritten;
  result.outputName = DefaultOutputName(shown, "-song.mid");
  result.bytes = std::move(made.bytes);
  result.format = made.format;
  result.trackCount = static_cast<std::uint16_t>(made.trackCount);
  result.setupEvents = static_cast<std::uint32_t>(made.setupEvents);
  result.removedBlocks = static_cast<std::uint32_t>(made.removedBlocks);
  result.barsMoved = static_cast<std::uint32_t>(made.bars);
}

}  // namespace

extern "C" {

// Converts `size` bytes at `bytes`, read from a file called `name`, at `level` (0 STANDARD,
// 1 Level 2, 2 Level 3): into a set-up file of SMF `format` (0 or 1), or with `song` 1 into the
// song with its set-up. No `bytes` for a `size` above 0 is an input the page could not hold: it
// is reported as too large. The result stays until pellum_release.
EMSCRIPTEN_KEEPALIVE WebResult* pellum_convert(const std::uint8_t* bytes, std::uint32_t size,
                                               const char* name, int level, int format, int song) {
  auto* result = new WebResult;
  const std::string shown = DisplayName(name != nullptr ? name : "");
  Preferences choices;
  choices.outputVQLevel = static_cast<std::int16_t>(level);
  choices.outputSMFFormat = static_cast<std::int16_t>(format);
  if (bytes == nullptr && size > 0) {
    TooLarge(*result, shown);
  } else if (song != 0) {
    ConvertToSong(*result, std::span(bytes, size), shown, choices);
  } else {
    ConvertToSetup(*result, std::span(bytes, size), shown, choices);
  }
  return result;
}

EMSCRIPTEN_KEEPALIVE int pellum_outcome(const WebResult* result) { return result->outcome; }

EMSCRIPTEN_KEEPALIVE const char* pellum_message(const WebResult* result) {
  return result->message.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* pellum_output_name(const WebResult* result) {
  return result->outputName.c_str();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* pellum_output(const WebResult* result) {
  return result->bytes.data();
}

EMSCRIPTEN_KEEPALIVE std::uint32_t pellum_output_size(const WebResult* result) {
  return static_cast<std::uint32_t>(result->bytes.size());
}

EMSCRIPTEN_KEEPALIVE std::uint32_t pellum_setup_events(const WebResult* result) {
  return result->setupEvents;
}

EMSCRIPTEN_KEEPALIVE int pellum_output_format(const WebResult* result) { return result->format; }

EMSCRIPTEN_KEEPALIVE int pellum_output_tracks(const WebResult* result) {
  return result->trackCount;
}

EMSCRIPTEN_KEEPALIVE std::uint32_t pellum_removed_blocks(const WebResult* result) {
  return result->removedBlocks;
}

EMSCRIPTEN_KEEPALIVE std::uint32_t pellum_bars_moved(const WebResult* result) {
  return result->barsMoved;
}

EMSCRIPTEN_KEEPALIVE void pellum_release(WebResult* result) { delete result; }

}  // extern "C"
