#include "app/messages.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <utility>

#include "app/dialog_template.h"

namespace messages {
namespace {

// The context of this file's texts in the translations.
struct Messages {
  Q_DECLARE_TR_FUNCTIONS(Messages)
};

void Prepare(QMessageBox& box) {
  // Plain text: the text's spaces and line breaks stay, and a file name is never markup.
  box.setTextFormat(Qt::PlainText);
  // The buttons speak the language of the rest, whether or not the system has the toolkit's
  // own translations.
  const std::pair<QMessageBox::StandardButton, QString> texts[] = {
      {QMessageBox::Ok, Messages::tr("OK")},
      {QMessageBox::Yes, Messages::tr("&Yes")},
      {QMessageBox::No, Messages::tr("&No")}};
  for (const auto& [which, text] : texts) {
    if (QAbstractButton* button = box.button(which)) button->setText(text);
  }
  dialog_template::ApplyDialogColors(&box);
}

void Show(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text) {
  QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
  Prepare(box);
  box.exec();
}

// A reason as a sentence: a capital first letter and a full stop.
QString Sentence(const QString& reason) {
  QString text = reason.isEmpty() ? Messages::tr("Unknown error") : reason;
  text[0] = text[0].toUpper();
  if (!text.endsWith(QLatin1Char('.')) && !text.endsWith(QChar(0x3002))) text += QLatin1Char('.');
  return text;
}

// The reasons the platform layer gives in its own words, said in the translation's.
QString Translated(const QString& reason) {
  static constexpr const char* kReasons[] = {
      QT_TRANSLATE_NOOP("Messages", "it is a folder"),
      QT_TRANSLATE_NOOP("Messages", "it is not a regular file"),
  };
  for (const char* known : kReasons) {
    if (reason == QLatin1String(known)) return Messages::tr(known);
  }
  return reason;
}

}  // namespace

QString FileErrorText(FileAccess access, const QString& path, const QString& reason) {
  const QString because = Sentence(Translated(reason));
  const QString pattern = access == FileAccess::Read ? Messages::tr("Cannot read file %1:\n%2")
                                                     : Messages::tr("Cannot write file %1:\n%2");
  return pattern.arg(path, because);
}

QString InputAsOutputText(const QString& path) {
  return Messages::tr("%1 is the file being converted.\nChoose another name for the set-up file.")
      .arg(path);
}

QString NoBulkDataText(const QString& name, bool notMidi) {
  QString text = Messages::tr("No VQ Bulk data found.") + QStringLiteral("\n  ") + name;
  if (notMidi) text += QLatin1Char('\n') + Messages::tr("The file is not a Standard MIDI File.");
  return text;
}

QString NotMidiText(const QString& name, bool empty, bool text) {
  if (empty) return Messages::tr("%1 is empty: it holds no MIDI data.").arg(name);
  if (text) return Messages::tr("%1 holds text, not MIDI data.").arg(name);
  return Messages::tr("%1 is not a Standard MIDI File: it does not start with a MIDI header.")
      .arg(name);
}

QString NoMidiSystemText(const std::string& problem) {
  // The module's text ends in its advice, which is said here in the translation's words.
  QString reason = QString::fromStdString(problem);
  if (const qsizetype advice = reason.indexOf(QStringLiteral(". On a desktop")); advice >= 0) {
    reason.truncate(advice);
  }
  for (const QString& lead :
       {QStringLiteral("no MIDI system can be reached: "), QStringLiteral("no MIDI system: ")}) {
    if (reason.startsWith(lead)) reason.remove(0, lead.size());
  }
  return Messages::tr("No MIDI system can be reached on this computer (%1).").arg(reason) +
         QLatin1Char('\n') +
         Messages::tr(
             "Load the ALSA sequencer (sudo modprobe snd-seq) or start a JACK server, "
             "connect the tone generator, and try again.");
}

QString NoSetUpText(const QString& name) {
  return Messages::tr("No VQ Bulk data or set-up messages found.") + QStringLiteral("\n  ") + name;
}

QString ProfileErrorText(const QString& reason) { return Sentence(reason); }

void ShowMessage(QWidget* owner, const QString& caption, const QString& text) {
  Show(owner, QMessageBox::NoIcon, caption, text);
}

void ShowFileError(QWidget* owner, const QString& caption, const QString& text) {
  Show(owner, QMessageBox::Warning, caption, text);
}

bool AskReplace(QWidget* owner, const QString& caption, const QString& path) {
  QMessageBox box(QMessageBox::Question, caption,
                  Messages::tr("%1 already exists.\nDo you want to replace it?").arg(path),
                  QMessageBox::Yes | QMessageBox::No, owner);
  box.setDefaultButton(QMessageBox::No);
  Prepare(box);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace messages
