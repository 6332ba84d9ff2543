// The main window: its menus and keys, the switch between menu 2 and menu 3, the document tabs,
// and the Preferences, About and Help commands with the profile file.
#include "app/main_frame.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTranslator>
#include <QtTest>
#include <memory>

#include "app/about_dialog.h"
#include "app/commands.h"
#include "app/help_dialog.h"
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
const QStringList kHelpMenu{"Pellum &Help\tF1", "&About Pellum..."};
const QList<int> kAllRadios{1000, 1001, 1002, 1003, 1004, 1005, 1006};
const QStringList kMenu3{"&File", "&Edit", "&Window", "&Play", "&Help"};

}  // namespace

class MainFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void startsWithMenu2AndNoDocumentWindow();
  void documentTabsShowMenu3UntilTheLastOneCloses();
  void anOpenedSongIsNeverWrittenOver();
  void openingADocumentShowsItsNameOrTheReason();
  void ctrlDConvertsFromEitherMenu();
  void ctrlQQuits();
  void aJapaneseLocaleShowsTheMenusInJapanese();
  void aboutAndHelpOpenFromEitherMenuAndCloseWithEscape();
  void theWindowKeepsItsSizeAndPlace();

  void startUpTakesTheStoredPreferences();
  void preferencesOkWritesTheThreeKeys();
  void preferencesCancelWritesNothing();
  void preferencesThatCannotBeStoredAreReportedAndStillHold();

 private:
  void Start();
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier);
  QString ProfilePath() const { return folder_->filePath("pellum.ini"); }
  // A copy of the bundled example under `name` in the test's folder, opened as a document.
  void OpenExample(const QString& name);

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

void MainFrameTest::OpenExample(const QString& name) {
  const QString path = folder_->filePath(name);
  if (!QFile::exists(path)) {
    QVERIFY(app_testing::WriteAll(path, app_testing::ToByteArray(dumpgen::ExampleFile())));
  }
  QVERIFY(app_->OpenDocumentFile(path) != nullptr);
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
  QCOMPARE(Describe(menus[1]), kHelpMenu);
  QCOMPARE(frame.ActionFor(command::kDoConverting)->data().toInt(), 32772);
  QCOMPARE(frame.ActionFor(command::kPreferences)->data().toInt(), 32771);
  QCOMPARE(frame.ActionFor(command::kAbout)->data().toInt(), 57664);
}

// Each document is a tab named after its file; the Window menu moves between them and lists
// them. Ctrl+N makes no document: a document is always a file's.
void MainFrameTest::documentTabsShowMenu3UntilTheLastOneCloses() {
  Start();
  CMainFrame& frame = *app_->MainFrame();
  QCOMPARE(frame.MdiArea()->viewMode(), QMdiArea::TabbedView);
  Key(Qt::Key_N);
  QVERIFY(frame.MdiArea()->subWindowList().isEmpty());
  OpenExample("one.mid");
  QCOMPARE(WindowTitles(frame.MdiArea()), QStringList{"one.mid"});
  QVERIFY(frame.MdiArea()->subWindowList().front()->isMaximized());
  QCOMPARE(Titles(frame.ShownMenus()), kMenu3);
  const QList<QMenu*> menus = frame.ShownMenus();
  QCOMPARE(Describe(menus[0]),
           (QStringList{"&Open...\tCtrl+O", "&Close\tCtrl+W", "&Save\tCtrl+S", "Save &As...",
                        "Send to &Tone Generator...", "Put Set-up &Into Song...", "-",
                        "&Do Converting...\tCtrl+D", "&Preferences...\tCtrl+P", "-", "&1 one.mid",
                        "-", "E&xit\tCtrl+Q"}));
  // Nothing is selected yet: nothing to copy.
  QCOMPARE(Describe(menus[1]),
           (QStringList{"&Undo\tCtrl+Z (off)", "-", "Cu&t\tCtrl+X (off)", "&Copy\tCtrl+C (off)",
                        "&Paste\tCtrl+V (off)", "-", "Select &All\tCtrl+A"}));
  emit menus[2]->aboutToShow();
  QCOMPARE(Describe(menus[2]),
           (QStringList{"&Next Document\tF6 (off)", "&Previous Document\tShift+F6 (off)", "-",
                        "&1 one.mid"}));
  QCOMPARE(Describe(menus[3]),
           (QStringList{"&Play\tF5", "Play &Original\tShift+F5", "&Stop\tEsc (off)"}));
  QCOMPARE(Describe(menus[4]), kHelpMenu);
  QCOMPARE(frame.ActionFor(command::kEditCopy)->shortcuts(),
           (QList<QKeySequence>{QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}));
  QCOMPARE(frame.ActionFor(command::kNextPane)->shortcuts(),
           (QList<QKeySequence>{QKeySequence("F6"), QKeySequence("Ctrl+PgDown")}));

  OpenExample("two & three.mid");
  QCOMPARE(WindowTitles(frame.MdiArea()), (QStringList{"one.mid", "two & three.mid"}));
  QMenu* windowMenu = frame.ShownMenus()[2];
  emit windowMenu->aboutToShow();
  QCOMPARE(Describe(windowMenu), (QStringList{"&Next Document\tF6", "&Previous Document\tShift+F6",
                                              "-", "&1 one.mid", "&2 two && three.mid"}));
  QCOMPARE(frame.ActiveView()->GetDocument()->Title(), QString("two & three.mid"));
  Key(Qt::Key_PageDown);
  QCOMPARE(frame.ActiveView()->GetDocument()->Title(), QString("one.mid"));
  Key(Qt::Key_F6, Qt::ShiftModifier);
  QCOMPARE(frame.ActiveView()->GetDocument()->Title(), QString("two & three.mid"));

  Key(Qt::Key_W);
  QTRY_COMPARE(WindowTitles(frame.MdiArea()), QStringList{"one.mid"});
  QCOMPARE(Titles(frame.ShownMenus()), kMenu3);
  frame.ActionFor(command::kFileClose)->trigger();
  QTRY_COMPARE(Titles(frame.ShownMenus()), kMenu2);
  QVERIFY(frame.MdiArea()->subWindowList().isEmpty());
}

// An opened song's document holds its set-up: Save and Save As propose <stem>-setup.mid beside
// it, refuse the song itself (by any path or link) in Pellum's words before anything asks
// whether to replace a file, and ask again; they never change the song. Another file that exists
// is replaced only after a yes.
void MainFrameTest::anOpenedSongIsNeverWrittenOver() {
  Start();
  CMainFrame& frame = *app_->MainFrame();
  const QString song = folder_->filePath("song.mid");
  const QString setup = folder_->filePath("song-setup.mid");
  const QString other = folder_->filePath("other.mid");
  const QByteArray bytes = app_testing::ToByteArray(dumpgen::ExampleFile());
  QVERIFY(app_testing::WriteAll(song, bytes));
  QVERIFY(app_testing::WriteAll(other, "mine"));
  QVERIFY(QFile::link(song, folder_->filePath("link.mid")));
  files_.Answer(song);
  Key(Qt::Key_O);
  QCOMPARE(WindowTitles(frame.MdiArea()), QStringList{"song.mid"});
  QVERIFY(frame.ActionFor(command::kFileSave)->isEnabled());
  QVERIFY(frame.ActionFor(command::kFileSaveAs)->isEnabled());

  QStringList texts;
  QList<QMessageBox::StandardButtons> buttons;
  int replaceAnswers = 0;
  app_testing::OnShown<QMessageBox> boxes(
      [&](QMessageBox* box) {
        texts.append(box->text());
        buttons.append(box->standardButtons());
        if (box->button(QMessageBox::No) != nullptr) {
          box->button(++replaceAnswers == 1 ? QMessageBox::No : QMessageBox::Yes)->click();
        } else {
          box->accept();
        }
      },
      true);
  files_.Answer(song);
  files_.Answer(folder_->filePath("link.mid"));
  files_.Answer("");  // then Cancel
  Key(Qt::Key_S);
  QCOMPARE(files_.proposals.mid(1), (QStringList{setup, setup, setup}));
  QCOMPARE(texts.size(), 2);
  QVERIFY(texts[0].startsWith(song + " is the file being converted."));
  QVERIFY(texts[1].startsWith(folder_->filePath("link.mid") + " is the file being converted."));
  QCOMPARE(buttons, (QList<QMessageBox::StandardButtons>{QMessageBox::Ok, QMessageBox::Ok}));
  QCOMPARE(app_testing::ReadAll(song), bytes);
  QVERIFY(!QFile::exists(setup));

  CPellumDoc* document = frame.ActiveView()->GetDocument();
  for (const QString& target : {song, folder_->filePath("link.mid")}) {
    QString reason;
    QVERIFY(!document->OnSaveDocument(target, &reason));
    QCOMPARE(reason, QString("it is the file the document was opened from"));
  }

  // An existing file: No brings the dialog back, Yes replaces it.
  texts.clear();
  files_.Answer(other);
  files_.Answer(other);
  frame.ActionFor(command::kFileSaveAs)->trigger();
  QCOMPARE(texts, (QStringList(2, other + " already exists.\nDo you want to replace it?")));
  QCOMPARE(app_testing::ReadAll(other), document->Serialize());

  // Saved under the proposed name: the song's set-up, as Do Converting writes it.
  files_.Answer(setup);
  frame.ActionFor(command::kFileSaveAs)->trigger();
  QCOMPARE(app_testing::ReadAll(setup), document->Serialize());
  QVERIFY(app_testing::ReadAll(setup).startsWith("MThd"));
  QCOMPARE(app_testing::ReadAll(song), bytes);
  QCOMPARE(QDir(folder_->path()).entryList({"*.mid"}, QDir::Files),
           (QStringList{"link.mid", "other.mid", "song-setup.mid", "song.mid"}));
}

// A file that opens is a tab; one that cannot be read, or holds no dump, is told in a message and
// opens nothing. The same file opened again shows its tab.
void MainFrameTest::openingADocumentShowsItsNameOrTheReason() {
  Start();
  CMainFrame& frame = *app_->MainFrame();
  const QString path = folder_->filePath("song.mid");
  const QString notes = folder_->filePath("notes.mid");
  QVERIFY(app_testing::WriteAll(path, app_testing::ToByteArray(dumpgen::ExampleFile())));
  QVERIFY(app_testing::WriteAll(notes, "MThd"));
  files_.Answer(path);
  Key(Qt::Key_O);  // from menu 2: the accelerator
  QCOMPARE(WindowTitles(frame.MdiArea()), QStringList{"song.mid"});
  QCOMPARE(Titles(frame.ShownMenus()), kMenu3);

  // A missing file, a folder and a device (which would never end) are refused with the reason.
  const QString missing = folder_->filePath("gone.mid");
  const QString folder = folder_->filePath("folder.mid");
  QVERIFY(QDir(folder_->path()).mkdir("folder.mid"));
  app_testing::AllBoxes boxes;
  for (const QString& file :
       {missing, folder, QString("/dev/zero"), notes, folder_->path() + "/./song.mid"}) {
    files_.Answer(file);
    Key(Qt::Key_O);
  }
  QCOMPARE(boxes.texts.size(), 4);
  QCOMPARE(boxes.texts[0], "Cannot read file " + missing + ":\nNo such file or directory.");
  QCOMPARE(boxes.texts[1], "Cannot read file " + folder + ":\nIt is a folder.");
  QCOMPARE(boxes.texts[2], QString("Cannot read file /dev/zero:\nIt is not a regular file."));
  QCOMPARE(boxes.texts[3], QString("notes.mid holds text, not MIDI data."));
  QCOMPARE(WindowTitles(frame.MdiArea()), QStringList{"song.mid"});
}

void MainFrameTest::ctrlDConvertsFromEitherMenu() {
  Start();
  // The scripted chooser cancels: each run ends at its open dialog.
  Key(Qt::Key_D);
  QCOMPARE(files_.asked, QList<FileDialogKind>{FileDialogKind::ConvertInput});
  OpenExample("song.mid");
  QCOMPARE(Titles(app_->MainFrame()->ShownMenus()), kMenu3);
  Key(Qt::Key_D);
  QCOMPARE(files_.asked,
           (QList<FileDialogKind>{FileDialogKind::ConvertInput, FileDialogKind::ConvertInput}));
}

void MainFrameTest::ctrlQQuits() {
  Start();
  OpenExample("song.mid");
  Key(Qt::Key_Q);
  QTRY_VERIFY(!app_->MainFrame()->isVisible());
  QVERIFY(app_->MainFrame()->MdiArea()->subWindowList().isEmpty());
}

// Under a Japanese locale every menu is Japanese: the texts of earlier versions (half-width
// katakana included) and those of the items they did not have.
void MainFrameTest::aJapaneseLocaleShowsTheMenusInJapanese() {
#ifndef PELLUM_HAS_TRANSLATIONS
  QSKIP("built without Qt's translation tools");
#else
  QVERIFY(translation::ForLocale(QLocale(QLocale::English, QLocale::UnitedStates)) == nullptr);
  std::unique_ptr<QTranslator> japanese =
      translation::ForLocale(QLocale(QLocale::Japanese, QLocale::Japan));
  QVERIFY(japanese != nullptr);
  QCoreApplication::installTranslator(japanese.get());
  Start();
  QCOMPARE(Describe(app_->MainFrame()->ShownMenus()[0]).mid(0, 2),
           (QStringList{"変換の実行(&D)...\tCtrl+D", "環境設定(&P)...\tCtrl+P"}));
  OpenExample("song.mid");
  const QList<QMenu*> menus = app_->MainFrame()->ShownMenus();
  emit menus[2]->aboutToShow();
  QCoreApplication::removeTranslator(japanese.get());
  QCOMPARE(Titles(menus),
           (QStringList{"ファイル(&F)", "編集(&E)", "ウィンドウ(&W)", "再生(&P)", "ヘルプ(&H)"}));
  QCOMPARE(Describe(menus[0]),
           (QStringList{"開く(&O)...\tCtrl+O", "閉じる(&C)\tCtrl+W", "上書き保存(&S)\tCtrl+S",
                        "名前を付けて保存(&A)...", "音源へ送信(&T)...",
                        "セットアップを曲に入れる(&I)...", "-", "変換の実行(&D)...\tCtrl+D",
                        "環境設定(&P)...\tCtrl+P", "-", "&1 song.mid", "-",
                        "アプリケーションの終了(&X)\tCtrl+Q"}));
  QCOMPARE(Describe(menus[1]),
           (QStringList{"アンドゥ(&U)\tCtrl+Z (off)", "-", "切り取り(&T)\tCtrl+X (off)",
                        "コピー(&C)\tCtrl+C (off)", "貼り付け(&P)\tCtrl+V (off)", "-",
                        "すべて選択(&A)\tCtrl+A"}));
  QCOMPARE(Describe(menus[2]).mid(0, 2),
           (QStringList{"次のドキュメント(&N)\tF6 (off)", "前のドキュメント(&P)\tShift+F6 (off)"}));
  QCOMPARE(Describe(menus[3]),
           (QStringList{"再生(&P)\tF5", "元のまま再生(&O)\tShift+F5", "停止(&S)\tEsc (off)"}));
  QCOMPARE(Describe(menus[4]), (QStringList{"Pellum ヘルプ(&H)\tF1", "バージョン情報(&A)..."}));
#endif
}

void MainFrameTest::aboutAndHelpOpenFromEitherMenuAndCloseWithEscape() {
  Start();
  CMainFrame& frame = *app_->MainFrame();
  // Without a document, then with one.
  for (const bool withDocument : {false, true}) {
    if (withDocument) OpenExample("song.mid");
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

    QString page;
    app_testing::OnShown<CHelpDialog> help([&page](CHelpDialog* shown) {
      page = shown->Page()->toPlainText();
      QTest::keyClick(shown, Qt::Key_Escape);
    });
    Key(Qt::Key_F1, Qt::NoModifier);
    QCOMPARE(help.seen, 1);
    QVERIFY2(page.contains("Do Converting") && page.contains("Edit > Copy"), qPrintable(page));
  }
}

// The size and place the window had when it closed come back at the next start; the first start
// opens at the default size.
void MainFrameTest::theWindowKeepsItsSizeAndPlace() {
  Start();
  CMainFrame* frame = app_->MainFrame();
  QCOMPARE(frame->size(), CMainFrame::DefaultSize(frame->screen()->availableGeometry()));
  frame->setGeometry(QRect(40, 50, 700, 500));
  QTRY_COMPARE(frame->geometry().size(), QSize(700, 500));
  QVERIFY(frame->close());
  QVERIFY(
      !profile::GetProfileString(ProfilePath().toStdString(), "Main Window", "Geometry").empty());
  app_.reset();
  Start();
  QCOMPARE(app_->MainFrame()->size(), QSize(700, 500));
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
