#include "app/pellum_doc.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QWidget>

#include "app/pellum_view.h"
#include "app/same_file.h"

CPellumDoc::CPellumDoc(QObject* parent) : QObject(parent) {}

bool CPellumDoc::OnNewDocument() { return true; }

bool CPellumDoc::OnOpenDocument(const QString& path, QString* reason) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *reason = file.errorString();
    return false;
  }
  pathName_ = path;
  openedFrom_ = path;
  SetTitle(QFileInfo(path).fileName());
  return true;
}

namespace {

QByteArray ContentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

bool CPellumDoc::OnSaveDocument(const QString& path, QString* reason) {
  const QByteArray bytes = Serialize();
  if (bytes.isEmpty()) {
    *reason = QStringLiteral("the document holds nothing to save");
    return false;
  }
  if (SameFile(path, openedFrom_) && ContentOf(openedFrom_) != bytes) {
    *reason = QStringLiteral("it is the file the document was opened from");
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    *reason = file.errorString();
    return false;
  }
  pathName_ = path;
  SetTitle(QFileInfo(path).fileName());
  return true;
}

void CPellumDoc::SetTitle(const QString& title) {
  title_ = title;
  UpdateFrameTitles();
}

void CPellumDoc::AddView(CPellumView* view) {
  views_.append(view);
  UpdateFrameTitles();
}

void CPellumDoc::RemoveView(CPellumView* view) {
  views_.removeAll(view);
  if (views_.isEmpty()) {
    deleteLater();
    return;
  }
  UpdateFrameTitles();
}

void CPellumDoc::CloseAllViews() {
  const QList<CPellumView*> views = views_;
  for (CPellumView* view : views) {
    // The view's window is its MDI sub-window.
    QWidget* frame = view->parentWidget() != nullptr ? view->parentWidget() : view;
    frame->close();
  }
}

void CPellumDoc::UpdateFrameTitles() {
  for (qsizetype i = 0; i < views_.size(); ++i) {
    const QString title =
        views_.size() == 1 ? title_ : QStringLiteral("%1:%2").arg(title_).arg(i + 1);
    views_[i]->setWindowTitle(title);
  }
}
