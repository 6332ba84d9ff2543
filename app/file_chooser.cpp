#include "app/file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

void ConfigureFileDialog(QFileDialog& dialog, FileDialogKind kind) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const bool midi = kind == FileDialogKind::ConvertInput || kind == FileDialogKind::ConvertOutput;
  const bool save = kind == FileDialogKind::ConvertOutput || kind == FileDialogKind::SaveDocument;
  dialog.setWindowTitle(save ? QFileDialog::tr("Save As") : QFileDialog::tr("Open"));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Open: an existing file only. Save: any name; a name typed without extension stays so.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QString());
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  dialog.setNameFilter(midi ? QString::fromUtf8(kMidiFilter) : QFileDialog::tr("All Files (*)"));
  // Name filters compare without regard to case unless the filter asks for it.
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
}

QString DialogFileChooser::Choose(FileDialogKind kind, QWidget* owner) {
  QFileDialog dialog(owner);
  ConfigureFileDialog(dialog, kind);
  if (!lastFolder_.isEmpty()) dialog.setDirectory(lastFolder_);
  if (dialog.exec() != QDialog::Accepted) return QString();
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return QString();
  lastFolder_ = QFileInfo(chosen.front()).absolutePath();
  return chosen.front();
}
