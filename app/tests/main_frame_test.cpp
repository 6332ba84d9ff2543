// The main window: its menus and keys, the switch between menu 2 and menu 3, document
// windows, and the Preferences and About commands with the profile file.
#include "app/main_frame.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <memory>

#include "app/about_dialog.h"
#include "app/commands.h"
#include "app/pellum_app.h"
#include "app/pellum_doc.h"
#include "app/pellum_view.h"
#include "app/preferences_dialog.h"
#include "app/tests/test_support.h"
#include "app/translation.h"
#include "pellum_version.h"
#include "run/profile.h"
#include "tools/dumpgen/dumpgen.h"

namespace {

// One menu as "text<TAB>shortcut" lines, "-" for a separator, "(off)" after disabled items.
QStringList Describe(const QMenu* menu) {
  QStringList lines;
  for (const QAction* action : menu->actions()) {
    if (!action->isVisible()) continue;
    if (action->isSeparator()) {
      lines.append("-");
      continue;
    }
    QString line = action->text();
    if (!action->shortcut().isEmpty()) line += "\t" + action->shortcut().toString();
    if (!action->isEnabled()) line += " (off)";
    lines.append(line);
  }
  return lines;
}

QStringList Titles(const QList<QMenu*>& menus) {
  QStringList titles;
  for (const QMenu* menu : menus) titles.append(menu->title());
  return titles;
}

QStringList WindowTitles(const QMdiArea* area) {
  QStringList titles;
  for (const QMdiSubWindow* window : area->subWindowList()) titles.append(window->windowTitle());
  return titles;
}

const QStringList kMenu2{"&File", "&Help"};
const QList<int> kAllRadios{1000, 1001, 1002, 1003, 1004, 1005, 1006};
const QStringList kMenu3{"&File", "&Edit", "&Window", "&Help"};

}  // namespace

class MainFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void startsWithMenu2AndNoDocumentWindow();
  void documentWindowsShowMenu3UntilTheLastOneCloses();
  void newWindowShowsTheDocumentTwiceAndCloseEndsBoth();
  void anOpenedSongIsNeverWrittenOver();
  void openingADocumentShowsItsNameOrTheReason();
  void ctrlDConvertsFromEitherMenu();
  void ctrlQQuits();
  void aJapaneseLocaleShowsTheEarlierMenuTexts();
  void aboutOpensFromEitherMenuAndClosesWithEscape();

  void startUpTakesTheStoredPreferences();
  void preferencesOkWritesTheThreeKeys();
  void preferencesCancelWritesNothing();
  void preferencesThatCannotBeStoredAreReportedAndStillHold();

 private:
  void Start();
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier);
  QString ProfilePath() const { return folder_->filePath("pellum.ini"); }

  std::unique_ptr<QTemporaryDir> folder_;
  app_testing::ScriptedChooser files_;
  std::unique_ptr<CPellumApp> app_;
};

void MainFrameTest::init() {
  folder_ = std::make_unique<QTemporaryDir>();
  files_ = app_testing::ScriptedChooser();
}

void MainFrameTest::cleanup() {
  app_.reset();
  folder_.reset();
}

void MainFrameTest::Start() {
  app_ = std::make_unique<CPellumApp>(CPellumApp::Options{ProfilePath().toStdString(), &files_});
  QVERIFY(app_->InitInstance());
  QVERIFY(QTest::qWaitForWindowActive(app_->MainFrame()));
}

// A key pressed in the main window. Keys reach the window's shortcuts only while it is the
// active window, which it becomes again when a dialog has closed.
void MainFrameTest::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  CMainFrame* frame = app_->MainFrame();
  frame->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(frame));
  QTest::keyClick(frame, key, modifiers);
}

void MainFrameTest::startsWithMenu2AndNoDocumentWindow() {
  Start();
  CMainFrame& frame = *app_->MainFrame();
  QCOMPARE(frame.windowTitle(), QString("Pellum " PELLUM_VERSION));
  QVERIFY(frame.MdiArea()->subWindowList().isEmpty());
  const QList<QMenu*> menus = frame.ShownMenus();
  QCOMPARE(Titles(menus), kMenu2);
  QCOMPARE(Describe(menus[0]),
           (QStringList{"&Do Converting...\tCtrl+D", "&Preferences...\tCtrl+P", "-",
                        "&Open...\tCtrl+O", "-", "Recent File (off)", "-", "E&xit\tCtrl+Q"}));
  QCOMPARE(Describe(menus[1]), QStringList{"&About Pellum..."});
  QCOMPARE(frame.ActionFor(command::kDoConverting)->data().toInt(), 32772);
  QCOMPARE(frame.ActionFor(command::kPreferences)->data().toInt(), 32771);
  QCOMPARE(frame.ActionFor(command::kAbout)->data().toInt(), 57664);
}

void MainFrameTest::documentWindowsShowMenu3UntilTheLastOneCloses() {
  Start();
  CMainFrame& frame = *app_->MainFrame();
  Key(Qt::Key_N);
  QCOMPARE(WindowTitles(frame.MdiArea()), QStringList{"Pellum1"});
  QCOMPARE(Titles(frame.ShownMenus()), kMenu3);
  const QList<QMenu*> menus = frame.ShownMenus();
  QCOMPARE(Describe(menus[0]), (QStringList{"&New\tCtrl+N", "&Open...\tCtrl+O", "&Close",
                                            "&Save\tCtrl+S (off)", "Save &As... (off)", "-",
                                            "&Do Converting...\tCtrl+D", "&Preferences...\tCtrl+P",
                                            "-", "Recent File (off)", "-", "E&xit\tCtrl+Q"}));
  QCOMPARE(Describe(menus[1]), (QStringList{"&Undo\tCtrl+Z (off)", "-", "Cu&t\tCtrl+X (off)",
                                            "&Copy\tCtrl+C (off)", "&Paste\tCtrl+V (off)"}));
  QCOMPARE(Describe(menus[2]).mid(0, 4),
           (QStringList{"&New Window", "&Cascade", "&Tile", "&Arrange Icons"}));
  QCOMPARE(Describe(menus[3]), QStringList{"&About Pellum..."});
  // The other keys of the edit commands are taken but do nothing either.
  QCOMPARE(frame.ActionFor(command::kEditCopy)->shortcuts(),
           (QList<QKeySequence>{QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}));

  Key(Qt::Key_N);
  QCOMPARE(WindowTitles(frame.MdiArea()), (QStringList{"Pellum1", "Pellum2"}));
  QCOMPARE(Titles(frame.ShownMenus()), kMenu3);

  // The window menu lists both windows.
  QMenu* windowMenu = frame.ShownMenus()[2];
  emit windowMenu->aboutToShow();
  QCOMPARE(Describe(windowMenu).mid(4), (QStringList{"-", "&1 Pellum1", "&2 Pellum2"}));

  frame.MdiArea()->subWindowList().back()->close();
  QTRY_COMPARE(WindowTitles(frame.MdiArea()), QStringList{"Pellum1"});
  QCOMPARE(Titles(frame.ShownMenus()), kMenu3);
  frame.ActionFor(command::kFileClose)->trigger();
  QTRY_COMPARE(Titles(frame.ShownMenus()), kMenu2);
  QVERIFY(frame.MdiArea()->subWindowList().isEmpty());

  // Ctrl+N works with menu 2 shown too, and the numbers go on.
  Key(Qt::Key_N);
  QCOMPARE(WindowTitles(frame.MdiArea()), QStringList{"Pellum3"});
  QCOMPARE(Titles(frame.ShownMenus()), kMenu3);
}

void MainFrameTest::newWindowShowsTheDocumentTwiceAndCloseEndsBoth() {
  Start();
  CMainFrame& frame = *app_->MainFrame();
  Key(Qt::Key_N);
  QVERIFY(frame.ActiveView() != nullptr);
  QPointer<CPellumDoc> document = frame.ActiveView()->GetDocument();
  frame.ActionFor(command::kWindowNew)->trigger();
  QCOMPARE(WindowTitles(frame.MdiArea()), (QStringList{"Pellum1:1", "Pellum1:2"}));
  QCOMPARE(document->Views().size(), 2);
  frame.ActionFor(command::kFileClose)->trigger();
  QTRY_VERIFY(frame.MdiArea()->subWindowList().isEmpty());
  QTRY_VERIFY(document.isNull());
  QTRY_COMPARE(Titles(frame.ShownMenus()), kMenu2);
}

// An opened song's document holds its set-up: Save and Save As propose <stem>-setup.mid beside
// it, refuse the song itself (by any path or link) and ask again, and never change the song. A
// new document has nothing to save.
void MainFrameTest::anOpenedSongIsNeverWrittenOver() {
  Start();
  CMainFrame& frame = *app_->MainFrame();
  const QString song = folder_->filePath("song.mid");
  const QString setup = folder_->filePath("song-setup.mid");
  const QByteArray bytes = app_testing::ToByteArray(dumpgen::ExampleFile());
  QVERIFY(app_testing::WriteAll(song, bytes));
  QVERIFY(QFile::link(song, folder_->filePath("link.mid")));
  files_.Answer(song);
  Key(Qt::Key_O);
  QCOMPARE(WindowTitles(frame.MdiArea()), QStringList{"song.mid"});
  QVERIFY(frame.ActionFor(command::kFileSave)->isEnabled());
  QVERIFY(frame.ActionFor(command::kFileSaveAs)->isEnabled());

  QStringList refusals;
  app_testing::OnShown<QMessageBox> boxes(
      [&refusals](QMessageBox* box) {
        refusals.append(box->text());
        box->accept();
      },
      true);
  files_.Answer(song);
  files_.Answer(folder_->filePath("link.mid"));
  files_.Answer("");  // then Cancel
  Key(Qt::Key_S);
  QCOMPARE(files_.proposals.mid(1), (QStringList{setup, setup, setup}));
  QCOMPARE(refusals.size(), 2);
  QVERIFY(refusals[0].startsWith(song + " is the file being converted."));
  QCOMPARE(app_testing::ReadAll(song), bytes);
  QVERIFY(!QFile::exists(setup));

  CPellumDoc* document = frame.ActiveView()->GetDocument();
  for (const QString& target : {song, folder_->filePath("link.mid")}) {
    QString reason;
    QVERIFY(!document->OnSaveDocument(target, &reason));
    QCOMPARE(reason, QString("it is the file the document was opened from"));
  }

  // Saved under the proposed name: the song's set-up, as Do Converting writes it.
  files_.Answer(setup);
  frame.ActionFor(command::kFileSaveAs)->trigger();
  QCOMPARE(app_testing::ReadAll(setup), document->Serialize());
  QVERIFY(app_testing::ReadAll(setup).startsWith("MThd"));
  QCOMPARE(app_testing::ReadAll(song), bytes);
  QCOMPARE(QDir(folder_->path()).entryList({"*.mid"}, QDir::Files),
           (QStringList{"link.mid", "song-setup.mid", "song.mid"}));

  // A new document has nothing to save.
  const qsizetype asked = files_.asked.size();
  Key(Qt::Key_N);
  QVERIFY(!frame.ActionFor(command::kFileSave)->isEnabled());
  QVERIFY(!frame.ActionFor(command::kFileSaveAs)->isEnabled());
  Key(Qt::Key_S);
  QCOMPARE(files_.asked.size(), asked);
}

void MainFrameTest::openingADocumentShowsItsNameOrTheReason() {
  Start();
  CMainFrame& frame = *app_->MainFrame();
  const QString path = folder_->filePath("song.mid");
  QVERIFY(app_testing::WriteAll(path, "MThd"));
  files_.Answer(path);
  Key(Qt::Key_O);  // from menu 2: the accelerator
  QCOMPARE(WindowTitles(frame.MdiArea()), QStringList{"song.mid"});
  QCOMPARE(Titles(frame.ShownMenus()), kMenu3);

  const QString missing = folder_->filePath("gone.mid");
  files_.Answer(missing);
  QString text;
  app_testing::OnShown<QMessageBox> read([&text](QMessageBox* box) {
    text = box->text();
    box->accept();
  });
  Key(Qt::Key_O);
  QCOMPARE(read.seen, 1);
  QVERIFY2(text.startsWith("Cannot read file " + missing + ":\n"), qPrintable(text));
  QCOMPARE(WindowTitles(frame.MdiArea()), QStringList{"song.mid"});
}

void MainFrameTest::ctrlDConvertsFromEitherMenu() {
  Start();
  // The scripted chooser cancels: each run ends at its open dialog.
  Key(Qt::Key_D);
  QCOMPARE(files_.asked, QList<FileDialogKind>{FileDialogKind::ConvertInput});
  Key(Qt::Key_N);
  QCOMPARE(Titles(app_->MainFrame()->ShownMenus()), kMenu3);
  Key(Qt::Key_D);
  QCOMPARE(files_.asked,
           (QList<FileDialogKind>{FileDialogKind::ConvertInput, FileDialogKind::ConvertInput}));
}

void MainFrameTest::ctrlQQuits() {
  Start();
  Key(Qt::Key_N);
  Key(Qt::Key_Q);
  QTRY_VERIFY(!app_->MainFrame()->isVisible());
  QVERIFY(app_->MainFrame()->MdiArea()->subWindowList().isEmpty());
}

// The menus of earlier versions in Japanese (half-width katakana included) are the Japanese
// translation; the items they did not have stay English.
void MainFrameTest::aJapaneseLocaleShowsTheEarlierMenuTexts() {
#ifndef PELLUM_HAS_TRANSLATIONS
  QSKIP("built without Qt's translation tools");
#else
  QVERIFY(translation::ForLocale(QLocale(QLocale::English, QLocale::UnitedStates)) == nullptr);
  std::unique_ptr<QTranslator> japanese =
      translation::ForLocale(QLocale(QLocale::Japanese, QLocale::Japan));
  QVERIFY(japanese != nullptr);
  QCoreApplication::installTranslator(japanese.get());
  Start();
  Key(Qt::Key_N);
  const QList<QMenu*> menus = app_->MainFrame()->ShownMenus();
  QCoreApplication::removeTranslator(japanese.get());
  QCOMPARE(Titles(menus), (QStringList{"ﾌｧｲﾙ(&F)", "編集(&E)", "ｳｨﾝﾄﾞｳ(&W)", "ﾍﾙﾌﾟ(&H)"}));
  QCOMPARE(Describe(menus[0]),
           (QStringList{"新規作成(&N)\tCtrl+N", "開く(&O)...\tCtrl+O", "閉じる(&C)",
                        "上書き保存(&S)\tCtrl+S (off)", "名前を付けて保存(&A)... (off)", "-",
                        "&Do Converting...\tCtrl+D", "&Preferences...\tCtrl+P", "-",
                        "最新のファイル (off)", "-", "アプリケーションの終了(&X)\tCtrl+Q"}));
  QCOMPARE(Describe(menus[1]),
           (QStringList{"アンドゥ(&U)\tCtrl+Z (off)", "-", "切り取り(&T)\tCtrl+X (off)",
                        "コピー(&C)\tCtrl+C (off)", "貼り付け(&P)\tCtrl+V (off)"}));
  QCOMPARE(Describe(menus[2]).mid(0, 4),
           (QStringList{"新しいウィンドウを開く(&N)", "重ねて表示(&C)", "並べて表示(&T)",
                        "アイコンの整列(&A)"}));
  QCOMPARE(Describe(menus[3]), QStringList{"バージョン情報(&A)..."});
#endif
}

void MainFrameTest::aboutOpensFromEitherMenuAndClosesWithEscape() {
  Start();
  CMainFrame& frame = *app_->MainFrame();
  // Without a document window, then with one.
  for (const bool withDocument : {false, true}) {
    if (withDocument) Key(Qt::Key_N);
    QAction* about = frame.ActionFor(command::kAbout);
    QCOMPARE(about->text(), QString("&About Pellum..."));
    bool modal = false;
    app_testing::OnShown<CAboutDialog> escape([&modal](CAboutDialog* shown) {
      modal = shown->isModal();
      QTest::keyClick(shown, Qt::Key_Escape);
    });
    about->trigger();
    QCOMPARE(escape.seen, 1);
    QVERIFY(modal);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
  }
}

void MainFrameTest::startUpTakesTheStoredPreferences() {
  // Keys the profile holds take effect at once; a missing key stays 0.
  QVERIFY(app_testing::WriteAll(ProfilePath(),
                                "[Preference]\nOutput_VQ_Level=2\nOutput_SMF_Format=1\n"));
  Start();
  QCOMPARE(app_->Settings().inputVQBulkData, 0);
  QCOMPARE(app_->Settings().outputVQLevel, 2);
  QCOMPARE(app_->Settings().outputSMFFormat, 1);
  QCOMPARE(app_->Settings().outputSMFFormat, 1);
}

void MainFrameTest::preferencesOkWritesTheThreeKeys() {
  Start();
  QVERIFY(!QFileInfo::exists(ProfilePath()));
  QList<int> checkedAtStart;
  app_testing::OnShown<CPreferencesDialog> choose([&](CPreferencesDialog* dialog) {
    checkedAtStart = app_testing::CheckedIds(*dialog, kAllRadios);
    app_testing::Click(*dialog, CPreferencesDialog::kLevel3);
    app_testing::Click(*dialog, CPreferencesDialog::kFormat1);
    QTest::keyClick(dialog, Qt::Key_Return);  // OK is the default button
  });
  Key(Qt::Key_P);
  QCOMPARE(choose.seen, 1);
  QCOMPARE(checkedAtStart, (QList<int>{1000, 1002, 1005}));

  const std::string path = ProfilePath().toStdString();
  const QString text = QString::fromUtf8(app_testing::ReadAll(ProfilePath()));
  QVERIFY2(text.startsWith("[Preference]"), qPrintable(text));
  QCOMPARE(profile::GetProfileInt(path, "Preference", "Input_VQ_Bulk_Data", -1), 0);
  QCOMPARE(profile::GetProfileInt(path, "Preference", "Output_VQ_Level", -1), 2);
  QCOMPARE(profile::GetProfileInt(path, "Preference", "Output_SMF_Format", -1), 1);
  QCOMPARE(app_->Settings().outputVQLevel, 2);
  QCOMPARE(app_->Settings().outputSMFFormat, 1);

  // From the menu item too, now showing the stored values; Escape cancels.
  QList<int> checkedAgain;
  app_testing::OnShown<CPreferencesDialog> look([&](CPreferencesDialog* dialog) {
    checkedAgain = app_testing::CheckedIds(*dialog, kAllRadios);
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  app_->MainFrame()->ActionFor(command::kPreferences)->trigger();
  QCOMPARE(checkedAgain, (QList<int>{1000, 1004, 1006}));
}

void MainFrameTest::preferencesCancelWritesNothing() {
  Start();
  auto cancelAfterChoosing = [](CPreferencesDialog* dialog) {
    app_testing::Click(*dialog, CPreferencesDialog::kLevel2);
    app_testing::Click(*dialog, dialog_template::kIdCancel);
  };
  {
    app_testing::OnShown<CPreferencesDialog> cancel(cancelAfterChoosing);
    Key(Qt::Key_P);
    QCOMPARE(cancel.seen, 1);
  }
  QVERIFY(!QFileInfo::exists(ProfilePath()));
  QCOMPARE(app_->Settings().outputVQLevel, 0);

  // A profile written meanwhile (by the command line, say) stays as it is, and its values
  // now hold for conversions.
  const QByteArray stored = "; mine\n[Preference]\nOutput_SMF_Format=1\n";
  QVERIFY(app_testing::WriteAll(ProfilePath(), stored));
  {
    app_testing::OnShown<CPreferencesDialog> cancel(cancelAfterChoosing);
    Key(Qt::Key_P);
    QCOMPARE(cancel.seen, 1);
  }
  QCOMPARE(app_testing::ReadAll(ProfilePath()), stored);
  QCOMPARE(app_->Settings().outputSMFFormat, 1);
  QCOMPARE(app_->Settings().outputVQLevel, 0);
}

void MainFrameTest::preferencesThatCannotBeStoredAreReportedAndStillHold() {
  // The profile's folder would have to be where a file is.
  QVERIFY(app_testing::WriteAll(folder_->filePath("blocker"), "x"));
  const QString profile = folder_->filePath("blocker/pellum.ini");
  app_ = std::make_unique<CPellumApp>(CPellumApp::Options{profile.toStdString(), &files_});
  QVERIFY(app_->InitInstance());
  app_testing::OnShown<CPreferencesDialog> choose([](CPreferencesDialog* dialog) {
    app_testing::Click(*dialog, CPreferencesDialog::kFormat1);
    app_testing::Click(*dialog, dialog_template::kIdOk);
  });
  QString text;
  QString caption;
  app_testing::OnShown<QMessageBox> report([&](QMessageBox* box) {
    text = box->text();
    caption = box->windowTitle();
    box->accept();
  });
  app_->OnPreferences();
  QCOMPARE(choose.seen, 1);
  QCOMPARE(report.seen, 1);
  QCOMPARE(caption, QString("Preferences"));
  QVERIFY2(text.contains(folder_->filePath("blocker")) && text.endsWith("."), qPrintable(text));
  QCOMPARE(app_->Settings().outputSMFFormat, 1);
}

QTEST_MAIN(MainFrameTest)
#include "main_frame_test.moc"
