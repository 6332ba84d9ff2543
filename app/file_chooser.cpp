/*
 * Sets up and runs Qt's file dialogs for opening and saving. Both DialogFileChooser methods take
 * the same path: build a dialog, go to the remembered folder, let ConfigureFileDialog finish it,
 * run it and read the selection. The folder has to be set before ConfigureFileDialog, because a
 * save proposal brings its own folder and must win. lastFolder_ links one dialog to the next and
 * changes only when a dialog is accepted with a file.
 */
#include "app/file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

void ConfigureFileDialog(QFileDialog& dialog, FileDialogKind kind, const QString& proposed) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const bool save = kind == FileDialogKind::ConvertOutput || kind == FileDialogKind::SaveDocument;
  dialog.setWindowTitle(save ? QFileDialog::tr("Save As") : QFileDialog::tr("Open"));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Open: an existing file only. Save: any name; one typed without an extension gets ".mid".
  // The dialog does not ask about replacing a file: Pellum asks, after its own checks
  // (output_choice.h).
  dialog.setFileMode(save                                ? QFileDialog::AnyFile
                     : kind == FileDialogKind::IntoSongs ? QFileDialog::ExistingFiles
                                                         : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(save ? QStringLiteral("mid") : QString());
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setNameFilters(
      {QString::fromUtf8(kind == FileDialogKind::SoundFont ? kSoundFontFilter : kMidiFilter),
       QString::fromUtf8(kAllFilesFilter)});
  // Name filters compare without regard to case unless the filter asks for it.
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  // Room for the names with their sizes, types and dates whole: the name takes what is left.
  const QScreen* screen = dialog.parentWidget() != nullptr ? dialog.parentWidget()->screen()
                                                           : QGuiApplication::primaryScreen();
  // Nine tenths of the free screen caps the size: 1000 x 600 free gives 900 x 540, while 1920 x
  // 1080 leaves the full 900 x 560. With no screen the default QSize is invalid, and bounding by
  // it would give a negative size, hence the check below.
  const QSize room = screen != nullptr ? screen->availableGeometry().size() * 9 / 10 : QSize();
  dialog.resize(room.isValid() ? QSize(900, 560).boundedTo(room) : QSize(900, 560));
  // This looks up a child of Qt's own dialog by object name, so it depends on DontUseNativeDialog
  // above; if nothing is found the columns keep their defaults.
  if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  // A proposal given for an open dialog is ignored.
  if (save && !proposed.isEmpty()) {
    const QFileInfo file(proposed);
    dialog.setDirectory(file.absolutePath());
    dialog.selectFile(file.fileName());
  }
}

QString DialogFileChooser::Choose(FileDialogKind kind, QWidget* owner, const QString& proposed) {
  QFileDialog dialog(owner);
  if (!lastFolder_.isEmpty()) dialog.setDirectory(lastFolder_);
  ConfigureFileDialog(dialog, kind, proposed);
  if (dialog.exec() != QDialog::Accepted) return QString();
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return QString();
  lastFolder_ = QFileInfo(chosen.front()).absolutePath();
  return chosen.front();
}

// A cancelled Choose gives an empty list here, not a list holding one empty name.
QStringList FileChooser::ChooseFiles(FileDialogKind kind, QWidget* owner) {
  const QString chosen = Choose(kind, owner);
  return chosen.isEmpty() ? QStringList() : QStringList{chosen};
}

QStringList DialogFileChooser::ChooseFiles(FileDialogKind kind, QWidget* owner) {
  QFileDialog dialog(owner);
  if (!lastFolder_.isEmpty()) dialog.setDirectory(lastFolder_);
  ConfigureFileDialog(dialog, kind);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (!chosen.isEmpty()) lastFolder_ = QFileInfo(chosen.front()).absolutePath();
  return chosen;
}
