// What a document shows and saves: a file's dump explained and converted with the document's
// own choices (level, SMF format, set-up file or song), with the facts the report of a save
// tells. Made from the file's bytes, so that changing the choices needs no second read.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

#include "app/into_report.h"
#include "app/report_text.h"
#include "convert/preferences.h"
#include "explain/explanation.h"
#include "song/song.h"

struct DocumentContent {
  enum class Outcome {
    Explained,    // `explanation` holds the dump's settings
    NoBulkData,   // no track held a VQ bulk dump
    OutOfMemory,  // the conversion ran out of memory (`failure` says so)
  };
  Outcome outcome = Outcome::NoBulkData;
  bool notMidi = false;  // NoBulkData: the file has no MThd header chunk at all
  bool empty = false;    // notMidi: the file holds no byte at all
  bool text = false;     // notMidi: the file holds text
  int fileFormat = -1;   // the SMF format its header gives, or -1
  QString failure;

  // A song without a dump: `explanation` is its set-up before the first note, and there is
  // nothing to save.
  bool firstNote = false;

  Preferences choices;  // as used: in range, format 0 for the song
  explain::Explanation explanation;
  QByteArray bytes;  // what Save writes: the set-up file or the song; empty when nothing can be

  // The set-up file as converted.
  std::uint16_t format = 0;
  std::uint16_t trackCount = 0;
  std::uint32_t setupEvents = 0;
  ReadFacts read;  // the dump's track, how it ends, and what the level leaves out
  // With the song chosen: what the song holds, or why it cannot be written (then `bytes` is
  // empty). `songFacts.bytes` is left empty: the song is `bytes`.
  bool song = false;
  song::SongResult songFacts;
  QString songRefusal;
  // A song with the set-up of a dump recorded apart (File > Put Set-up Into Song, into_run.h):
  // `explanation` is the written song's set-up before its first note, `bytes` the song.
  bool into = false;
  IntoFacts intoFacts;
};

// Explains and converts `file` with `choices` (brought into range as for a conversion); a song
// without a dump is explained by what it sets up before its first note.
DocumentContent MakeContent(std::span<const std::uint8_t> file, const Preferences& choices);
