// The page's entry point: a file's bytes and the choices in, the output's bytes, the outcome
// and the message out. The page calls these through the module's exported functions.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "run/conversion_run.h"
#include "web/conversion_bridge.h"

namespace {

// The outcome as the command's exit status tells it.
enum Outcome : int { kWritten = 0, kNoBulkData = 1, kCannotConvert = 3 };

struct WebResult {
  Outcome outcome = kCannotConvert;
  std::string outputName;
  std::string message;
  web::MemoryResult conversion;
};

// The name the command gives the output when none is chosen: the input's stem and "-setup.mid".
std::string DefaultOutputName(const std::string& inputName) {
  return std::filesystem::path(inputName).stem().string() + "-setup.mid";
}

}  // namespace

extern "C" {

// Converts `size` bytes at `bytes`, read from a file called `name`, at `level` (0 STANDARD,
// 1 Level 2, 2 Level 3) into SMF `format` (0 or 1). No `bytes` for a `size` above 0 is an input
// the page could not hold: it is reported as too large. The result stays until pellum_release.
EMSCRIPTEN_KEEPALIVE WebResult* pellum_convert(const std::uint8_t* bytes, std::uint32_t size,
                                               const char* name, int level, int format) {
  auto* result = new WebResult;
  const std::string inputName = name != nullptr ? name : "";
  const std::string shown = DisplayName(inputName);
  Preferences choices;
  choices.outputVQLevel = static_cast<std::int16_t>(level);
  choices.outputSMFFormat = static_cast<std::int16_t>(format);
  if (bytes != nullptr || size == 0) {
    result->conversion = web::ConvertImage(std::span(bytes, size), choices);
  }
  switch (result->conversion.outcome) {
    case web::MemoryOutcome::Written:
      result->outcome = kWritten;
      result->outputName = DefaultOutputName(shown);
      break;
    case web::MemoryOutcome::NoBulkData:
      result->outcome = kNoBulkData;
      result->message = NoBulkMessage(shown);
      if (!result->conversion.hasHeaderChunk) {
        result->message +=
            "\n" + shown + " is not a Standard MIDI File: it has no MThd header chunk";
      }
      break;
    case web::MemoryOutcome::TooLarge:
      result->outcome = kCannotConvert;
      result->message = shown + " is too large to be converted in this browser's memory";
      break;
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
  return result->conversion.bytes.data();
}

EMSCRIPTEN_KEEPALIVE std::uint32_t pellum_output_size(const WebResult* result) {
  return static_cast<std::uint32_t>(result->conversion.bytes.size());
}

EMSCRIPTEN_KEEPALIVE std::uint32_t pellum_setup_events(const WebResult* result) {
  return result->conversion.setupEvents;
}

EMSCRIPTEN_KEEPALIVE int pellum_output_format(const WebResult* result) {
  return result->conversion.format;
}

EMSCRIPTEN_KEEPALIVE int pellum_output_tracks(const WebResult* result) {
  return result->conversion.trackCount;
}

EMSCRIPTEN_KEEPALIVE void pellum_release(WebResult* result) { delete result; }

}  // extern "C"
