#include "app/file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

void ConfigureFileDialog(QFileDialog& dialog, FileDialogKind kind, const QString& proposed) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const bool save = kind == FileDialogKind::ConvertOutput || kind == FileDialogKind::SaveDocument;
  dialog.setWindowTitle(save ? QFileDialog::tr("Save As") : QFileDialog::tr("Open"));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Open: an existing file only. Save: any name; one typed without an extension gets ".mid".
  // The dialog does not ask about replacing a file: Pellum asks, after its own checks
  // (output_choice.h).
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(save ? QStringLiteral("mid") : QString());
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setNameFilters(
      {QString::fromUtf8(kind == FileDialogKind::SoundFont ? kSoundFontFilter : kMidiFilter),
       QString::fromUtf8(kAllFilesFilter)});
  // Name filters compare without regard to case unless the filter asks for it.
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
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
