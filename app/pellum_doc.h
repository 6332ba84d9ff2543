// The document of a document window. It holds no data yet: opening a file reads nothing of
// it, and a document without content cannot be saved. Nothing but the opened file's own bytes
// may ever be written over the file a document was opened from.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class CPellumView;

class CPellumDoc : public QObject {
  Q_OBJECT

 public:
  explicit CPellumDoc(QObject* parent = nullptr);

  // A new, untitled document: always succeeds.
  bool OnNewDocument();
  // Opens `path` for the document; the file must be readable, nothing of it is kept.
  bool OnOpenDocument(const QString& path, QString* reason);
  // Writes the document's content to `path` and makes it the document's file. Refused with a
  // reason when there is no content, or when `path` is the file the document was opened from
  // (by any path or link) and the content is not that file's own.
  bool OnSaveDocument(const QString& path, QString* reason);

  // What the document stores: nothing yet.
  QByteArray Serialize() const { return {}; }
  // Save and Save As are offered only for a document with content.
  bool HasContent() const { return !Serialize().isEmpty(); }

  const QString& Title() const { return title_; }
  void SetTitle(const QString& title);
  const QString& PathName() const { return pathName_; }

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
  QList<CPellumView*> views_;
};
