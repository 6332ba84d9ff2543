// The document of a document window. It holds no data: opening a file reads nothing of it,
// and saving writes an empty file.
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
  // Writes the document (nothing) to `path` and makes it the document's file.
  bool OnSaveDocument(const QString& path, QString* reason);

  // What the document stores: nothing.
  QByteArray Serialize() const { return {}; }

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
  QList<CPellumView*> views_;
};
