#include "app/pellum_doc.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QWidget>
#include <span>

#include "app/desktop_run_ui.h"
#include "app/pellum_view.h"
#include "app/same_file.h"
#include "explain/explain_file.h"
#include "run/profile.h"
#include "song/song.h"

CPellumDoc::CPellumDoc(QObject* parent) : QObject(parent) {}

bool CPellumDoc::OnNewDocument() { return true; }

bool CPellumDoc::OnOpenDocument(const QString& path, QString* reason) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *reason = file.errorString();
    return false;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    *reason = file.errorString();
    return false;
  }
  const std::span<const std::uint8_t> image(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                            static_cast<std::size_t>(bytes.size()));
  // The song is made from the format 0 set-up, as Do Converting makes it.
  Preferences used = profile::ClampForConversion(preferences_, nullptr);
  song_ = used.outputSong == 1;
  if (song_) used.outputSMFFormat = 0;
  explain::FileExplanation explained = explain::ExplainFile(image, used);
  switch (explained.outcome) {
    case explain::FileExplanation::Outcome::kExplained: {
      explained.explanation.file = QFileInfo(path).fileName().toStdString();
      std::vector<std::uint8_t> saved = std::move(explained.setup);
      if (song_) {
        song::SongResult made = song::MakeSong(image, saved, explained.explanation.dumpTrack);
        saved = made.made ? std::move(made.bytes) : std::vector<std::uint8_t>{};
        if (!made.made) songRefusal_ = QString::fromStdString(made.refusal);
      }
      explanation_ = std::move(explained.explanation);
      setup_ = QByteArray(reinterpret_cast<const char*>(saved.data()),
                          static_cast<qsizetype>(saved.size()));
      break;
    }
    case explain::FileExplanation::Outcome::kNoBulkData: {
      // A song without a dump shows what it sets up before its first note (nothing to save).
      explain::FileExplanation setUp = explained.notMidi
                                           ? std::move(explained)
                                           : explain::ExplainFirstNote(image, used.outputVQLevel);
      if (setUp.outcome == explain::FileExplanation::Outcome::kExplained) {
        setUp.explanation.file = QFileInfo(path).fileName().toStdString();
        explanation_ = std::move(setUp.explanation);
        break;
      }
      if (setUp.outcome == explain::FileExplanation::Outcome::kOutOfMemory) {
        problem_ = tr("Its set-up is too large to be explained in memory.");
      } else if (setUp.notMidi) {
        problem_ = tr("No VQ Bulk data found. The file is not a Standard MIDI File.");
      } else {
        problem_ = tr("No VQ Bulk data or set-up messages found.");
      }
      break;
    }
    case explain::FileExplanation::Outcome::kOutOfMemory:
      problem_ = tr("Its set-up is too large to be explained in memory.");
      break;
  }
  openedFrom_ = path;
  SetTitle(QFileInfo(path).fileName());
  return true;
}

QString CPellumDoc::ProposedSavePath() const {
  return openedFrom_.isEmpty() ? QString() : ProposedOutputPath(openedFrom_, song_);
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
