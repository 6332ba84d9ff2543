// File > Put Set-up Into Song...: the set-up of a dump document put into songs recorded apart,
// as `pellum convert DUMP --into SONG...` puts it. The user chooses one or more songs; each one
// made opens as a tab of its own (the song explained before its first note, with where the
// set-up went and whether the song moved), which Save As writes as the command writes it
// (proposed: SONG-song.mid beside the song). The songs refused are told in one message, each
// with its reason. Nothing is written before Save.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "app/document_content.h"

class CPellumDoc;
class FileChooser;
class QWidget;

// What one song became: a document's content, or the message that says why not.
struct IntoOutcome {
  QString song;  // the path chosen
  bool made = false;
  DocumentContent content;  // made: what its tab shows and saves
  QString refusal;          // not made: the whole message, naming the song
};

// Puts the set-up of `dump`'s file, at its document's level, into each of `songs`; `step` is
// told of each song before it is read.
QList<IntoOutcome> PutSetupInto(const CPellumDoc& dump, const QStringList& songs,
                                const std::function<void(qsizetype)>& step = {});

// The command: asks `files` for the songs (its dialogs and messages over `owner`), gives each
// song made to `open` as a new document, and tells the songs refused in one message. Gives the
// status bar's line, or nothing when no song was made.
QString PutSetupIntoSongs(QWidget* owner, FileChooser& files, const CPellumDoc& dump,
                          const std::function<void(CPellumDoc*)>& open);
