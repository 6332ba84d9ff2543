// Files as documents: dropped on the main window, named on the command line, and the
// recent-file list with its place in the profile.
#include <QAction>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <memory>

#include "app/commands.h"
#include "app/hint_area.h"
#include "app/main_frame.h"
#include "app/pellum_app.h"
#include "app/tests/test_support.h"
#include "run/profile.h"
#include "tools/dumpgen/dumpgen.h"

namespace {

// subWindowList() lists windows in the order they were created unless told otherwise, so
// comparisons against this result check the opening order and do not depend on which window is
// active.
QStringList WindowTitles(const QMdiArea* area) {
  QStringList titles;
  for (const QMdiSubWindow* window : area->subWindowList()) titles.append(window->windowTitle());
  return titles;
}

// The texts of the recent-file items that the File menu shown now holds.
QStringList RecentItems(const CMainFrame& frame) {
  QStringList items;
  for (QAction* action : frame.ShownMenus().front()->actions()) {
    // An action without data converts to 0. The range check then keeps only the four consecutive
    // command numbers that start at kFileRecent.
    const int command = action->data().toInt();
    if (action->isVisible() && command >= command::kFileRecent &&
        command < command::kFileRecent + 4) {
      // The suffix makes a disabled item visible in a plain string comparison, so the placeholder
      // of an empty list reads "Recent File (off)".
      items.append(action->isEnabled() ? action->text() : action->text() + " (off)");
    }
  }
  return items;
}

}  // namespace

// Qt Test runs each private slot as a test, with init() before it and cleanup() after it. The
// helpers further down are not slots, so they run only when a test calls them.
class DocumentsTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void droppedFilesOpenOneWindowEach();
  void recentFilesAreTheLastFourOpenedOrConverted();
  void aRecentFileThatIsGoneIsReportedAndLeavesTheList();
  void onlyFilesThatOpenAsDocumentsAreRemembered();

 private:
  void Start();
  QString Path(const QString& name) const { return folder_->filePath(name); }
  QString ProfilePath() const { return Path("pellum.ini"); }
  // Sends a drag of `urls` and, when it is accepted, the drop.
  bool Drop(const QList<QUrl>& urls);

  // The application holds a raw pointer to the chooser and keeps its profile in the folder.
  // Members are destroyed in reverse order, so app_ has to stay last here.
  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<app_testing::ScriptedChooser> files_;
  std::unique_ptr<CPellumApp> app_;
};

// The application is not created here, so that a test can first write its songs and a profile into
// the new folder and then call Start().
void DocumentsTest::init() {
  folder_ = std::make_unique<QTemporaryDir>();
  files_ = std::make_unique<app_testing::ScriptedChooser>();
}

void DocumentsTest::cleanup() {
  // The application goes first, while the chooser and the folder it uses still exist.
  app_.reset();
  files_.reset();
  folder_.reset();
}

// Can be called again after app_.reset() to act as the next launch: the profile path is the same,
// so what the earlier run stored is read back.
void DocumentsTest::Start() {
  app_ =
      std::make_unique<CPellumApp>(CPellumApp::Options{ProfilePath().toStdString(), files_.get()});
  QVERIFY(app_->InitInstance());
  QVERIFY(QTest::qWaitForWindowExposed(app_->MainFrame()));
}

bool DocumentsTest::Drop(const QList<QUrl>& urls) {
  CMainFrame* frame = app_->MainFrame();
  // Both events carry only a pointer to this object. sendEvent() delivers synchronously, so a
  // local is enough as long as it outlives the two calls.
  QMimeData data;
  data.setUrls(urls);
  const QPoint at = frame->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame, &enter);
  // A drag refused on entry gets no drop, so false here means that the window turned the data away
  // before any file was handled.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame, &drop);
  return drop.isAccepted();
}

void DocumentsTest::droppedFilesOpenOneWindowEach() {
  const QByteArray song = app_testing::ToByteArray(dumpgen::ExampleFile());
  // The upper-case name checks that the extension's case does not matter.
  for (const char* name : {"one.mid", "TWO.MID"}) QVERIFY(app_testing::WriteAll(Path(name), song));
  Start();
  CMainFrame& frame = *app_->MainFrame();
  QVERIFY(frame.Area()->ShowsHint());
  QCOMPARE(frame.Area()->HintText(),
           QString("Drop a MIDI file here, or choose File > Do Converting…"));

  // Nothing but local files is taken.
  QVERIFY(!Drop({QUrl("https://example.org/song.mid")}));
  QVERIFY(frame.MdiArea()->subWindowList().isEmpty());

  // Both files travel in a single drop, and the windows must follow the order of the URLs.
  QVERIFY(Drop({QUrl::fromLocalFile(Path("one.mid")), QUrl::fromLocalFile(Path("TWO.MID"))}));
  QCOMPARE(WindowTitles(frame.MdiArea()), (QStringList{"one.mid", "TWO.MID"}));
  QVERIFY(!frame.Area()->ShowsHint());
  // The same as naming them on the command line; a file already open shows its tab. The songs
  // stay as they were.
  app_->OpenDocumentFiles({Path("one.mid")});
  QCOMPARE(WindowTitles(frame.MdiArea()), (QStringList{"one.mid", "TWO.MID"}));
  QCOMPARE(frame.MdiArea()->activeSubWindow()->windowTitle(), QString("one.mid"));
  QCOMPARE(app_testing::ReadAll(Path("one.mid")), song);
  QCOMPARE(app_testing::ReadAll(Path("TWO.MID")), song);
}

void DocumentsTest::recentFilesAreTheLastFourOpenedOrConverted() {
  const QByteArray example = app_testing::ToByteArray(dumpgen::ExampleFile());
  for (const char* name : {"song.mid", "a.mid", "b.mid", "c.mid", "d.mid"}) {
    QVERIFY(app_testing::WriteAll(Path(name), example));
  }
  QVERIFY(QDir(folder_->path()).mkdir("other"));
  QVERIFY(app_testing::WriteAll(Path("other/a.mid"), example));
  // Written before the start so that the end of the test can check that storing the list leaves an
  // existing section in place.
  QVERIFY(app_testing::WriteAll(ProfilePath(), "[Preference]\nOutput_VQ_Level=2\n"));
  Start();
  CMainFrame& frame = *app_->MainFrame();
  QCOMPARE(RecentItems(frame), QStringList{"Recent File (off)"});

  // The newest file goes first and a repeated one moves instead of appearing twice: after a, b, c
  // the list is c, b, a, and opening a again makes it a, c, b.
  app_->OpenDocumentFiles({Path("a.mid"), Path("b.mid"), Path("c.mid"), Path("a.mid")});
  QCOMPARE(RecentItems(frame), (QStringList{"&1 a.mid", "&2 c.mid", "&3 b.mid"}));
  // A conversion puts its input first.
  files_->Answer(Path("song.mid"));
  // The answers are used in the order given: first the input to convert, then the name to write.
  files_->Answer(Path("song-setup.mid"));
  app_->OnDoConverting();
  // The conversion made the list song, a, c, b. This fifth file goes in front and pushes b out, as
  // the list holds four.
  app_->OpenDocumentFiles({Path("other/a.mid")});
  // Two files of one name are told apart by their folders.
  QCOMPARE(RecentItems(frame), (QStringList{"&1 " + Path("other/a.mid"), "&2 song.mid",
                                            "&3 " + Path("a.mid"), "&4 c.mid"}));
  const std::string profilePath = ProfilePath().toStdString();
  // The profile stores full paths even where the menu shows a bare name. File1 is the newest entry
  // and File4 the oldest.
  QCOMPARE(
      QString::fromStdString(profile::GetProfileString(profilePath, "Recent File List", "File1")),
      Path("other/a.mid"));
  QCOMPARE(
      QString::fromStdString(profile::GetProfileString(profilePath, "Recent File List", "File4")),
      Path("c.mid"));

  // The next start shows the same list, with menu 2 too, and an item opens its file again.
  app_.reset();
  Start();
  CMainFrame& again = *app_->MainFrame();
  QCOMPARE(RecentItems(again), (QStringList{"&1 " + Path("other/a.mid"), "&2 song.mid",
                                            "&3 " + Path("a.mid"), "&4 c.mid"}));
  // The offset counts from 0, so 3 is the item labelled &4, c.mid. Opening it moves it to the
  // front.
  again.ActionFor(command::kFileRecent + 3)->trigger();
  QCOMPARE(WindowTitles(again.MdiArea()), QStringList{"c.mid"});
  QCOMPARE(RecentItems(again).front(), QString("&1 c.mid"));
  // The preferences beside the list are kept.
  QVERIFY(app_testing::ReadAll(ProfilePath())
              .startsWith("[Preference]\nOutput_VQ_Level=2\n[Recent File List]\nFile1="));
}

void DocumentsTest::aRecentFileThatIsGoneIsReportedAndLeavesTheList() {
  const QByteArray example = app_testing::ToByteArray(dumpgen::ExampleFile());
  QVERIFY(app_testing::WriteAll(Path("kept.mid"), example));
  QVERIFY(app_testing::WriteAll(Path("gone.mid"), example));
  Start();
  // gone.mid is opened last and so becomes the first recent item, the one triggered below.
  app_->OpenDocumentFiles({Path("kept.mid"), Path("gone.mid")});
  QVERIFY(QFile::remove(Path("gone.mid")));
  QString text;
  // Has to be in place before the item is triggered, because the message appears during that call
  // and is closed from here.
  app_testing::OnShown<QMessageBox> box([&text](QMessageBox* shown) {
    text = shown->text();
    shown->accept();
  });
  app_->MainFrame()->ActionFor(command::kFileRecent)->trigger();
  QCOMPARE(box.seen, 1);
  QCOMPARE(text, "Cannot read file " + Path("gone.mid") + ":\nNo such file or directory.");
  QCOMPARE(RecentItems(*app_->MainFrame()), QStringList{"&1 kept.mid"});
}

// Files that hold no dump, or are no MIDI files at all, are told in a message and never enter the
// list, whether opened, dropped or converted; a listed file that has lost its dump leaves it.
void DocumentsTest::onlyFilesThatOpenAsDocumentsAreRemembered() {
  const QByteArray example = app_testing::ToByteArray(dumpgen::ExampleFile());
  dumpgen::SmfSpec notes;
  // A valid MIDI file with one note, switched on at 0 and off at 480, and no system exclusive
  // data, so it has nothing to show or convert.
  notes.tracks = {dumpgen::Track{{{0, {0x90, 0x3C, 0x40}}, {480, {0x80, 0x3C, 0x00}}}}};
  QVERIFY(app_testing::WriteAll(Path("kept.mid"), example));
  QVERIFY(app_testing::WriteAll(Path("notes.mid"), app_testing::ToByteArray(BuildSmf(notes))));
  QVERIFY(app_testing::WriteAll(Path("letter.txt"), "Dear friend,"));
  QVERIFY(app_testing::WriteAll(Path("was-a-dump.mid"), app_testing::ToByteArray(BuildSmf(notes))));
  // The list is written by hand because a file without a dump could not get into it by being
  // opened.
  QVERIFY(app_testing::WriteAll(
      ProfilePath(),
      ("[Recent File List]\nFile1=" + Path("was-a-dump.mid") + "\nFile2=" + Path("kept.mid") + "\n")
          .toUtf8()));
  Start();
  CMainFrame& frame = *app_->MainFrame();
  QCOMPARE(RecentItems(frame), (QStringList{"&1 was-a-dump.mid", "&2 kept.mid"}));

  // Created before the four attempts, so that it gathers their messages in order for the single
  // comparison below.
  app_testing::AllBoxes boxes;
  app_->OpenDocumentFiles({Path("notes.mid")});
  QVERIFY(Drop({QUrl::fromLocalFile(Path("letter.txt"))}));
  files_->Answer(Path("notes.mid"));
  app_->OnDoConverting();
  // This is still the first item only because the three failed attempts above added nothing to the
  // list.
  frame.ActionFor(command::kFileRecent)->trigger();  // was-a-dump.mid
  // Opening also accepts set-up messages while converting needs bulk data, hence the two wordings
  // for notes.mid.
  QCOMPARE(
      boxes.texts,
      (QStringList{"No VQ Bulk data or set-up messages found.\n  notes.mid",
                   "letter.txt holds text, not MIDI data.", "No VQ Bulk data found.\n  notes.mid",
                   "No VQ Bulk data or set-up messages found.\n  was-a-dump.mid"}));
  QCOMPARE(RecentItems(frame), QStringList{"&1 kept.mid"});
  QVERIFY(frame.MdiArea()->subWindowList().isEmpty());
}

QTEST_MAIN(DocumentsTest)
#include "documents_test.moc"
