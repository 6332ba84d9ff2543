// The Japanese translation is whole: with it loaded, every menu item, dialog, message, tooltip
// and document column the application shows is in Japanese, and nothing is cut where it is
// drawn. Two checks: the translator is asked for no text it lacks, and the texts shown hold no
// English words beyond the names that stay as they are (Pellum, MIDI, VQ, SMF, STANDARD, keys,
// the files' and ports' names).
#include "app/translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTranslator>
#include <QTreeView>
#include <QtTest>
#include <memory>
#include <string_view>

#include "app/about_dialog.h"
#include "app/help_dialog.h"
#include "app/hint_area.h"
#include "app/main_frame.h"
#include "app/midi_capture_dialog.h"
#include "app/midi_port_dialog.h"
#include "app/pellum_app.h"
#include "app/pellum_doc.h"
#include "app/pellum_view.h"
#include "app/preferences_dialog.h"
#include "app/progress_dialog.h"
#include "app/report_label.h"
#include "app/tests/test_support.h"
#include "tools/dumpgen/dumpgen.h"

namespace {

// Asks the Japanese translation and notes every text of Pellum's own that it lacks (the
// toolkit's own classes, whose names begin with Q, and the tab bar's close button are the
// toolkit's translations' business).
class RecordingTranslator final : public QTranslator {
 public:
  explicit RecordingTranslator(std::unique_ptr<QTranslator> inner) : inner_(std::move(inner)) {}
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    QString text = inner_->translate(context, source, disambiguation, n);
    const bool own =
        context != nullptr && context[0] != 'Q' && std::string_view(context) != "CloseButton";
    if (text.isEmpty() && own && source != nullptr && source[0] != '\0') {
      missing.insert(
          QStringLiteral("%1: %2").arg(QString::fromUtf8(context), QString::fromUtf8(source)));
    }
    return text;
  }
  bool isEmpty() const override { return false; }
  mutable QSet<QString> missing;

 private:
  std::unique_ptr<QTranslator> inner_;
};

// Names that stay as they are in Japanese.
const QSet<QString> kKept{"Pellum", "MIDI", "VQ",   "SMF",  "STANDARD", "LSB",    "OK",    "Ctrl",
                          "Shift",  "PgDn", "PgUp", "mid",  "ini",      "pellum", "setup", "song",
                          "OUT",    "IN",   "JACK", "ALSA", "tg",       "in",     "out",   "A/D"};

// The English words of `text`, once the names of the test's files and ports are taken out.
QStringList EnglishWords(QString text, const QStringList& names) {
  for (const QString& name : names) text.remove(name);
  QStringList words;
  static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z/]+"));
  for (const QRegularExpressionMatch& match : word.globalMatch(text)) {
    if (!kKept.contains(match.captured())) words.append(match.captured());
  }
  return words;
}

// Every text a window shows: its title, its labels, buttons, frames, lists and tooltips, and
// its tree's column headers.
QStringList ShownTexts(const QWidget& window) {
  QStringList texts{window.windowTitle()};
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(&window)) continue;
    texts.append(widget->toolTip());
    if (auto* label = qobject_cast<QLabel*>(widget)) texts.append(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts.append(button->text());
    if (auto* box = qobject_cast<QGroupBox*>(widget)) texts.append(box->title());
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      for (int i = 0; i < combo->count(); ++i) texts.append(combo->itemText(i));
    }
    if (auto* tree = qobject_cast<QTreeView*>(widget)) {
      for (int c = 0; c < tree->model()->columnCount(); ++c) {
        texts.append(tree->model()->headerData(c, Qt::Horizontal).toString());
      }
    }
    if (auto* page = qobject_cast<QTextBrowser*>(widget)) texts.append(page->toPlainText());
  }
  texts.removeAll(QString());
  return texts;
}

QStringList MenuTexts(const QList<QMenu*>& menus) {
  QStringList texts;
  for (QMenu* menu : menus) {
    texts.append(menu->title());
    emit menu->aboutToShow();
    for (QAction* action : menu->actions()) {
      if (action->isVisible() && !action->isSeparator())
        texts << action->text() << action->statusTip();
    }
  }
  texts.removeAll(QString());
  return texts;
}

}  // namespace

class TranslationTest : public QObject {
  Q_OBJECT

 private slots:
  void everyTextShownIsJapaneseAndWhole();
};

void TranslationTest::everyTextShownIsJapaneseAndWhole() {
  std::unique_ptr<QTranslator> japanese =
      translation::ForLocale(QLocale(QLocale::Japanese, QLocale::Japan));
  if (japanese == nullptr) QSKIP("built without Qt's translation tools");
  RecordingTranslator recorder(std::move(japanese));
  QCoreApplication::installTranslator(&recorder);

  QTemporaryDir folder;
  const QString song = folder.filePath(QStringLiteral("曲.mid"));
  const QString notes = folder.filePath(QStringLiteral("音符.mid"));
  const QString existing = folder.filePath(QStringLiteral("既存.mid"));
  QVERIFY(app_testing::WriteAll(song, app_testing::ToByteArray(dumpgen::ExampleFile())));
  QVERIFY(app_testing::WriteAll(notes, "MThd"));
  QVERIFY(app_testing::WriteAll(existing, "x"));
  const QStringList names{folder.path(), QStringLiteral("UM-ONE:UM-ONE MIDI 1 20:0")};
  app_testing::ScriptedChooser files;
  CPellumApp app({folder.filePath("pellum.ini").toStdString(), &files});
  QVERIFY(app.InitInstance());
  CMainFrame& frame = *app.MainFrame();
  QVERIFY(QTest::qWaitForWindowExposed(&frame));

  // What each window showed, by its kind; each is closed once read.
  QMap<QString, QStringList> shown;
  QStringList clipped;
  QStringList texts;
  {
    app_testing::OnShown<QDialog> read(
        [&](QDialog* dialog) {
          const QString kind = QString::fromLatin1(dialog->metaObject()->className());
          shown[kind] += ShownTexts(*dialog);
          if (auto* box = qobject_cast<QMessageBox*>(dialog)) shown[kind] += box->text();
          clipped += app_testing::ClippedTexts(*dialog);
          dialog->reject();
        },
        true);

    texts += MenuTexts(frame.ShownMenus());
    texts << frame.Area()->HintText();
    app.OnPreferences();
    app.OnAbout();
    app.OnHelp();
    app.OpenDocumentFile(notes);  // the message: no dump
    QVERIFY(app.OpenDocumentFile(song) != nullptr);
    texts += MenuTexts(frame.ShownMenus());
    CPellumView* view = frame.ActiveView();
    texts += ShownTexts(*view);
    clipped += app_testing::ClippedTexts(*view);
    files.Answer(song);                 // refused: the file being converted
    files.Answer(existing);             // asks whether to replace it: No
    frame.ActionFor(57604)->trigger();  // Save As
    files.Answer(folder.filePath(QStringLiteral("曲-setup.mid")));
    frame.ActionFor(57604)->trigger();
    texts << frame.Report()->Report();
    QTest::mouseClick(frame.Report(), Qt::LeftButton);
  }

  CProgressDialog progress(QStringLiteral("曲.mid"), &frame);
  texts += ShownTexts(progress);
  clipped += app_testing::ClippedTexts(progress);
  progress.hide();
  CMidiPortDialog ports(&frame, {names[1].toStdString()}, {names[1].toStdString()},
                        QStringLiteral("ALSA"));
  ports.show();
  QVERIFY(QTest::qWaitForWindowExposed(&ports));
  texts += ShownTexts(ports);
  clipped += app_testing::ClippedTexts(ports);
  ports.hide();
  CMidiCaptureDialog capture(&frame, names[1], true);
  midi::CaptureProgress progressed;
  progressed.received = 1;
  progressed.requested = 2;
  progressed.planned = 362;
  progressed.missing = 1;
  capture.ShowProgress(progressed);
  capture.show();
  QVERIFY(QTest::qWaitForWindowExposed(&capture));
  texts += ShownTexts(capture);
  clipped += app_testing::ClippedTexts(capture);
  capture.hide();
  QCoreApplication::removeTranslator(&recorder);

  for (const char* kind : {"CPreferencesDialog", "CAboutDialog", "CHelpDialog", "QMessageBox"}) {
    QVERIFY2(shown.contains(kind), qPrintable(kind));
  }
  QCOMPARE(shown["QMessageBox"].size() >= 4 * 2, true);  // no dump, refused, replace, report
  for (const QStringList& more : shown) texts += more;
  QStringList english;
  for (const QString& text : texts) {
    if (!EnglishWords(text, names).isEmpty()) english.append(text);
  }
  english.removeDuplicates();
  QStringList missing = recorder.missing.values();
  missing.sort();
  QCOMPARE(missing.join(QLatin1Char('\n')), QString());
  QCOMPARE(english.join(QLatin1Char('\n')), QString());
  QCOMPARE(clipped.join(QLatin1Char('\n')), QString());
}

QTEST_MAIN(TranslationTest)
#include "translation_test.moc"
