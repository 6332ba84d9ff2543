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

// A reason as a sentence: a capital first letter and a full stop.
QString Sentence(const QString& reason) {
  QString text = reason.isEmpty() ? QStringLiteral("Unknown error") : reason;
  text[0] = text[0].toUpper();
  if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
  return text;
}

}  // namespace

QString FileErrorText(FileAccess access, const QString& path, const QString& reason) {
  const QString because = Sentence(reason);
  const QString pattern = access == FileAccess::Read ? QStringLiteral("Cannot read file %1:\n%2")
                                                     : QStringLiteral("Cannot write file %1:\n%2");
  return pattern.arg(path, because);
}

QString InputAsOutputText(const QString& path) {
  return QStringLiteral("%1 is the file being converted.\nChoose another name for the set-up file.")
      .arg(path);
}

QString WrittenText(const QString& fileName, unsigned setupEvents) {
  return setupEvents == 1
             ? QStringLiteral("Wrote %1: 1 set-up event").arg(fileName)
             : QStringLiteral("Wrote %1: %2 set-up events").arg(fileName).arg(setupEvents);
}

QString ProfileErrorText(const QString& reason) { return Sentence(reason); }

void ShowMessage(QWidget* owner, const QString& caption, const QString& text) {
  Show(owner, QMessageBox::NoIcon, caption, text);
}

void ShowFileError(QWidget* owner, const QString& caption, const QString& text) {
  Show(owner, QMessageBox::Warning, caption, text);
}

}  // namespace messages
