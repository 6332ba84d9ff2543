/*
 * Holds one MIDI file's converted content and keeps the views and the save target in step with it.
 * Opening reads the bytes once into input_; Convert then derives content_ and problem_ from those
 * bytes and choices_, so new choices need no second read. A song made elsewhere arrives through
 * OpenInto with its content ready. Saving goes through MarkWritten, which sets pathName_ and
 * signals the views. The last view to leave ends the document.
 */
#include "app/pellum_doc.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QWidget>
#include <span>

#include "app/desktop_run_ui.h"
#include "app/messages.h"
#include "app/pellum_view.h"
#include "app/same_file.h"

CPellumDoc::CPellumDoc(QObject* parent) : QObject(parent) {}

// The file is read as the command reads one: a regular file only, whole, up to 2 GiB (a device
// or a pipe would never end).
bool CPellumDoc::OnOpenDocument(const QString& path, QString* reason) {
  const platform::FileResult read =
      platform::ReadWholeFile(QFile::encodeName(path).toStdString(), input_);
  if (!read.ok()) {
    *reason = QString::fromLocal8Bit(read.reason);
    return false;
  }
  // The title must be set before Convert, which copies it into the explanation and the problem
  // text.
  openedFrom_ = path;
  title_ = QFileInfo(path).fileName();
  Convert();
  return true;
}

void CPellumDoc::OpenInto(const QString& song, const QString& title, DocumentContent content) {
  // No conversion runs here and input_ is not filled. content_ has to be moved in first, because
  // the choices and the Explanation() test below read it.
  openedFrom_ = song;
  title_ = title;
  content_ = std::move(content);
  choices_ = content_.choices;
  problem_ = Explanation() != nullptr ? QString() : content_.failure;
}

void CPellumDoc::Convert() {
  content_ = MakeContent(input_.span(), choices_);
  content_.explanation.file = title_.toStdString();
  problem_.clear();
  switch (content_.outcome) {
    case DocumentContent::Outcome::Explained:
      break;
    case DocumentContent::Outcome::NoBulkData:
      problem_ = content_.notMidi ? messages::NotMidiText(title_, content_.empty, content_.text)
                                  : messages::NoSetUpText(title_);
      break;
    case DocumentContent::Outcome::OutOfMemory:
      problem_ = tr("Its set-up is too large to be explained in memory.");
      break;
  }
}

void CPellumDoc::SetChoices(const Preferences& choices) {
  choices_ = choices;
  Convert();
  // Cleared before the signal, since the views read PathName() while they handle it.
  pathName_.clear();
  emit ContentChanged();
}

const explain::Explanation* CPellumDoc::Explanation() const {
  return content_.outcome == DocumentContent::Outcome::Explained ? &content_.explanation : nullptr;
}

QString CPellumDoc::ProposedSavePath() const {
  return openedFrom_.isEmpty() ? QString() : ProposedOutputPath(openedFrom_, content_.song);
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
    *reason = tr("the document holds nothing to save");
    return false;
  }
  // The opened file may be replaced only by identical bytes. If it cannot be read, ContentOf gives
  // an empty array, which differs from the non-empty bytes, so the save is refused.
  if (SameFile(path, openedFrom_) && ContentOf(openedFrom_) != bytes) {
    *reason = tr("it is the file the document was opened from");
    return false;
  }
  // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed or
  // short write leaves an existing file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    *reason = file.errorString();
    return false;
  }
  MarkWritten(path);
  return true;
}

void CPellumDoc::MarkWritten(const QString& path) {
  pathName_ = path;
  emit Written();
}

WrittenReport CPellumDoc::Report() const {
  const QString name = QFileInfo(pathName_).fileName();
  const VqLevel level = NearestLevel(content_.choices.outputVQLevel);
  if (content_.into) return IntoWritten(name, content_.intoFacts);
  if (content_.song) return SongWritten(name, content_.songFacts, level, content_.read);
  return SetupWritten(name, content_.format, content_.trackCount, content_.setupEvents, level,
                      content_.read);
}

void CPellumDoc::AddView(CPellumView* view) {
  views_.append(view);
  UpdateFrameTitles();
}

void CPellumDoc::RemoveView(CPellumView* view) {
  views_.removeAll(view);
  if (views_.isEmpty()) {
    // Deferred because a view calls this from its destructor, with the document still in use on
    // the stack.
    deleteLater();
    return;
  }
  UpdateFrameTitles();
}

void CPellumDoc::CloseAllViews() {
  // Iterates over a copy: a view destroyed by the closing takes itself out of views_.
  const QList<CPellumView*> views = views_;
  for (CPellumView* view : views) {
    // The view's window is its MDI sub-window.
    QWidget* frame = view->parentWidget() != nullptr ? view->parentWidget() : view;
    frame->close();
  }
}

// The title is the file's name; it stays so whatever is written.
void CPellumDoc::UpdateFrameTitles() {
  for (CPellumView* view : views_) view->setWindowTitle(title_);
}
