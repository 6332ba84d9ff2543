// What Pellum says once it has written a file, in the command's words: the line about the file
// written, then a line for each note (settings the level leaves out, other tracks that keep
// their dump, blocks of the dump that stay, events before it outside the model, a capture's
// counts). The song's words are made in the core (song/song_report.h) and translated here. The
// status bar shows it whole, and a message box too when it tells of something the listener will
// notice (the song moved later, a dump left in the song).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "convert/vq_level.h"
#include "run/convert_image.h"
#include "run/words.h"
#include "song/song.h"

// What the chosen level leaves out of a set-up: changed settings it does not send, and Level 3
// voices it sends with bank LSB 0.
struct LeftOut {
  std::size_t notSent = 0;
  std::size_t voices = 0;
};

struct WrittenReport {
  QString headline;  // "Wrote SONG-setup.mid: format 0, 1 track, 176 set-up events (STANDARD)"
  QStringList notes;
  bool warns = false;  // a message box tells it too

  QString Text() const;  // the headline and the notes, one line each
};

// The core's words (run/words.h) in the desktop's language: each pattern translated (in the
// translations' "Report" context), its arguments in their places.
QString TranslatedWords(const Words& words);
// The same as a sentence of its own: a capital for its first word, a full stop last.
QString TranslatedSentence(const Words& words);

// "1 track", "2 tracks"; "1 set-up event", "174 set-up events".
QString TracksText(std::size_t count);
QString EventsText(std::size_t count);

// "STANDARD", "Level 2", "Level 3", as the dialogs name them.
QString LevelText(VqLevel level);

// What was read of a dump whose track ends before its End of Track, in the command's words
// (explain::TrackEndingWords), translated:
// "Warning: track 2 ends at byte 2997, before its End of Track (the file is cut short there): 59
// blocks of its bulk dump were read, the last at 30 19 00; nothing after that point was read."
// Empty when the track ends at its End of Track. `track` is its place, 0 for the first.
QString EndingText(const TrackEnding& ending, int track);

// What the conversion read and left out: the dump's track and how it ends, and what the level
// left out.
struct ReadFacts {
  int dumpTrack = -1;
  TrackEnding ending;
  LeftOut leftOut;
};

// The set-up file `fileName` was written: its format, tracks and events at `level`, and what
// was read and left out.
WrittenReport SetupWritten(const QString& fileName, std::uint16_t format, std::uint16_t tracks,
                           std::uint32_t events, VqLevel level, const ReadFacts& read);

// The song with its set-up was written to `fileName`.
WrittenReport SongWritten(const QString& fileName, const song::SongResult& song, VqLevel level,
                          const ReadFacts& read);
