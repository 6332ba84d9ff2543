// A document's header and rows as a musician uses them: the format box tells the truth and keeps
// the choice, choosing the value a box already has changes nothing, each document keeps its own
// status line, the filter box narrows the rows, where a song's setting came from is elided with
// its whole text in a tooltip, a file that is no MIDI file is told first, in one sentence, with
// the warning's icon; and the Japanese sentence ends stay together.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <memory>

#include "app/explanation_model.h"
#include "app/main_frame.h"
#include "app/pellum_app.h"
#include "app/pellum_doc.h"
#include "app/pellum_view.h"
#include "app/report_label.h"
#include "app/tests/test_support.h"
#include "app/translation.h"
#include "tools/dumpgen/dumpgen.h"

namespace {

// A song of two tracks without a dump: another maker's message, a VQ parameter change written a
// byte at a time, a drum kit chosen and controllers, then its first note.
QByteArray SongWithoutDump() {
  dumpgen::SmfSpec spec;
  spec.tracks = {
      dumpgen::Track{{{0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}}}},
      dumpgen::Track{{{0, {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}},
                      {10, {0xF0, 0x08, 0x43, 0x10, 0x4C, 0x08, 0x01, 0x0E, 0x20, 0xF7}},
                      {10, {0xB1, 0x00, 0x7F}},
                      {0, {0xC1, 0x10}},
                      {10, {0xB0, 0x07, 0x46}},
                      {440, {0x90, 0x3C, 0x40}}}},
  };
  return app_testing::ToByteArray(dumpgen::BuildSmf(spec));
}

// The settings' names of every row, group by group.
QStringList Rows(const QAbstractItemModel& model) {
  QStringList rows;
  for (int group = 0; group < model.rowCount(); ++group) {
    const QModelIndex parent = model.index(group, 0);
    for (int row = 0; row < model.rowCount(parent); ++row) {
      rows.append(parent.data().toString() + ": " + model.index(row, 0, parent).data().toString());
    }
  }
  return rows;
}

void Choose(QComboBox* box, int index) {
  box->setCurrentIndex(index);
  emit box->activated(index);
}

}  // namespace

class DocumentHeaderTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void theFormatBoxShowsTheSongsFormatAndKeepsTheChoice();
  void choosingTheValueABoxHasKeepsWhatWasWritten();
  void eachDocumentKeepsItsOwnStatus();
  void theFilterShowsTheRowsWhoseNameOrValueHoldsIt();
  void whereASettingCameFromIsElidedWithItsWholeTextInATooltip();
  void aFileThatIsNoMidiFileIsToldFirstWithTheWarningsIcon();
  void japaneseSentenceEndsStayTogether();

 private:
  CPellumView* Open(const char* name);
  QString Path(const char* name) const { return folder_->filePath(QString::fromUtf8(name)); }

  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<app_testing::ScriptedChooser> files_;
  std::unique_ptr<CPellumApp> app_;
};

void DocumentHeaderTest::init() {
  folder_ = std::make_unique<QTemporaryDir>();
  files_ = std::make_unique<app_testing::ScriptedChooser>();
  QVERIFY(app_testing::WriteAll(Path("setup-dump.mid"),
                                app_testing::ToByteArray(dumpgen::ExampleFile())));
  QVERIFY(app_testing::WriteAll(Path("song.mid"), SongWithoutDump()));
  app_ = std::make_unique<CPellumApp>(
      CPellumApp::Options{Path("pellum.ini").toStdString(), files_.get()});
  QVERIFY(app_->InitInstance());
}

void DocumentHeaderTest::cleanup() {
  app_.reset();
  files_.reset();
  folder_.reset();
}

CPellumView* DocumentHeaderTest::Open(const char* name) {
  if (app_->OpenDocumentFile(Path(name)) == nullptr) return nullptr;
  return app_->MainFrame()->ActiveView();
}

void DocumentHeaderTest::theFormatBoxShowsTheSongsFormatAndKeepsTheChoice() {
  CPellumView* view = Open("setup-dump.mid");
  QVERIFY(view != nullptr);
  QComboBox* format = view->FormatChoice();
  Choose(format, 1);
  QCOMPARE(view->GetDocument()->Choices().outputSMFFormat, 1);
  // The song keeps the example's own format 1, greyed, as the status of a save would say.
  Choose(view->KindChoice(), 1);
  QCOMPARE(view->GetDocument()->Content().fileFormat, 1);
  QCOMPARE(format->currentIndex(), 1);
  QVERIFY(!format->isEnabled());
  // Back to the set-up file: the format chosen before.
  Choose(view->KindChoice(), 0);
  QCOMPARE(format->currentIndex(), 1);
  QVERIFY(format->isEnabled());
  QCOMPARE(view->GetDocument()->Choices().outputSMFFormat, 1);
}

void DocumentHeaderTest::choosingTheValueABoxHasKeepsWhatWasWritten() {
  CPellumView* view = Open("setup-dump.mid");
  QVERIFY(view != nullptr);
  view->GetDocument()->MarkWritten(Path("setup-dump-setup.mid"));
  for (QComboBox* box : {view->LevelChoice(), view->KindChoice(), view->FormatChoice()}) {
    Choose(box, box->currentIndex());
    QCOMPARE(view->WrittenLabel()->text(), QString("Written to setup-dump-setup.mid"));
  }
  Choose(view->LevelChoice(), 2);
  QCOMPARE(view->WrittenLabel()->text(), QString("Not yet written with these choices."));
}

void DocumentHeaderTest::eachDocumentKeepsItsOwnStatus() {
  CMainFrame& frame = *app_->MainFrame();
  QVERIFY(Open("setup-dump.mid") != nullptr);
  QMdiSubWindow* first = frame.MdiArea()->currentSubWindow();
  frame.ShowReport("Wrote setup-dump-setup.mid: format 0, 1 track, 176 set-up events (STANDARD)");
  QVERIFY(Open("song.mid") != nullptr);
  QCOMPARE(frame.Report()->Report(), QString());
  frame.ShowReport("Sent song.mid");
  frame.MdiArea()->setActiveSubWindow(first);
  QCOMPARE(frame.Report()->Report(),
           QString("Wrote setup-dump-setup.mid: format 0, 1 track, 176 set-up events (STANDARD)"));
  frame.MdiArea()->activateNextSubWindow();
  QCOMPARE(frame.Report()->Report(), QString("Sent song.mid"));
}

void DocumentHeaderTest::theFilterShowsTheRowsWhoseNameOrValueHoldsIt() {
  CPellumView* view = Open("setup-dump.mid");
  QVERIFY(view != nullptr);
  const int all = Rows(*view->Tree()->model()).size();
  const struct {
    const char* filter;
    QStringList rows;
  } cases[] = {
      {"room", {"Reverb: Type", "Part 10 (receives channel 10), Drum Setup 1: Voice"}},  // values
      {"VARIATION S", {"Part 5 (receives channel 5): Variation Send"}},          // a name, any case
      {"chorus", {"Chorus: Type", "Part 3 (receives channel 3): Chorus Send"}},  // a group too
      {"nothing like it", {}},
  };
  for (const auto& c : cases) {
    view->FilterBox()->setText(QString::fromUtf8(c.filter));
    QCOMPARE(Rows(*view->Tree()->model()), c.rows);
  }
  // Other choices keep the filter; clearing it shows every row again.
  view->FilterBox()->setText("room");
  Choose(view->LevelChoice(), 2);
  QCOMPARE(Rows(*view->Tree()->model()).size(), 2);
  view->FilterBox()->clear();
  QVERIFY(Rows(*view->Tree()->model()).size() >= all);
}

void DocumentHeaderTest::whereASettingCameFromIsElidedWithItsWholeTextInATooltip() {
  CPellumView* view = Open("song.mid");
  QVERIFY(view != nullptr);
  QTreeView* tree = view->Tree();
  QCOMPARE(tree->textElideMode(), Qt::ElideRight);
  QCOMPARE(tree->header()->sectionResizeMode(ExplanationModel::kSent), QHeaderView::Stretch);
  const QAbstractItemModel& model = *tree->model();
  const QModelIndex part2 = model.index(1, 0);
  QCOMPARE(part2.data().toString(), QString("Part 2 (receives channel 2)"));
  const QModelIndex voice = model.index(0, ExplanationModel::kSent, part2);
  QCOMPARE(model.index(0, ExplanationModel::kValue, part2).data().toString(),
           QString("bank 127/0, program 16 (Power Kit)"));
  QCOMPARE(voice.data().toString(), QString("track 2, tick 20, Program Change 16 ch 2"));
  QCOMPARE(voice.data(Qt::ToolTipRole).toString(), voice.data().toString());
  // At the window's size the column ends at the tree's edge: no scrolling sideways to read it.
  QVERIFY(QTest::qWaitForWindowExposed(app_->MainFrame()));
  QApplication::processEvents();
  QCOMPARE(tree->header()->length(), tree->viewport()->width());
}

void DocumentHeaderTest::aFileThatIsNoMidiFileIsToldFirstWithTheWarningsIcon() {
  QVERIFY(app_testing::WriteAll(Path("empty.mid"), QByteArray()));
  QVERIFY(app_testing::WriteAll(Path("notes.txt"), "Set-up notes for the gig\n"));
  QVERIFY(app_testing::WriteAll(Path("noise.mid"), QByteArray("\x00\x01\xFE\xFF", 4)));
  QStringList texts;
  QList<QMessageBox::Icon> icons;
  app_testing::OnShown<QMessageBox> watcher(
      [&](QMessageBox* box) {
        texts.append(box->text());
        icons.append(box->icon());
        box->button(QMessageBox::Ok)->click();
      },
      true);
  for (const char* name : {"empty.mid", "notes.txt", "noise.mid"}) QVERIFY(Open(name) == nullptr);
  // Do Converting says the same of the file it was given.
  files_->Answer(Path("notes.txt"));
  app_->OnDoConverting();
  QCOMPARE(texts, (QStringList{"empty.mid is empty: it holds no MIDI data.",
                               "notes.txt holds text, not MIDI data.",
                               "noise.mid is not a Standard MIDI File: it does not start with a "
                               "MIDI header.",
                               "notes.txt holds text, not MIDI data."}));
  QCOMPARE(icons, QList<QMessageBox::Icon>(4, QMessageBox::Warning));
}

void DocumentHeaderTest::japaneseSentenceEndsStayTogether() {
  const QChar join(0x2060);
  const struct {
    QString text;
    QString kept;
  } cases[] = {
      {QString::fromUtf8("見つかりません。"),
       QString::fromUtf8("見つかり") + QString::fromUtf8("ま") + join + QString::fromUtf8("せ") +
           join + QString::fromUtf8("ん") + join + QString::fromUtf8("。")},
      {QString::fromUtf8("(%1)。"), QString::fromUtf8("(%1)。")},  // after Latin: as it is
      {QStringLiteral("No full stop."), QStringLiteral("No full stop.")},
  };
  for (const auto& c : cases) QCOMPARE(translation::KeepSentenceEndsTogether(c.text), c.kept);
}

QTEST_MAIN(DocumentHeaderTest)
#include "document_header_test.moc"
