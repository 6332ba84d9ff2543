// A document shows its file's explanation: the groups as expandable rows with the columns
// Setting, Value, Power-on and Sent at the chosen level, for a file opened, dropped or converted;
// its header shows the document's own choices, which Save uses, and the file it wrote; Copy
// takes its rows as text.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeView>
#include <QUrl>
#include <QtTest>
#include <memory>

#include "app/commands.h"
#include "app/explanation_model.h"
#include "app/main_frame.h"
#include "app/pellum_app.h"
#include "app/pellum_doc.h"
#include "app/pellum_view.h"
#include "app/preferences_dialog.h"
#include "app/report_label.h"
#include "app/tests/test_support.h"
#include "run/convert_image.h"
#include "song/song.h"
#include "tools/dumpgen/dumpgen.h"

namespace {

// The texts of a row's four columns.
QStringList Row(const QAbstractItemModel& model, const QModelIndex& index) {
  // The cells are taken from the index's own parent, so this works for a group row as well as for
  // a setting inside a group.
  QStringList texts;
  for (int column = 0; column < model.columnCount(); ++column) {
    texts.append(model.index(index.row(), column, index.parent()).data().toString());
  }
  return texts;
}

// The group row with the title, or an invalid index.
QModelIndex Group(const QAbstractItemModel& model, const QString& title) {
  // Only top-level rows are searched. Callers should check the result: as a parent, an invalid
  // index means the root, so asking for its rows would give the groups instead of failing.
  for (int row = 0; row < model.rowCount(); ++row) {
    if (model.index(row, 0).data().toString() == title) return model.index(row, 0);
  }
  return {};
}

}  // namespace

// init() gives every test a new folder that already holds the example as "setup-dump.mid". Tests
// call Start() themselves, so that one can write a profile before it, and queue the chooser's
// answers before the command that asks for them.
class ExplanationWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void openingTheExampleShowsItsSettings();
  void aDroppedFileShowsItsSettings();
  void doConvertingOpensTheConvertedFileAndNamesWhatItWrote();
  void aSongWithoutADumpShowsItsSetUpAndWhereEachSettingCameFrom();
  void saveWritesTheSetUpBesideTheFileAndLeavesItAsItWas();
  void withTheSongPreferenceSaveWritesTheSong();
  void saveUsesTheDocumentsOwnChoicesAfterThePreferencesChange();
  void copyPutsTheSelectedRowsOnTheClipboard();

 private:
  void Start();
  QString Path(const QString& name) const { return folder_->filePath(name); }
  // The window owns the view, so the pointer is good just as long as the document stays open.
  CPellumView* ActiveView() const { return app_->MainFrame()->ActiveView(); }

  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<app_testing::ScriptedChooser> files_;
  std::unique_ptr<CPellumApp> app_;
  // The bytes of the example are kept so that a test can show that the opened file was not
  // altered, and can convert the same input itself.
  QByteArray example_;
};

void ExplanationWindowTest::init() {
  folder_ = std::make_unique<QTemporaryDir>();
  files_ = std::make_unique<app_testing::ScriptedChooser>();
  example_ = app_testing::ToByteArray(dumpgen::ExampleFile());
  QVERIFY(app_testing::WriteAll(Path("setup-dump.mid"), example_));
}

void ExplanationWindowTest::cleanup() {
  // The application goes first, since it uses the chooser through a plain pointer and keeps its
  // profile in the folder.
  app_.reset();
  files_.reset();
  folder_.reset();
}

// The profile holds nothing: STANDARD, format 0.
void ExplanationWindowTest::Start() {
  app_ = std::make_unique<CPellumApp>(
      CPellumApp::Options{Path("pellum.ini").toStdString(), files_.get()});
  QVERIFY(app_->InitInstance());
  QVERIFY(QTest::qWaitForWindowExposed(app_->MainFrame()));
}

void ExplanationWindowTest::openingTheExampleShowsItsSettings() {
  Start();
  files_->Answer(Path("setup-dump.mid"));
  app_->OnFileOpen();
  CPellumView* view = ActiveView();
  QVERIFY(view != nullptr);
  QCOMPARE(view->parentWidget()->windowTitle(), QString("setup-dump.mid"));
  // The tab fills the main window's area.
  QVERIFY(view->parentWidget()->isMaximized());

  QCOMPARE(view->SummaryLabel()->text(),
           QString("VQ bulk dump in track 2, 204 blocks; 28 settings differ from power-on; every "
                   "part's voice, volume, pan and sends are sent as well."));
  QCOMPARE(view->LevelChoice()->currentText(), QString("STANDARD"));
  QCOMPARE(view->KindChoice()->currentText(), QString("set-up only"));
  QCOMPARE(view->FormatChoice()->currentText(), QString("format 0"));
  QCOMPARE(view->WrittenLabel()->text(), QString("Not yet written with these choices."));
  QTreeView* tree = view->Tree();
  QVERIFY(tree != nullptr);
  const QAbstractItemModel& model = *tree->model();
  QCOMPARE(model.columnCount(), 4);
  QStringList headers;
  for (int column = 0; column < 4; ++column) {
    headers.append(model.headerData(column, Qt::Horizontal).toString());
  }
  QCOMPARE(headers, (QStringList{"Setting", "Value", "Power-on", "Sent at STANDARD"}));
  QCOMPARE(model.index(0, 0).data().toString(), QString("System"));
  QCOMPARE(model.index(1, 0).data().toString(), QString("Reverb"));
  QVERIFY(tree->isExpanded(model.index(0, 0)));

  const QModelIndex system = Group(model, "System");
  QCOMPARE(model.rowCount(system), 1);
  QCOMPARE(Row(model, model.index(0, 0, system)),
           (QStringList{"Master Volume", "100", "127", "yes"}));
  const QModelIndex reverb = Group(model, "Reverb");
  QCOMPARE(Row(model, model.index(0, 0, reverb)), (QStringList{"Type", "Room 1", "Hall 1", "yes"}));
  const QModelIndex part3 = Group(model, "Part 3 (receives channel 3)");
  QVERIFY(part3.isValid());
  QCOMPARE(Row(model, model.index(0, 0, part3)),
           (QStringList{"Voice", "bank 0/12, program 30",
                        "bank 0/0, program 0 (Acoustic Grand Piano)", "yes, with bank LSB 0"}));
  // The insertion's Level 3 settings hold their power-on values: nothing is left out.
  QVERIFY(!Group(model, "Insertion").isValid());
  const QModelIndex snare = Group(model, "Drum Setup 1, note 38 (D1, Acoustic Snare)");
  QCOMPARE(Row(model, model.index(0, 0, snare)), (QStringList{"Pan", "L8", "C", "yes"}));
  QCOMPARE(app_testing::ReadAll(Path("setup-dump.mid")), example_);
}

void ExplanationWindowTest::aDroppedFileShowsItsSettings() {
  Start();
  CMainFrame* frame = app_->MainFrame();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(Path("setup-dump.mid"))});
  // The drag must be accepted before the drop is sent, and both events point to the data above,
  // which therefore outlives them.
  const QPoint at = frame->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame, &drop);
  QCOMPARE(frame->MdiArea()->subWindowList().size(), 1);
  QVERIFY(ActiveView()->Tree() != nullptr);
  QVERIFY(Group(*ActiveView()->Tree()->model(), "System").isValid());
}

// The document is the dump: its title stays the file's name, and its header names the file
// Do Converting wrote.
void ExplanationWindowTest::doConvertingOpensTheConvertedFileAndNamesWhatItWrote() {
  Start();
  files_->Answer(Path("setup-dump.mid"));
  // Two answers are needed, the dump to read and then the file to write.
  files_->Answer(Path("out.mid"));
  app_->OnDoConverting();
  QVERIFY(QFile::exists(Path("out.mid")));
  QCOMPARE(app_->MainFrame()->MdiArea()->subWindowList().size(), 1);
  QCOMPARE(ActiveView()->parentWidget()->windowTitle(), QString("setup-dump.mid"));
  QVERIFY(ActiveView()->Tree() != nullptr);
  QCOMPARE(ActiveView()->WrittenLabel()->text(), QString("Written to out.mid"));
  // The title and the path differ on purpose: the title names the dump that was opened, the path
  // the file that was written.
  QCOMPARE(ActiveView()->GetDocument()->PathName(), Path("out.mid"));
}

void ExplanationWindowTest::aSongWithoutADumpShowsItsSetUpAndWhereEachSettingCameFrom() {
  dumpgen::SmfSpec spec;
  spec.tracks = {dumpgen::Track{{{0, {0xB0, 0x07, 0x46}}, {120, {0x90, 0x3C, 0x40}}}}};
  QVERIFY(app_testing::WriteAll(Path("song.mid"), app_testing::ToByteArray(BuildSmf(spec))));
  Start();
  files_->Answer(Path("song.mid"));
  app_->OnFileOpen();
  CPellumView* view = ActiveView();
  QVERIFY(view != nullptr);
  QVERIFY(view->Tree() != nullptr);
  const QAbstractItemModel& model = *view->Tree()->model();
  QCOMPARE(model.headerData(ExplanationModel::kSent, Qt::Horizontal).toString(), QString("From"));
  const QModelIndex part1 = Group(model, "Part 1 (receives channel 1)");
  QVERIFY(part1.isValid());
  QCOMPARE(
      Row(model, model.index(0, 0, part1)),
      (QStringList{"Volume", "70", "100", "track 1, tick 0, Control Change 7 = 70 ch 1 (Volume)"}));
  // Nothing to save: the song has no dump to replace, and nothing to choose for it.
  QVERIFY(!app_->MainFrame()->ActionFor(command::kFileSave)->isEnabled());
  QVERIFY(!view->LevelChoice()->isVisibleTo(view));
  QVERIFY(
      view->SummaryLabel()->text().startsWith("set-up before the first note (track 1, tick 120)"));
}

void ExplanationWindowTest::saveWritesTheSetUpBesideTheFileAndLeavesItAsItWas() {
  Start();
  files_->Answer(Path("setup-dump.mid"));
  app_->OnFileOpen();
  // This answers the save dialog. The first save has to ask, because the document has not been
  // written to any file yet.
  files_->Answer(Path("setup-dump-setup.mid"));
  app_->MainFrame()->ActionFor(command::kFileSave)->trigger();
  // The proposal puts "-setup" before the extension, in the folder of the opened file.
  QCOMPARE(files_->proposals.last(), Path("setup-dump-setup.mid"));
  QCOMPARE(app_testing::ReadAll(Path("setup-dump.mid")), example_);

  // The same bytes as the conversion of the file at STANDARD, format 0.
  ConversionContext context(Preferences{});
  // The span only looks at the array's bytes, as unsigned values; the array must stay unchanged
  // while the span is in use.
  const std::span<const std::uint8_t> input(reinterpret_cast<const std::uint8_t*>(example_.data()),
                                            static_cast<std::size_t>(example_.size()));
  const ConversionResult converted = ConvertImage(context, input);
  QCOMPARE(app_testing::ReadAll(Path("setup-dump-setup.mid")),
           app_testing::ToByteArray(converted.output));

  // Save again writes to the file saved to, never to the opened one.
  QVERIFY(QFile::remove(Path("setup-dump-setup.mid")));
  // An unchanged count means that the second save showed no file dialog.
  const qsizetype asked = files_->asked.size();
  app_->MainFrame()->ActionFor(command::kFileSave)->trigger();
  QCOMPARE(files_->asked.size(), asked);
  QCOMPARE(app_testing::ReadAll(Path("setup-dump-setup.mid")),
           app_testing::ToByteArray(converted.output));
  QCOMPARE(app_testing::ReadAll(Path("setup-dump.mid")), example_);
}

void ExplanationWindowTest::withTheSongPreferenceSaveWritesTheSong() {
  // The profile has to be there before Start(), because a document takes its choices from the
  // settings read at that time.
  QVERIFY(app_testing::WriteAll(Path("pellum.ini"), "[Preference]\nOutput_Song=1\n"));
  Start();
  files_->Answer(Path("setup-dump.mid"));
  app_->OnFileOpen();
  QVERIFY(ActiveView()->Tree() != nullptr);
  files_->Answer(Path("setup-dump-song.mid"));
  app_->MainFrame()->ActionFor(command::kFileSave)->trigger();
  QCOMPARE(files_->proposals.last(), Path("setup-dump-song.mid"));

  // The song that Do Converting writes: the input with the format 0 set-up in place of its dump.
  ConversionContext context(Preferences{});
  const std::span<const std::uint8_t> input(reinterpret_cast<const std::uint8_t*>(example_.data()),
                                            static_cast<std::size_t>(example_.size()));
  const ConversionResult converted = ConvertImage(context, input);
  // The set-up just converted takes the place of the dump in the original input, so the song needs
  // both byte sequences and the track the dump was found in.
  const song::SongResult song = song::MakeSong(input, converted.output, converted.dumpTrack);
  // The bytes are compared only after it is known that a song was made.
  QVERIFY(song.made);
  QCOMPARE(app_testing::ReadAll(Path("setup-dump-song.mid")), app_testing::ToByteArray(song.bytes));
  QCOMPARE(app_testing::ReadAll(Path("setup-dump.mid")), example_);
}

namespace {

// What the conversion writes for the example with these choices: the set-up file, or the song
// made from the format 0 set-up.
QByteArray Expected(const QByteArray& example, std::int16_t level, std::int16_t format, bool song) {
  Preferences preferences;
  preferences.outputVQLevel = level;
  // A song is built from a format 0 set-up whatever format was asked for, so the argument counts
  // only for a set-up file. Levels count from 0, so 2 is Level 3.
  preferences.outputSMFFormat = song ? 0 : format;
  ConversionContext context(preferences);
  const std::span<const std::uint8_t> input(reinterpret_cast<const std::uint8_t*>(example.data()),
                                            static_cast<std::size_t>(example.size()));
  const ConversionResult converted = ConvertImage(context, input);
  if (!song) return app_testing::ToByteArray(converted.output);
  return app_testing::ToByteArray(
      song::MakeSong(input, converted.output, converted.dumpTrack).bytes);
}

}  // namespace

// A document keeps the choices it was opened with: Preferences changed afterwards hold for new
// documents only, and Ctrl+S writes what the header shows. Changed in the header, the choices
// convert the document again, and Save asks for a name, proposing the new kind's.
void ExplanationWindowTest::saveUsesTheDocumentsOwnChoicesAfterThePreferencesChange() {
  Start();
  files_->Answer(Path("setup-dump.mid"));
  app_->OnFileOpen();
  CPellumView* view = ActiveView();
  // The preferences dialog is modal, so its clicks are arranged before the command that opens it.
  app_testing::OnShown<CPreferencesDialog> choose([](CPreferencesDialog* dialog) {
    app_testing::Click(*dialog, CPreferencesDialog::kLevel3);
    app_testing::Click(*dialog, CPreferencesDialog::kSongWithSetup);
    app_testing::Click(*dialog, dialog_template::kIdOk);
  });
  app_->OnPreferences();
  QCOMPARE(choose.seen, 1);
  // The application's settings have changed to 2, Level 3, while the open document still shows
  // STANDARD; the two are separate copies.
  QCOMPARE(app_->Settings().outputVQLevel, 2);
  QCOMPARE(view->LevelChoice()->currentText(), QString("STANDARD"));
  QCOMPARE(view->KindChoice()->currentText(), QString("set-up only"));

  files_->Answer(Path("standard.mid"));
  app_->MainFrame()->activateWindow();
  // A keyboard shortcut works only in the active window, so the key is sent once the frame has
  // become active.
  QVERIFY(QTest::qWaitForWindowActive(app_->MainFrame()));
  QTest::keyClick(app_->MainFrame(), Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(app_testing::ReadAll(Path("standard.mid")), Expected(example_, 0, 0, false));
  QCOMPARE(view->WrittenLabel()->text(), QString("Written to standard.mid"));
  QVERIFY2(app_->MainFrame()->Report()->Report().startsWith(
               "Wrote standard.mid: format 0, 1 track, 176 set-up events (STANDARD)"),
           qPrintable(app_->MainFrame()->Report()->Report()));

  // Level 3 and the song, chosen in the header.
  view->LevelChoice()->setCurrentIndex(2);
  // Setting the index from code does not emit activated(), which a combo box keeps for a choice
  // made by the user. The test emits it by hand, and without that the view would not take this for
  // a user's choice.
  emit view->LevelChoice()->activated(2);
  view->KindChoice()->setCurrentIndex(1);
  emit view->KindChoice()->activated(1);
  // A song takes the format 0 set-up, so there is no format left to choose.
  QVERIFY(!view->FormatChoice()->isEnabled());
  // "standard.mid" was written with the old choices, so the header must not name it any longer.
  QCOMPARE(view->WrittenLabel()->text(), QString("Not yet written with these choices."));
  QCOMPARE(view->Tree()->model()->headerData(3, Qt::Horizontal).toString(),
           QString("Sent at Level 3"));
  files_->Answer(Path("level3-song.mid"));
  app_->MainFrame()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(app_->MainFrame()));
  QTest::keyClick(app_->MainFrame(), Qt::Key_S, Qt::ControlModifier);
  // The save asks again, though the document already had a file, and proposes a name made from the
  // opened file's and not from "standard.mid".
  QCOMPARE(files_->proposals.last(), Path("setup-dump-song.mid"));
  QCOMPARE(app_testing::ReadAll(Path("level3-song.mid")), Expected(example_, 2, 0, true));
  QCOMPARE(view->parentWidget()->windowTitle(), QString("setup-dump.mid"));
  QCOMPARE(view->WrittenLabel()->text(), QString("Written to level3-song.mid"));
  QVERIFY(app_->MainFrame()->Report()->Report().startsWith("Wrote level3-song.mid: the song"));
  // The second save must leave the first file with its STANDARD bytes.
  QCOMPARE(app_testing::ReadAll(Path("standard.mid")), Expected(example_, 0, 0, false));

  // A new document takes the preferences.
  QVERIFY(app_testing::WriteAll(Path("second.mid"), example_));
  app_->OpenDocumentFile(Path("second.mid"));
  QCOMPARE(ActiveView()->LevelChoice()->currentText(), QString("Level 3"));
  QCOMPARE(ActiveView()->KindChoice()->currentText(), QString("song with set-up"));
}

// Copy puts the selected rows on the clipboard as tab-separated text, each group's title before
// its settings; a group row stands for its whole group. Select All takes every row.
void ExplanationWindowTest::copyPutsTheSelectedRowsOnTheClipboard() {
  Start();
  files_->Answer(Path("setup-dump.mid"));
  app_->OnFileOpen();
  CMainFrame* frame = app_->MainFrame();
  QTreeView* tree = ActiveView()->Tree();
  const QAbstractItemModel& model = *tree->model();
  QAction* copy = frame->ActionFor(command::kEditCopy);
  QVERIFY(!copy->isEnabled());

  const QModelIndex system = Group(model, "System");
  const QModelIndex reverb = Group(model, "Reverb");
  const QModelIndex chorus = Group(model, "Chorus");
  QVERIFY(chorus.isValid());
  auto select = [&](const QModelIndex& index) {
    tree->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  };
  select(model.index(0, 0, system));
  select(model.index(0, 0, reverb));
  select(chorus);
  QVERIFY(copy->isEnabled());
  QApplication::clipboard()->clear();
  frame->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(frame));
  QTest::keyClick(frame, Qt::Key_C, Qt::ControlModifier);
  // What is highlighted, under the file's name and the columns: the chorus's title row alone is
  // its title, not its settings.
  const QString expected =
      "setup-dump.mid\nSetting\tValue\tPower-on\tSent at STANDARD\n"
      "System\nMaster Volume\t100\t127\tyes\nReverb\nType\tRoom 1\tHall 1\tyes\nChorus\n";
  QCOMPARE(QApplication::clipboard()->text(), expected);

  frame->ActionFor(command::kEditSelectAll)->trigger();
  frame->ActionFor(command::kEditCopy)->trigger();
  const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
  int rows = model.rowCount();
  for (int group = 0; group < model.rowCount(); ++group) {
    rows += model.rowCount(model.index(group, 0));
  }
  QCOMPARE(lines.size(), rows + 2);
  QCOMPARE(lines.mid(0, 3),
           (QStringList{"setup-dump.mid", "Setting\tValue\tPower-on\tSent at STANDARD", "System"}));
  for (const QString& line : lines) QVERIFY(line.count('\t') == 0 || line.count('\t') == 3);
}

QTEST_MAIN(ExplanationWindowTest)
#include "explanation_window_test.moc"
