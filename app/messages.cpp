#include "app/messages.h"

#include <QMessageBox>

#include "app/dialog_template.h"

namespace messages {
namespace {

void Show(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text) {
  QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
  // Plain text: the text's spaces and line breaks stay, and a file name is never markup.
  box.setTextFormat(Qt::PlainText);
  dialog_template::ApplyDialogColors(&box);
  box.exec();
}

}  // namespace

QString FileErrorText(FileAccess access, const QString& path, const QString& reason) {
  QString because = reason.isEmpty() ? QStringLiteral("Unknown error") : reason;
  because[0] = because[0].toUpper();
  if (!because.endsWith(QLatin1Char('.'))) because += QLatin1Char('.');
  const QString pattern = access == FileAccess::Read ? QStringLiteral("Cannot read file %1:\n%2")
                                                      : QStringLiteral("Cannot write file %1:\n%2");
  return pattern.arg(path, because);
}

void ShowMessage(QWidget* owner, const QString& caption, const QString& text) {
  Show(owner, QMessageBox::NoIcon, caption, text);
}

void ShowFileError(QWidget* owner, const QString& caption, const QString& text) {
  Show(owner, QMessageBox::Warning, caption, text);
}

}  // namespace messages
