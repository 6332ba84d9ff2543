// What the desktop says of a song with the set-up of a dump recorded apart (File > Put Set-up
// Into Song): where the set-up went and whether the song moved, in the core's words (a
// translation says it in its own words from the same facts), and why a song was refused.
#pragma once

#include <QString>
#include <QStringList>

#include "app/report_text.h"
#include "song/song_into.h"

struct IntoFacts {
  QString dump;             // the dump's file name
  QString song;             // the song's file name
  song::IntoResult result;  // what the written song holds (its bytes are not kept here)
  // Events before the first note outside the model, blocks of the dump the set-up does not
  // carry: the command's notes.
  QStringList notes;
};

// "song.mid with the set-up of dump.mid: the song (format 1, 3 tracks) with 174 set-up events
// in a track of its own (track 3), just before its first note (track 2, tick 0); its timing is
// unchanged."
QString IntoMadeText(const IntoFacts& facts);

// "Wrote NAME: the song (...) ...", then the notes, as `pellum convert DUMP --into SONG` reports
// it; a message box tells it too when the song moved.
WrittenReport IntoWritten(const QString& fileName, const IntoFacts& facts);

// "Cannot put the set-up of DUMP into SONG: REASON; nothing was written."
QString IntoRefusalText(const QString& dump, const QString& song, const QString& reason);
