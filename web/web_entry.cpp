// The page's entry point: a file's bytes and the choices in, the output's bytes, the outcome
// and the message out. The page calls these through the module's exported functions.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "explain/explain_file.h"
#include "explain/explanation.h"
#include "explain/not_midi.h"
#include "run/conversion_run.h"
#include "run/convert_image.h"
#include "song/into_report.h"
#include "song/song.h"
#include "song/song_into.h"
#include "song/song_report.h"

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
  std::uint32_t barsMoved = 0;      // the song: how many bars later it plays
  std::uint64_t setupStart = 0;     // the song: the tick where its set-up starts
  bool notMidi = false;             // no MIDI file at all: `message` says what it holds instead
  std::string report;       // the song: what it holds and how it moved, in the command's words
  std::string explanation;  // what the dump changes (or what a song without one sets up),
                            // as `pellum explain --json` has it
};

// The name the command gives the output when none is chosen: the input's stem and `ending`.
std::string DefaultOutputName(const std::string& inputName, const char* ending) {
  return std::filesystem::path(inputName).stem().string() + ending;
}

std::string TooLargeMessage(const std::string& shown) {
  return shown + " is too large to be converted in this browser's memory";
}

// The set-up conversion of `input`; false, with the outcome and the message, when it found no
// dump or ran out of memory.
bool Convert(WebResult& result, ConversionResult& converted, std::span<const std::uint8_t> input,
             const std::string& shown, const Preferences& choices) {
  ConversionContext context(choices);
  converted = ConvertImage(context, input);
  switch (converted.outcome) {
    case ConversionResult::Outcome::Converted:
      return true;
    case ConversionResult::Outcome::NoBulkData:
      // The run's message, and the command's word on a file that is not MIDI at all.
      result.outcome = kNoBulkData;
      result.message = NoBulkMessage(shown);
      // A file that is no MIDI file at all: what is wrong, first and in one sentence.
      if (!converted.headerChunk) {
        result.notMidi = true;
        result.message = explain::NotMidiSentence(shown, explain::WhatItHolds(input));
      }
      return false;
    case ConversionResult::Outcome::OutOfMemory:
      result.outcome = kCannotConvert;
      result.message = TooLargeMessage(shown);
      return false;
  }
  return false;
}

// The set-up file, as `pellum convert` writes it.
void ConvertToSetup(WebResult& result, std::span<const std::uint8_t> input,
                    const std::string& shown, const Preferences& choices) {
  ConversionResult converted;
  if (!Convert(result, converted, input, shown, choices)) return;
  result.outcome = kWritten;
  result.outputName = DefaultOutputName(shown, "-setup.mid");
  // A dump's track that ends before its End of Track, as the command warns of it.
  if (const std::string note = explain::TrackEndingNote(converted.dumpEnding, converted.dumpTrack);
      !note.empty()) {
    result.message = "warning: " + shown + ": " + note;
  }
  result.bytes = std::move(converted.output);
  result.format = converted.format;
  result.trackCount = converted.trackCount;
  result.setupEvents = converted.setupEvents;
}

// The song with its set-up in place of its bulk dump, as `pellum convert --song` writes it: the
// format 0 set-up, put into the song where its dump was.
void ConvertToSong(WebResult& result, std::span<const std::uint8_t> input, const std::string& shown,
                   Preferences choices) {
  choices.outputSMFFormat = 0;
  ConversionResult setup;
  if (!Convert(result, setup, input, shown, choices)) return;
  song::SongOptions options;
  options.level = setup.level;
  song::SongResult made = song::MakeSong(input, setup.output, setup.dumpTrack, options);
  if (!made.made) {
    result.outcome = kCannotConvert;
    // Memory running out while the song is made, as anywhere in the module: too large.
    if (made.outOfMemory) {
      result.message = TooLargeMessage(shown);
      return;
    }
    // The command's refusal, with the page's way to the set-up file.
    result.message = song::SongRefused(shown, made.refusal).Text() +
                     ". The set-up file still works: choose \"Set-up file\"";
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
  result.setupStart = made.setupStart;
  const song::SongFacts facts = song::FactsOf(made);
  result.report = song::SongHolds(facts).Text();
  for (const Words& note : song::OtherDumpNotes(facts)) {
    if (!result.message.empty()) result.message += '\n';
    result.message += note.Text();
  }
}

// What the dump changes, for a file that was converted, or what a song without a dump sets up
// before its first note (`setUp`): the explanation's own JSON document, which names each setting
// within its group too ("shortName"), as the page's table shows it; empty when there is nothing
// to explain.
std::string Explanation(std::span<const std::uint8_t> input, const std::string& shown,
                        VqLevel level, bool setUp) {
  explain::FileExplanation explained =
      setUp ? explain::ExplainFirstNote(input, level) : explain::ExplainFile(input, level);
  if (explained.outcome != explain::FileExplanation::Outcome::kExplained) return {};
  explained.explanation.file = shown;
  return explain::RenderJson(explained.explanation, false, true);
}

// The whole work of pellum_convert.
std::unique_ptr<WebResult> ConvertInput(const std::uint8_t* bytes, std::uint32_t size,
                                        const std::string& shown, const Preferences& choices,
                                        bool song) {
  auto result = std::make_unique<WebResult>();
  if (bytes == nullptr && size > 0) {
    result->message = TooLargeMessage(shown);
    return result;
  }
  const std::span input(bytes, size);
  if (song) {
    ConvertToSong(*result, input, shown, choices);
  } else {
    ConvertToSetup(*result, input, shown, choices);
  }
  if (result->outcome == kWritten || result->outcome == kNoBulkData) {
    result->explanation = Explanation(input, shown, NearestLevel(choices.outputVQLevel),
                                      result->outcome == kNoBulkData);
  }
  return result;
}

// The set-up of `dumpFile` put into `songFile` just before its first note, as `pellum convert
// DUMP --into SONG` writes it: `message` is the command's report (the line it writes, then its
// notes), or why the song was refused.
std::unique_ptr<WebResult> PutInto(std::span<const std::uint8_t> dumpFile, const std::string& dump,
                                   std::span<const std::uint8_t> songFile,
                                   const std::string& songName, VqLevel level) {
  auto result = std::make_unique<WebResult>();
  ConversionResult setup;
  if (!Convert(*result, setup, dumpFile, dump, PreferencesFor(level))) return result;
  const song::DumpForSongs prepared =
      song::PrepareDump(dumpFile, std::move(setup.output), setup.dumpTrack, level);
  song::SongOptions options;
  options.level = level;
  song::IntoResult made = song::MakeSongInto(songFile, prepared, options);
  if (!made.song.made) {
    result->outcome = kCannotConvert;
    result->message = song::IntoRefusal(dump, songName, made.song.refusal).Text();
    // The page's way to a song with a dump of its own.
    if (made.ownDump) result->message += ". Convert it on its own with \"Song with set-up\" chosen";
    return result;
  }
  result->outcome = kWritten;
  result->outputName = DefaultOutputName(songName, "-song.mid");
  result->message = song::IntoWrittenLine(result->outputName, made).Text();
  for (const std::string& note :
       {song::IntoOutsideNote(made).Text(), song::DumpLeftOutNote(prepared).Text()}) {
    if (!note.empty()) result->message += "\n" + note;
  }
  result->bytes = std::move(made.song.bytes);
  result->format = made.song.format;
  result->trackCount = static_cast<std::uint16_t>(made.song.trackCount);
  result->setupEvents = static_cast<std::uint32_t>(made.song.setupEvents);
  result->barsMoved = static_cast<std::uint32_t>(made.song.bars + made.song.startBars);
  result->setupStart = made.song.setupStart;
  return result;
}

}  // namespace

extern "C" {

// Converts `size` bytes at `bytes`, read from a file called `name`, at `level` (0 STANDARD,
// 1 Level 2, 2 Level 3): into a set-up file of SMF `format` (0 or 1), or with `song` 1 into the
// song with its set-up. No `bytes` for a `size` above 0 is an input the page could not hold,
// and memory that runs out on the way is one the module cannot: both are reported as too large,
// and the module goes on serving. The result stays until pellum_release; null only when not
// even the report could be had.
EMSCRIPTEN_KEEPALIVE WebResult* pellum_convert(const std::uint8_t* bytes, std::uint32_t size,
                                               const char* name, int level, int format, int song) {
  Preferences choices;
  choices.outputVQLevel = static_cast<std::int16_t>(level);
  choices.outputSMFFormat = static_cast<std::int16_t>(format);
  try {
    return ConvertInput(bytes, size, DisplayName(name != nullptr ? name : ""), choices, song != 0)
        .release();
  } catch (const std::bad_alloc&) {
    // Everything the conversion held is given back by now: there is room for the report.
  }
  try {
    auto result = std::make_unique<WebResult>();
    result->message = TooLargeMessage(DisplayName(name != nullptr ? name : ""));
    return result.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Puts the set-up of the dump in `dumpSize` bytes at `dump` (a file called `dumpName`), at
// `level`, into the song in `songSize` bytes at `song` (called `songName`). The outcome 0 is the
// song with the set-up (named <song's stem>-song.mid) and the command's report as the message;
// 1 a dump file without a bulk dump; 3 a song refused, or memory that ran out, with the reason.
EMSCRIPTEN_KEEPALIVE WebResult* pellum_into(const std::uint8_t* dump, std::uint32_t dumpSize,
                                            const char* dumpName, const std::uint8_t* song,
                                            std::uint32_t songSize, const char* songName,
                                            int level) {
  const std::string shownDump = DisplayName(dumpName != nullptr ? dumpName : "");
  const std::string shownSong = DisplayName(songName != nullptr ? songName : "");
  try {
    if ((dump == nullptr && dumpSize > 0) || (song == nullptr && songSize > 0)) {
      auto result = std::make_unique<WebResult>();
      result->message = TooLargeMessage(dump == nullptr && dumpSize > 0 ? shownDump : shownSong);
      return result.release();
    }
    return PutInto(std::span(dump, dumpSize), shownDump, std::span(song, songSize), shownSong,
                   NearestLevel(level))
        .release();
  } catch (const std::bad_alloc&) {
  }
  try {
    auto result = std::make_unique<WebResult>();
    result->message = TooLargeMessage(shownSong);
    return result.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

EMSCRIPTEN_KEEPALIVE int pellum_outcome(const WebResult* result) { return result->outcome; }

EMSCRIPTEN_KEEPALIVE int pellum_not_midi(const WebResult* result) {
  return result->notMidi ? 1 : 0;
}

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

EMSCRIPTEN_KEEPALIVE std::uint32_t pellum_setup_start(const WebResult* result) {
  return static_cast<std::uint32_t>(result->setupStart);
}

// The song written: "the song (format 1, 3 tracks) with ... in place of its bulk dump (204
// blocks); its timing is unchanged."; empty for a set-up file.
EMSCRIPTEN_KEEPALIVE const char* pellum_report(const WebResult* result) {
  return result->report.c_str();
}

// The explanation of a converted file as a JSON document; empty for any other outcome.
EMSCRIPTEN_KEEPALIVE const char* pellum_explanation(const WebResult* result) {
  return result->explanation.c_str();
}

EMSCRIPTEN_KEEPALIVE void pellum_release(WebResult* result) { delete result; }

}  // extern "C"
