// The document of a document window. An opened MIDI file is read whole: the document holds
// the explanation of its bulk dump and its set-up (at the level and format of the preferences
// it was opened with), or with the song preference the song with that set-up, and saving writes
// it to a new file. A document without content
// (File > New, a file without a dump) cannot be saved. Nothing but the opened file's own bytes
// may ever be written over the file a document was opened from.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "convert/preferences.h"
#include "explain/explanation.h"

class CPellumView;

class CPellumDoc : public QObject {
  Q_OBJECT

 public:
  explicit CPellumDoc(QObject* parent = nullptr);

  // A new, untitled document: always succeeds.
  bool OnNewDocument();
  // The preferences the document explains and converts with (before OnOpenDocument).
  void SetPreferences(const Preferences& preferences) { preferences_ = preferences; }
  // Reads `path` whole and explains and converts its bulk dump. Refused with a reason when the
  // file cannot be read; a file without a dump opens, with Problem() saying so.
  bool OnOpenDocument(const QString& path, QString* reason);
  // Writes the document's content to `path` and makes it the document's file. Refused with a
  // reason when there is no content, or when `path` is the file the document was opened from
  // (by any path or link) and the content is not that file's own.
  bool OnSaveDocument(const QString& path, QString* reason);

  // What Save writes: the set-up of the opened file's dump (or its song), or nothing.
  QByteArray Serialize() const { return setup_; }
  // Save and Save As are offered only for a document with content.
  bool HasContent() const { return !Serialize().isEmpty(); }

  const QString& Title() const { return title_; }
  void SetTitle(const QString& title);
  // Where Save writes: empty until the document was saved (an opened file is never the target).
  const QString& PathName() const { return pathName_; }
  // The file the document shows, or empty.
  const QString& OpenedFrom() const { return openedFrom_; }
  // What Save As proposes: <stem>-setup.mid (<stem>-song.mid) in the opened file's folder.
  QString ProposedSavePath() const;
  // The explanation of the opened file's dump, or null (no file, or no dump in it).
  const explain::Explanation* Explanation() const {
    return explanation_ ? &*explanation_ : nullptr;
  }
  // Why an opened file shows no explanation ("No VQ Bulk data found."), or empty.
  const QString& Problem() const { return problem_; }
  // With the song preference: why the song cannot be made (nothing to save then), or empty.
  const QString& SongRefusal() const { return songRefusal_; }

  // The views that show the document; the document ends with its last view.
  const QList<CPellumView*>& Views() const { return views_; }
  void AddView(CPellumView* view);
  void RemoveView(CPellumView* view);
  // Closes every window that shows the document.
  void CloseAllViews();

 private:
  // "Pellum1", or "Pellum1:1", "Pellum1:2" when more than one window shows the document.
  void UpdateFrameTitles();

  QString title_;
  QString pathName_;
  QString openedFrom_;  // the file opened into the document; never written over
  Preferences preferences_;
  std::optional<explain::Explanation> explanation_;
  QByteArray setup_;
  QString problem_;
  QString songRefusal_;
  bool song_ = false;  // Save writes the song with its set-up
  QList<CPellumView*> views_;
};
