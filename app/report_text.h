// What Pellum says once it has written a file, in the command's words: the line about the file
// written, then a line for each note (settings the level leaves out, other tracks that keep
// their dump, a capture's counts). The status bar shows it whole, and a message box too when it
// tells of something the listener will notice (the song moved later, a dump left in the song).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "song/song.h"

struct WrittenReport {
  QString headline;  // "Wrote SONG-setup.mid: format 0, 1 track, 176 set-up events (STANDARD)"
  QStringList notes;
  bool warns = false;  // a message box tells it too

  QString Text() const;  // the headline and the notes, one line each
};

// "STANDARD", "Level 2", "Level 3" for outputVQLevel 0-2, as the dialogs name them.
QString LevelText(int level);

// The set-up file `fileName` was written: its format, tracks and events at `level`; `leftOut`
// changed settings were not sent at that level.
WrittenReport SetupWritten(const QString& fileName, std::uint16_t format, std::uint16_t tracks,
                           std::uint32_t events, int level, std::size_t leftOut);

// The song with its set-up was written to `fileName`.
WrittenReport SongWritten(const QString& fileName, const song::SongResult& song, int level,
                          std::size_t leftOut);
