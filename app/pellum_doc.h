// The document of a document tab: a MIDI file's bulk dump, explained and converted with the
// document's own choices (level, SMF format, set-up file or song; the preferences are the
// default of a new document), and saved to a new file. The document is the dump: its title is
// the file's name, and what it wrote is told beside it, in its header line. A file without a
// dump does not open as a document. Nothing but the opened file's own bytes may ever be written
// over the file a document was opened from.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <span>

#include "app/document_content.h"
#include "app/report_text.h"
#include "convert/preferences.h"
#include "explain/explanation.h"
#include "platform/file.h"

class CPellumView;

class CPellumDoc : public QObject {
  Q_OBJECT

 public:
  explicit CPellumDoc(QObject* parent = nullptr);

  // The choices the document converts with (before OnOpenDocument: its default).
  void SetPreferences(const Preferences& preferences) { choices_ = preferences; }
  // Reads `path` whole, then explains and converts its bulk dump. Refused with a reason when
  // the file cannot be read whole (a folder, a device, a file over 2 GiB); a file without a
  // dump opens, with Problem() saying so.
  bool OnOpenDocument(const QString& path, QString* reason);
  // Opens a song made with the set-up of a dump put into it (into_run.h), called `title`:
  // `content` is what it shows and saves, `song` the file it was made of (never written over).
  void OpenInto(const QString& song, const QString& title, DocumentContent content);
  // Converts again with other choices; what was written before is no longer what Save writes,
  // so Save asks for a name again.
  void SetChoices(const Preferences& choices);
  // The choices as used: in range, format 0 with the song.
  const Preferences& Choices() const { return content_.choices; }
  // The choices as made, the SMF format kept while the song (which keeps its own) is chosen.
  const Preferences& RequestedChoices() const { return choices_; }
  // Writes the document's content to `path` and makes it the file Save writes to. Refused with
  // a reason when there is no content, or when `path` is the file the document was opened from
  // (by any path or link) and the content is not that file's own.
  bool OnSaveDocument(const QString& path, QString* reason);
  // Do Converting wrote this document's content to `path`.
  void MarkWritten(const QString& path);
  // What the last save wrote, in the command's words.
  WrittenReport Report() const;

  // What Save writes: the set-up of the opened file's dump (or its song), or nothing.
  QByteArray Serialize() const { return content_.bytes; }
  // Save and Save As are offered only for a document with content.
  bool HasContent() const { return !Serialize().isEmpty(); }
  // The opened file holds a bulk dump (Put Set-up Into Song is offered), and its bytes as read.
  bool HoldsDump() const {
    return Explanation() != nullptr && !content_.firstNote && !content_.into;
  }
  std::span<const std::uint8_t> Input() const { return input_.span(); }

  const QString& Title() const { return title_; }
  // Where Save writes: empty until the document was saved (an opened file is never the target).
  const QString& PathName() const { return pathName_; }
  // The file the document shows.
  const QString& OpenedFrom() const { return openedFrom_; }
  // What Save As proposes: <stem>-setup.mid (<stem>-song.mid) in the opened file's folder.
  QString ProposedSavePath() const;
  // The explanation of the opened file's dump, or null (no dump in it).
  const explain::Explanation* Explanation() const;
  const DocumentContent& Content() const { return content_; }
  // Why an opened file shows no explanation ("No VQ Bulk data found."), or empty.
  const QString& Problem() const { return problem_; }
  // With the song chosen: why the song cannot be made (nothing to save then), or empty.
  const QString& SongRefusal() const { return content_.songRefusal; }

  // The views that show the document; the document ends with its last view.
  const QList<CPellumView*>& Views() const { return views_; }
  void AddView(CPellumView* view);
  void RemoveView(CPellumView* view);
  // Closes every window that shows the document.
  void CloseAllViews();

 signals:
  // The content changed (other choices): the views show it again.
  void ContentChanged();
  // The document was written (PathName() is the file).
  void Written();

 private:
  void Convert();
  void UpdateFrameTitles();

  QString title_;
  QString pathName_;
  QString openedFrom_;         // the file opened into the document; never written over
  platform::FileBytes input_;  // its bytes, as read when it was opened
  Preferences choices_;
  DocumentContent content_;
  QString problem_;
  QList<CPellumView*> views_;
};
