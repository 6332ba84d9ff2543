// One conversion in memory: the bytes of an input file in, the bytes of the set-up file out.
// The conversion run, the collections, the web page, the song output and the explanations all
// convert through ConvertImage; each call works within the context it is given, so calls with
// different contexts may run on different threads at once.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "convert/conversion_context.h"

class SmfFile;
class TrackChunk;

// How the converted track ends. When its data ends before its End of Track (the file is cut
// short within the track's chunk, or its data stops making sense), the set-up holds what was
// read before that point and nothing of what follows: the conversion says so.
struct TrackEnding {
  bool beforeEndOfTrack = false;
  bool fileEnds = false;                    // the file ends within the track's chunk
  bool chunkEnds = false;                   // else: the chunk ends there, its data sound
  std::uint64_t at = 0;                     // where in the file the track's events stop
  std::uint32_t blocks = 0;                 // the bulk dump blocks read from the track
  std::array<std::uint8_t, 3> lastBlock{};  // the address of the last of them
};

struct ConversionResult {
  enum class Outcome {
    Converted,    // `output` holds the set-up file
    NoBulkData,   // no track held a VQ bulk dump; nothing to write
    OutOfMemory,  // memory or block slots ran out: the set-up would be incomplete, so none
  };
  Outcome outcome = Outcome::NoBulkData;
  std::vector<std::uint8_t> output;    // the whole output file when Converted
  std::uint32_t setupEvents = 0;       // events in the output, end-of-track events not counted
  int dumpTrack = -1;                  // the place of the input track that was converted
  VqLevel level = VqLevel::kStandard;  // the level converted at
  std::uint16_t format = 0;            // of the output
  std::uint16_t trackCount = 0;        // of the output
  std::string failure;                 // why, when OutOfMemory
  bool headerChunk = false;  // the input has an MThd chunk; without one it is no MIDI file
  TrackEnding dumpEnding;    // how the converted track ends
};

// Converts the first track of `input` that holds a bulk dump, with the context's preferences
// (clamped to their ranges: level 0-2, format 0-1). Blocks come from the context's table,
// which holds none of them any more when the call returns. The search starts at the track in
// place `firstTrack`: a caller that knows the tracks before it hold no dump (the song's strict
// reading, song/song.h) saves the walk over them; what it finds is then what the whole search
// would have found.
ConversionResult ConvertImage(ConversionContext& context, std::span<const std::uint8_t> input,
                              int firstTrack = 0);

// The output file as the run prepares it before the tracks are converted: division
// `resolution`, the format, and for format 1 an empty conductor track in front.
void SetUpOutput(SmfFile* output, std::uint16_t resolution, std::int16_t format);

// Converts the first track of the file image `input` that holds a bulk dump into `output`
// (place 0 for format 0, 1 for format 1). The tracks are read where they lie in the image, in
// file order, as many as its header chunk counts (up to 65535), from the one in place
// `firstTrack` on. Gives that track's place, or -1 when no track held one. `ending`, when
// given, learns how that track ends.
int ConvertTracks(ConversionContext& context, std::span<const std::uint8_t> input, SmfFile* output,
                  VqLevel level, TrackEnding* ending = nullptr, int firstTrack = 0);

// Feeds the System Exclusive events of one track's data (the bytes behind its chunk header) to
// a Converter, up to its end-of-track event. When it held a bulk dump, fills `destination` with
// the set-up, writes the time signature and tempo to `conductor` (null: into `destination` too)
// and gives 1; otherwise 0. `ending`, when given, learns how the track ends (its offset `at`
// within `source`).
std::uint16_t ConvertTrack(ConversionContext& context, std::span<const std::uint8_t> source,
                           TrackChunk* destination, VqLevel level, TrackChunk* conductor,
                           TrackEnding* ending = nullptr);
