// One file of `pellum convert`: read it, convert it in memory, write its set-up. The one-file
// command and the collections both convert through it, so a file gives the same bytes and the
// same messages either way.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cli/collection_inputs.h"
#include "run/convert_image.h"
#include "song/song_report.h"

struct ConversionContext;
namespace platform {
struct FileBytes;
struct FileResult;
}  // namespace platform

namespace cli {

class OutputBatches;

struct FileOutcome {
  enum class Kind {
    NotConverted,  // not started: the run was interrupted first
    Written,
    NoBulkDump,
    Skipped,  // the output exists and --skip-existing was given
    Failed,   // could not be read or written, or refused
  };
  Kind kind = Kind::NotConverted;
  std::uint32_t setupEvents = 0;  // Written
  std::uint16_t format = 0;       // Written: of the output
  std::uint16_t trackCount = 0;   // Written: of the output
  bool notMidi = false;           // NoBulkDump: the input has no MThd header chunk at all
  // Written as a song with its set-up: what the song holds and how it moved.
  bool song = false;
  song::SongFacts facts;
  std::string report;      // Written into a song (--into): the line that tells it,
  std::string reportNote;  // and what it says of the events outside the model
  // Written: the place of the converted track (0 for the first) and how it ends; one that ends
  // before its End of Track is told as a warning.
  int dumpTrack = -1;
  TrackEnding ending;
  // Written: the output is staged in the run's batches and not yet in place; FinishStaged
  // gives the outcome once its batch is committed.
  bool staged = false;
  std::string message;  // Failed: why, "pellum: ...", without a line end
};

// What every file of a run shares.
struct FileRules {
  bool force = false;                   // an existing output is replaced (never an input)
  bool skipExisting = false;            // an existing output is left alone and the file skipped
  bool collection = false;              // the messages of a collection, which name --skip-existing
  bool makeFolders = false;             // missing folders of the output are made (--output-dir)
  bool song = false;                    // write the song with its set-up instead of the set-up file
  bool songAsked = false;               // --song chose it (else the profile did), for the refusal
  const FileIds* inputFiles = nullptr;  // never replaced
};

// Why `output` may not be written, or "" when it may ("pellum: ... already exists; ..."). Makes
// its missing folders when the rules say so. `found`: the output of a file a folder search
// found, which is never written through a symbolic link (a link there may lead anywhere).
std::string OutputRefusal(const std::string& output, const FileRules& rules, bool found = false);

// "pellum: warning: cut.mid: track 2 ends at byte 3000, before its End of Track (...)" for a
// written file whose converted track ends before its End of Track; "" otherwise. No line end.
std::string EndingWarning(const std::string& shownInput, const FileOutcome& outcome);

// Converts one item within `context` (which the calling thread alone uses). The input "-" is
// standard input, the output "-" standard output. A named input is read into `inputMemory`
// when it is given (memory a run over many files keeps from file to file), else into memory
// of the call's own. A named output is written in place at once, or with `batches` staged
// there as item `index` (the outcome then `staged`, see FinishStaged).
FileOutcome ConvertFile(const CollectionItem& item, const FileRules& rules,
                        ConversionContext& context, platform::FileBytes* inputMemory = nullptr,
                        OutputBatches* batches = nullptr, std::size_t index = 0);

// The outcome of a staged output once its batch is committed with `written`: as it was, or
// Failed with the reason when the output could not be put in place.
void FinishStaged(FileOutcome& outcome, const platform::FileResult& written);

}  // namespace cli
