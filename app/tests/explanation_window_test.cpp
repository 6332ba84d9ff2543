// A document window shows its file's explanation: the groups as expandable rows with the
// columns Setting, Value, Power-on and Sent at the chosen level, for a file opened, dropped or
// converted; a file without a dump says so and has nothing to save.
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
#include "app/tests/test_support.h"
#include "run/convert_image.h"
#include "song/song.h"
#include "tools/dumpgen/dumpgen.h"

namespace {

// The texts of a row's four columns.
QStringList Row(const QAbstractItemModel& model, const QModelIndex& index) {
  QStringList texts;
  for (int column = 0; column < model.columnCount(); ++column) {
    texts.append(model.index(index.row(), column, index.parent()).data().toString());
  }
  return texts;
}

// The group row with the title, or an invalid index.
QModelIndex Group(const QAbstractItemModel& model, const QString& title) {
  for (int row = 0; row < model.rowCount(); ++row) {
    if (model.index(row, 0).data().toString() == title) return model.index(row, 0);
  }
  return {};
}

}  // namespace

class ExplanationWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void openingTheExampleShowsItsSettings();
  void aDroppedFileShowsItsSettings();
  void doConvertingOpensTheConvertedFile();
  void aFileWithoutADumpSaysSoAndHasNothingToSave();
  void aSongWithoutADumpShowsItsSetUpAndWhereEachSettingCameFrom();
  void saveWritesTheSetUpBesideTheFileAndLeavesItAsItWas();
  void withTheSongPreferenceSaveWritesTheSong();

 private:
  void Start();
  QString Path(const QString& name) const { return folder_->filePath(name); }
  CPellumView* ActiveView() const { return app_->MainFrame()->ActiveView(); }

  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<app_testing::ScriptedChooser> files_;
  std::unique_ptr<CPellumApp> app_;
  QByteArray example_;
};

void ExplanationWindowTest::init() {
  folder_ = std::make_unique<QTemporaryDir>();
  files_ = std::make_unique<app_testing::ScriptedChooser>();
  example_ = app_testing::ToByteArray(dumpgen::ExampleFile());
  QVERIFY(app_testing::WriteAll(Path("setup-dump.mid"), example_));
}

void ExplanationWindowTest::cleanup() {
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
  // Large enough to read, not a bare title bar.
  QVERIFY(view->parentWidget()->height() >= 300);
  QVERIFY(view->parentWidget()->width() >= 500);

  QCOMPARE(view->SummaryLabel()->text(),
           QString("VQ bulk dump in track 2, 204 blocks; 28 settings differ from power-on; every "
                   "part's voice, volume, pan and sends are sent as well."));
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
                        "bank 0/0, program 0 (Acoustic Grand Piano)", "yes, bank LSB as 0"}));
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

void ExplanationWindowTest::doConvertingOpensTheConvertedFile() {
  Start();
  files_->Answer(Path("setup-dump.mid"));
  files_->Answer(Path("out.mid"));
  app_->OnDoConverting();
  QVERIFY(QFile::exists(Path("out.mid")));
  QCOMPARE(app_->MainFrame()->MdiArea()->subWindowList().size(), 1);
  QCOMPARE(ActiveView()->parentWidget()->windowTitle(), QString("setup-dump.mid"));
  QVERIFY(ActiveView()->Tree() != nullptr);
}

void ExplanationWindowTest::aFileWithoutADumpSaysSoAndHasNothingToSave() {
  dumpgen::SmfSpec spec;
  spec.tracks = {dumpgen::Track{{{0, {0x90, 0x3C, 0x40}}, {480, {0x80, 0x3C, 0x00}}}}};
  QVERIFY(app_testing::WriteAll(Path("notes.mid"), app_testing::ToByteArray(BuildSmf(spec))));
  Start();
  files_->Answer(Path("notes.mid"));
  app_->OnFileOpen();
  CPellumView* view = ActiveView();
  QVERIFY(view != nullptr);
  QVERIFY(view->Tree() == nullptr);
  QVERIFY(view->ProblemLabel() != nullptr);
  QCOMPARE(view->ProblemLabel()->text(), QString("No VQ Bulk data or set-up messages found."));
  QVERIFY(!app_->MainFrame()->ActionFor(command::kFileSave)->isEnabled());
  QVERIFY(!app_->MainFrame()->ActionFor(command::kFileSaveAs)->isEnabled());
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
  QCOMPARE(Row(model, model.index(0, 0, part1)),
           (QStringList{"Volume", "70", "100", "track 1, tick 0, control change 7 on channel 1"}));
  // Nothing to save: the song has no dump to replace.
  QVERIFY(!app_->MainFrame()->ActionFor(command::kFileSave)->isEnabled());
}

void ExplanationWindowTest::saveWritesTheSetUpBesideTheFileAndLeavesItAsItWas() {
  Start();
  files_->Answer(Path("setup-dump.mid"));
  app_->OnFileOpen();
  files_->Answer(Path("setup-dump-setup.mid"));
  app_->MainFrame()->ActionFor(command::kFileSave)->trigger();
  QCOMPARE(files_->proposals.last(), Path("setup-dump-setup.mid"));
  QCOMPARE(app_testing::ReadAll(Path("setup-dump.mid")), example_);

  // The same bytes as the conversion of the file at STANDARD, format 0.
  ConversionContext context(Preferences{});
  const std::span<const std::uint8_t> input(reinterpret_cast<const std::uint8_t*>(example_.data()),
                                            static_cast<std::size_t>(example_.size()));
  const ConversionResult converted = ConvertImage(context, input);
  QCOMPARE(app_testing::ReadAll(Path("setup-dump-setup.mid")),
           app_testing::ToByteArray(converted.output));

  // Save again writes to the file saved to, never to the opened one.
  QVERIFY(QFile::remove(Path("setup-dump-setup.mid")));
  const qsizetype asked = files_->asked.size();
  app_->MainFrame()->ActionFor(command::kFileSave)->trigger();
  QCOMPARE(files_->asked.size(), asked);
  QCOMPARE(app_testing::ReadAll(Path("setup-dump-setup.mid")),
           app_testing::ToByteArray(converted.output));
  QCOMPARE(app_testing::ReadAll(Path("setup-dump.mid")), example_);
}

void ExplanationWindowTest::withTheSongPreferenceSaveWritesTheSong() {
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
  const song::SongResult song = song::MakeSong(input, converted.output, converted.dumpTrack);
  QVERIFY(song.made);
  QCOMPARE(app_testing::ReadAll(Path("setup-dump-song.mid")), app_testing::ToByteArray(song.bytes));
  QCOMPARE(app_testing::ReadAll(Path("setup-dump.mid")), example_);
}

QTEST_MAIN(ExplanationWindowTest)
#include "explanation_window_test.moc"
