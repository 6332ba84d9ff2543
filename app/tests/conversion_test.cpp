// Do Converting in the desktop application: Ctrl+D with the file choices supplied by the test,
// the progress dialog, the message box, and what is (not) written.
#include <unistd.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/desktop_run_ui.h"
#include "app/file_chooser.h"
#include "app/main_frame.h"
#include "app/pellum_app.h"
#include "app/pellum_doc.h"
#include "app/pellum_view.h"
#include "app/preferences_dialog.h"
#include "app/progress_dialog.h"
#include "app/report_label.h"
#include "app/tests/test_support.h"
#include "explain/explanation.h"
#include "platform/file.h"
#include "run/conversion_run.h"
#include "run/convert_image.h"
#include "run/profile.h"
#include "song/setup_conversion.h"
#include "song/song.h"
#include "tests/support/hex.h"
#include "tools/dumpgen/dumpgen.h"

namespace {

using app_testing::AllBoxes;
using app_testing::ScriptedRunUi;
using app_testing::ToByteArray;

// What one message box showed.
struct Box {
  QString text;
  QString caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
};

// Records the first message box and closes it with its OK button.
class MessageBoxCatcher {
 public:
  MessageBoxCatcher()
      : watcher_([this](QMessageBox* box) {
          shown.text = box->text();
          shown.caption = box->windowTitle();
          shown.icon = box->icon();
          for (QAbstractButton* button : box->buttons()) shown.buttons.append(button->text());
          box->button(QMessageBox::Ok)->click();
        }) {}
  int Seen() const { return watcher_.seen; }
  Box shown;

 private:
  app_testing::OnShown<QMessageBox> watcher_;
};

// A file with no bulk dump: a tempo and two notes.
QByteArray NotesOnly() {
  dumpgen::SmfSpec spec;
  spec.format = 0;
  spec.tracks.push_back(
      {{{0, dumpgen::TempoEvent(500000)}, {0, {0x90, 0x3C, 0x64}}, {480, {0x80, 0x3C, 0x40}}}});
  return ToByteArray(dumpgen::BuildSmf(spec));
}

// The start of every format-0 output: header, track tag, then after the track length the
// time signature, tempo, GM System On and, a quarter note later, VQ System On.
const std::vector<std::uint8_t> kFormat0Header = testing_support::Hex(R"(
  4D 54 68 64 00 00 00 06   # MThd, 6 bytes
  00 00 00 01 01 E0         # format 0, one track, 480 ticks per quarter note
  4D 54 72 6B               # MTrk
)");
const std::vector<std::uint8_t> kStartEvents = testing_support::Hex(R"(
  00 FF 58 04 04 02 18 08         # 4/4
  00 FF 51 03 07 A1 20            # 500000 microseconds per quarter note
  00 F0 05 7E 7F 09 01 F7         # GM System On
  83 60 F0 08 43 10 4C 00 00 7E 00 F7  # VQ System On at 480
)");

}  // namespace

class ConversionTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void ctrlDConvertsTheFileAsTheRunDoes_data();
  void ctrlDConvertsTheFileAsTheRunDoes();
  void theStoredFormatHoldsFromStartUp();
  void progressDialogShowsTheNameWhileConverting();
  void noBulkDataShowsTheMessageAndWritesNothing();
  void cancelInTheOpenDialogEndsSilently();
  void cancelInTheSaveDialogWritesNothing();
  void theSaveDialogProposesTheSetupNameBesideTheInput();
  void unreadableInputIsReportedWithItsReason();
  void unwritableOutputIsReportedAndTheSaveDialogComesAgain();
  void theSaveDialogRefusesTheInputByAnyPath();
  void aFullDiskKeepsTheConversionForAnotherChoice();
  void theSongPreferenceIsStoredAndDoConvertingWritesTheSong();
  void aSongThatCannotBeRewrittenIsExplainedAndNothingWritten();
  void aSongThatMovesIsToldWholeInTheStatusBarAndAMessage();
  void aCutDumpIsToldInTheReportAMessageAndTheDocument();
  void aBlockThatStaysInTheSongIsToldWithItsReason();

 private:
  void Start();
  void CtrlD();
  QString Path(const char* name) const { return folder_->filePath(QString::fromUtf8(name)); }
  QStringList Files() const { return QDir(folder_->path()).entryList(QDir::Files, QDir::Name); }

  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<app_testing::ScriptedChooser> files_;
  std::unique_ptr<CPellumApp> app_;
};

void ConversionTest::init() {
  folder_ = std::make_unique<QTemporaryDir>();
  files_ = std::make_unique<app_testing::ScriptedChooser>();
}

void ConversionTest::cleanup() {
  app_.reset();
  files_.reset();
  folder_.reset();
}

void ConversionTest::Start() {
  // The profile lives in the test's folder, away from the file listings below.
  static QTemporaryDir profileFolder;
  const QString profile =
      profileFolder.filePath(QStringLiteral("pellum-%1.ini").arg(QTest::currentTestFunction()));
  app_ = std::make_unique<CPellumApp>(CPellumApp::Options{profile.toStdString(), files_.get()});
  QVERIFY(app_->InitInstance());
  QVERIFY(QTest::qWaitForWindowActive(app_->MainFrame()));
}

void ConversionTest::CtrlD() {
  CMainFrame* frame = app_->MainFrame();
  frame->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(frame));
  QTest::keyClick(frame, Qt::Key_D, Qt::ControlModifier);
}

void ConversionTest::ctrlDConvertsTheFileAsTheRunDoes_data() {
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<bool>("withDocumentWindow");  // menu 3 shown
  const QByteArray example = ToByteArray(dumpgen::ExampleFile());
  // One multi-part block on its own: device 0, address 08 00 0B, one data byte 50.
  dumpgen::SmfSpec single;
  single.format = 0;
  const std::uint8_t data[] = {0x50};
  single.tracks.push_back({{{0, dumpgen::BulkBlock(0, 0x08000B, data)}}});
  QTest::newRow("the bundled example") << example << false;
  QTest::newRow("the example from a document window") << example << true;
  QTest::newRow("one bulk block") << ToByteArray(dumpgen::BuildSmf(single)) << false;
}

void ConversionTest::ctrlDConvertsTheFileAsTheRunDoes() {
  QFETCH(QByteArray, input);
  QFETCH(bool, withDocumentWindow);
  QVERIFY(app_testing::WriteAll(Path("SONG.MID"), input));
  Start();

  // What the run itself writes for this input.
  ScriptedRunUi script(Path("SONG.MID").toStdString(), Path("expected.mid").toStdString());
  const RunReport report = ConversionRun(script, Preferences{}).Run();
  QCOMPARE(report.outcome, RunReport::Outcome::Written);
  const QByteArray expected = app_testing::ReadAll(Path("expected.mid"));

  if (withDocumentWindow) app_->OpenDocumentFile(Path("SONG.MID"));
  files_->Answer(Path("SONG.MID"));
  files_->Answer(Path("setup.mid"));
  MessageBoxCatcher box;
  CtrlD();
  QCOMPARE(files_->asked,
           (QList<FileDialogKind>{FileDialogKind::ConvertInput, FileDialogKind::ConvertOutput}));
  QCOMPARE(box.Seen(), 0);
  // The save dialog proposed the set-up's name beside the input; the status bar says what was
  // written.
  QCOMPARE(files_->proposals, (QStringList{QString(), Path("SONG-setup.mid")}));
  // The command's line and its note on what STANDARD leaves out.
  const QStringList told = app_->MainFrame()->Report()->Report().split('\n');
  QCOMPARE(told.front(), QString("Wrote setup.mid: format 0, 1 track, %1 set-up events (STANDARD)")
                             .arg(report.setupEvents));
  QVERIFY(told.size() <= 2);
  if (told.size() == 2) {
    QVERIFY2(told[1].startsWith("At STANDARD, ") && told[1].endsWith("; the document lists them."),
             qPrintable(told[1]));
  }
  QVERIFY(report.setupEvents > 1);
  const QByteArray written = app_testing::ReadAll(Path("setup.mid"));
  QCOMPARE(written, expected);
  QVERIFY(written.startsWith(ToByteArray(kFormat0Header)));
  QCOMPARE(written.mid(kFormat0Header.size() + 4, kStartEvents.size()), ToByteArray(kStartEvents));
  QVERIFY(written.size() > qsizetype(kFormat0Header.size() + 4 + kStartEvents.size() + 4));
  QVERIFY(written.endsWith(QByteArray::fromHex("00FF2F00")));
}

void ConversionTest::theStoredFormatHoldsFromStartUp() {
  QVERIFY(app_testing::WriteAll(Path("SONG.MID"), ToByteArray(dumpgen::ExampleFile())));
  static QTemporaryDir profileFolder;
  const QString profile = profileFolder.filePath("pellum.ini");
  QVERIFY(app_testing::WriteAll(profile, "[Preference]\nOutput_SMF_Format=1\n"));
  app_ = std::make_unique<CPellumApp>(CPellumApp::Options{profile.toStdString(), files_.get()});
  QVERIFY(app_->InitInstance());
  // No Preferences dialog in between: the profile's format 1 is in effect.
  files_->Answer(Path("SONG.MID"));
  files_->Answer(Path("setup.mid"));
  app_->OnDoConverting();
  const QByteArray written = app_testing::ReadAll(Path("setup.mid"));
  QVERIFY(written.startsWith(ToByteArray(testing_support::Hex(
      "4D 54 68 64 00 00 00 06  00 01 00 02 01 E0  # format 1, two tracks, 480"))));
  // Track 0 is the conductor track: time signature, tempo, end of track.
  QCOMPARE(written.mid(14, 27), ToByteArray(testing_support::Hex(R"(
      4D 54 72 6B 00 00 00 13
      00 FF 58 04 04 02 18 08  00 FF 51 03 07 A1 20  00 FF 2F 00)")));
}

void ConversionTest::progressDialogShowsTheNameWhileConverting() {
  QVERIFY(app_testing::WriteAll(Path("SONG.MID"), ToByteArray(dumpgen::ExampleFile())));
  Start();
  // The progress dialog as it is shown and painted (before the conversion starts)...
  QString shownName;
  bool modal = true;
  bool painted = false;
  class Spy : public QObject {
   public:
    std::function<void(CProgressDialog*)> seen;
    bool eventFilter(QObject* object, QEvent* event) override {
      if (auto* dialog = qobject_cast<CProgressDialog*>(object)) {
        if (event->type() == QEvent::Paint) seen(dialog);
      }
      return false;
    }
  } spy;
  spy.seen = [&](CProgressDialog* dialog) {
    shownName = static_cast<QLabel*>(dialog->GetDlgItem(CProgressDialog::kFileNameId))->text();
    modal = dialog->isModal();
    painted = true;
  };
  qApp->installEventFilter(&spy);
  // ...and gone again before the save dialog opens.
  int progressAtSave = -1;
  files_->onAsk = [&](FileDialogKind kind) {
    if (kind == FileDialogKind::ConvertOutput) {
      progressAtSave = int(app_->MainFrame()->findChildren<CProgressDialog*>().size());
    }
  };
  files_->Answer(Path("SONG.MID"));
  CtrlD();  // and Cancel in the save dialog
  qApp->removeEventFilter(&spy);
  QCOMPARE(shownName, QString("SONG.MID"));
  QVERIFY(!modal);
  QVERIFY(painted);
  QCOMPARE(progressAtSave, 0);
}

void ConversionTest::noBulkDataShowsTheMessageAndWritesNothing() {
  QVERIFY(app_testing::WriteAll(Path("notes.mid"), NotesOnly()));
  Start();
  files_->Answer(Path("notes.mid"));
  files_->Answer(Path("never.mid"));
  MessageBoxCatcher box;
  CtrlD();
  QCOMPARE(box.Seen(), 1);
  QCOMPARE(box.shown.text, QString("No VQ Bulk data found.\n  notes.mid"));
  QCOMPARE(box.shown.text,
           QString::fromStdString(NoBulkMessage(DisplayName(Path("notes.mid").toStdString()))));
  QCOMPARE(box.shown.caption, QString("Convert"));
  QCOMPARE(box.shown.icon, QMessageBox::NoIcon);
  QCOMPARE(box.shown.buttons, QStringList{"OK"});
  QCOMPARE(files_->asked, QList<FileDialogKind>{FileDialogKind::ConvertInput});
  QCOMPARE(Files(), QStringList{"notes.mid"});
}

void ConversionTest::cancelInTheOpenDialogEndsSilently() {
  Start();
  MessageBoxCatcher box;
  CtrlD();  // the script has no answer: Cancel
  QCOMPARE(files_->asked, QList<FileDialogKind>{FileDialogKind::ConvertInput});
  QCOMPARE(box.Seen(), 0);
  QVERIFY(Files().isEmpty());
}

void ConversionTest::cancelInTheSaveDialogWritesNothing() {
  QVERIFY(app_testing::WriteAll(Path("SONG.MID"), ToByteArray(dumpgen::ExampleFile())));
  Start();
  files_->Answer(Path("SONG.MID"));
  files_->Answer(QString());  // Cancel
  MessageBoxCatcher box;
  CtrlD();
  QCOMPARE(files_->asked,
           (QList<FileDialogKind>{FileDialogKind::ConvertInput, FileDialogKind::ConvertOutput}));
  QCOMPARE(box.Seen(), 0);
  QCOMPARE(Files(), QStringList{"SONG.MID"});
}

void ConversionTest::theSaveDialogProposesTheSetupNameBesideTheInput() {
  const struct {
    const char* input;
    const char* proposed;
  } cases[] = {
      {"/music/song.mid", "/music/song-setup.mid"},
      {"/music/SONG.MID", "/music/SONG-setup.mid"},
      {"/music/take.v2.midi", "/music/take.v2-setup.mid"},
      {"/music/no extension", "/music/no extension-setup.mid"},
      {"/music/.mid", "/music/.mid-setup.mid"},
      {"relative.kar", "relative-setup.mid"},
  };
  for (const auto& c : cases) {
    QCOMPARE(ProposedOutputPath(QString::fromUtf8(c.input)), QString::fromUtf8(c.proposed));
  }
}

void ConversionTest::unreadableInputIsReportedWithItsReason() {
  Start();
  files_->Answer(Path("gone.mid"));
  MessageBoxCatcher box;
  CtrlD();
  QCOMPARE(box.Seen(), 1);
  QCOMPARE(box.shown.text,
           "Cannot read file " + Path("gone.mid") + ":\nNo such file or directory.");
  QCOMPARE(box.shown.caption, QString("Convert"));
  QCOMPARE(box.shown.buttons, QStringList{"OK"});
  QCOMPARE(files_->asked, QList<FileDialogKind>{FileDialogKind::ConvertInput});
}

void ConversionTest::unwritableOutputIsReportedAndTheSaveDialogComesAgain() {
  QVERIFY(app_testing::WriteAll(Path("SONG.MID"), ToByteArray(dumpgen::ExampleFile())));
  Start();
  const QString target = Path("no-such-folder/setup.mid");
  files_->Answer(Path("SONG.MID"));
  files_->Answer(target);  // then Cancel
  MessageBoxCatcher box;
  CtrlD();
  QCOMPARE(box.Seen(), 1);
  QCOMPARE(box.shown.text, "Cannot write file " + target + ":\nNo such file or directory.");
  QCOMPARE(box.shown.caption, QString("Convert"));
  QCOMPARE(files_->asked,
           (QList<FileDialogKind>{FileDialogKind::ConvertInput, FileDialogKind::ConvertOutput,
                                  FileDialogKind::ConvertOutput}));
  QCOMPARE(Files(), QStringList{"SONG.MID"});
}

// Replacing the input with its own set-up would lose the song: the save dialog refuses the
// input by its own path, by another spelling of it, through a symbolic link and as a hard link,
// and opens again each time.
void ConversionTest::theSaveDialogRefusesTheInputByAnyPath() {
  const QByteArray song = ToByteArray(dumpgen::ExampleFile());
  QVERIFY(app_testing::WriteAll(Path("SONG.MID"), song));
  QVERIFY(QDir(folder_->path()).mkdir("sub"));
  QVERIFY(QFile::link(Path("SONG.MID"), Path("link.mid")));
  QCOMPARE(::link(Path("SONG.MID").toLocal8Bit().constData(),
                  Path("hard.mid").toLocal8Bit().constData()),
           0);
  Start();
  const QStringList refused{Path("SONG.MID"), Path("sub/../SONG.MID"), Path("link.mid"),
                            Path("hard.mid")};
  files_->Answer(Path("SONG.MID"));
  for (const QString& path : refused) files_->Answer(path);
  files_->Answer(Path("setup.mid"));
  AllBoxes boxes;
  CtrlD();
  QStringList expected;
  for (const QString& path : refused) {
    expected.append(path +
                    " is the file being converted.\nChoose another name for the set-up file.");
  }
  QCOMPARE(boxes.texts, expected);
  QCOMPARE(boxes.captions, QStringList(refused.size(), "Convert"));
  QCOMPARE(files_->asked.size(), 1 + refused.size() + 1);
  QCOMPARE(app_testing::ReadAll(Path("SONG.MID")), song);
  QCOMPARE(app_testing::ReadAll(Path("hard.mid")), song);
  QVERIFY(QFileInfo(Path("link.mid")).isSymLink());
  QVERIFY(app_testing::ReadAll(Path("setup.mid")).startsWith(ToByteArray(kFormat0Header)));
  QCOMPARE(Files(), (QStringList{"SONG.MID", "hard.mid", "link.mid", "setup.mid"}));
}

void ConversionTest::aFullDiskKeepsTheConversionForAnotherChoice() {
  const QByteArray song = ToByteArray(dumpgen::ExampleFile());
  QVERIFY(app_testing::WriteAll(Path("SONG.MID"), song));
  Start();
  ScriptedRunUi script(Path("SONG.MID").toStdString(), Path("expected.mid").toStdString());
  QCOMPARE(ConversionRun(script, Preferences{}).Run().outcome, RunReport::Outcome::Written);

  // The first write fails as on a full disk; the second save dialog finds room.
  platform::InjectFileFaultForTesting(platform::FileFault::Write);
  int saveDialogs = 0;
  files_->onAsk = [&saveDialogs](FileDialogKind kind) {
    if (kind == FileDialogKind::ConvertOutput && ++saveDialogs == 2) {
      platform::InjectFileFaultForTesting(platform::FileFault::None);
    }
  };
  files_->Answer(Path("SONG.MID"));
  files_->Answer(Path("full.mid"));
  files_->Answer(Path("setup.mid"));
  AllBoxes boxes;
  CtrlD();
  platform::InjectFileFaultForTesting(platform::FileFault::None);
  QCOMPARE(boxes.texts,
           QStringList{"Cannot write file " + Path("full.mid") + ":\nNo space left on device."});
  QCOMPARE(saveDialogs, 2);
  QCOMPARE(app_testing::ReadAll(Path("setup.mid")), app_testing::ReadAll(Path("expected.mid")));
  QCOMPARE(app_testing::ReadAll(Path("SONG.MID")), song);
  QCOMPARE(Files(), (QStringList{"SONG.MID", "expected.mid", "setup.mid"}));
}

// "song with set-up" in the Preferences is stored, read back at the next start, and Do
// Converting then writes the song as the command does (the same rules on the same set-up).
void ConversionTest::theSongPreferenceIsStoredAndDoConvertingWritesTheSong() {
  const std::vector<std::uint8_t> example = dumpgen::ExampleFile();
  QVERIFY(app_testing::WriteAll(Path("SONG.MID"), ToByteArray(example)));
  Start();
  bool formatOff = false;
  app_testing::OnShown<CPreferencesDialog> choose([&](CPreferencesDialog* dialog) {
    app_testing::Click(*dialog, CPreferencesDialog::kFormat1);
    app_testing::Click(*dialog, CPreferencesDialog::kSongWithSetup);
    formatOff = !app_testing::Button(*dialog, CPreferencesDialog::kFormat0)->isEnabled() &&
                !app_testing::Button(*dialog, CPreferencesDialog::kFormat1)->isEnabled();
    QTest::keyClick(dialog, Qt::Key_Return);
  });
  app_->OnPreferences();
  QCOMPARE(choose.seen, 1);
  QVERIFY(formatOff);  // the song keeps its own format
  QCOMPARE(app_->Settings().outputSong, 1);

  // The next start reads it back.
  app_.reset();
  Start();
  QCOMPARE(app_->Settings().outputSong, 1);
  QCOMPARE(app_->Settings().outputSMFFormat, 1);

  files_->Answer(Path("SONG.MID"));
  files_->Answer(Path("song.mid"));
  MessageBoxCatcher box;
  CtrlD();
  QCOMPARE(box.Seen(), 0);
  QCOMPARE(files_->proposals, (QStringList{QString(), Path("SONG-song.mid")}));

  const song::SetupConversion setup = song::ConvertSetup(example, VqLevel::kStandard);
  QCOMPARE(setup.outcome, song::SetupConversion::Outcome::Converted);
  const song::SongResult expected = song::MakeSong(example, setup.setupFile, setup.dumpTrack);
  QVERIFY(expected.made);
  QCOMPARE(app_testing::ReadAll(Path("song.mid")), ToByteArray(expected.bytes));
  QCOMPARE(app_->MainFrame()->Report()->Report(),
           QString("Wrote song.mid: the song (format %1, %2 tracks) with %3 set-up events in "
                   "place of its bulk dump (%4 blocks); its timing is unchanged.\nAt STANDARD, 1 "
                   "Level 3 voice is sent with bank LSB 0; the document lists them.")
               .arg(expected.format)
               .arg(expected.trackCount)
               .arg(expected.setupEvents)
               .arg(expected.removedBlocks));
}

void ConversionTest::aSongThatCannotBeRewrittenIsExplainedAndNothingWritten() {
  // A dump, then a track without its End of Track: the set-up file can be written, the song
  // cannot.
  QVERIFY(app_testing::WriteAll(Path("DAMAGED.MID"), ToByteArray(testing_support::Hex(R"(
      4D 54 68 64 00 00 00 06 00 01 00 02 01 E0
      4D 54 72 6B 00 00 00 0A 00 F0 03 43 00 4C 00 FF 2F 00
      4D 54 72 6B 00 00 00 04 00 90 3C 40)"))));
  static QTemporaryDir profileFolder;
  const QString profile = profileFolder.filePath("song.ini");
  // 3 is out of range: brought into range, it chooses the song, as for the command.
  QVERIFY(app_testing::WriteAll(profile, "[Preference]\nOutput_Song=3\n"));
  app_ = std::make_unique<CPellumApp>(CPellumApp::Options{profile.toStdString(), files_.get()});
  QVERIFY(app_->InitInstance());
  files_->Answer(Path("DAMAGED.MID"));
  MessageBoxCatcher box;
  app_->OnDoConverting();
  QCOMPARE(box.Seen(), 1);
  QCOMPARE(box.shown.caption, QString("Convert"));
  QVERIFY2(box.shown.text.contains("DAMAGED.MID: track 2 ends without its End of Track"),
           qPrintable(box.shown.text));
  QVERIFY(box.shown.text.contains("choose \"set-up only\" in the Preferences"));
  QCOMPARE(files_->asked, (QList<FileDialogKind>{FileDialogKind::ConvertInput}));
  QCOMPARE(Files(), (QStringList{"DAMAGED.MID"}));
}

// A song that must move later to make room for its set-up, and a later track that keeps its own
// dump: the status bar gives the command's whole report and a message box tells it at once. The
// bar shows the first line, its tooltip and a click the whole report.
void ConversionTest::aSongThatMovesIsToldWholeInTheStatusBarAndAMessage() {
  // A note at the dump's tick, and a second track with a dump.
  dumpgen::SmfSpec spec;
  spec.format = 1;
  const std::vector<std::uint8_t> block = testing_support::Hex("F0 03 43 00 4C");
  spec.tracks.push_back({{{0, block}, {0, {0x90, 0x3C, 0x40}}, {480, {0x80, 0x3C, 0x40}}}});
  spec.tracks.push_back({{{0, block}}});
  QVERIFY(app_testing::WriteAll(Path("TIGHT.MID"), ToByteArray(dumpgen::BuildSmf(spec))));
  static QTemporaryDir profileFolder;
  const QString profile = profileFolder.filePath("tight.ini");
  QVERIFY(app_testing::WriteAll(profile, "[Preference]\nOutput_Song=1\n"));
  app_ = std::make_unique<CPellumApp>(CPellumApp::Options{profile.toStdString(), files_.get()});
  QVERIFY(app_->InitInstance());
  files_->Answer(Path("TIGHT.MID"));
  files_->Answer(Path("tight-song.mid"));
  AllBoxes boxes;
  app_->OnDoConverting();
  const QString whole =
      "Wrote tight-song.mid: the song (format 1, 2 tracks) with 2 set-up events in place of its "
      "bulk dump (1 block); the song starts 1 bar later to make room for the set-up.\n"
      "Track 2 also holds a bulk dump; it is left as it is.";
  QCOMPARE(boxes.texts, QStringList{whole});
  ReportLabel* report = app_->MainFrame()->Report();
  QCOMPARE(report->Report(), whole);
  QCOMPARE(report->toolTip(), whole);
  QVERIFY(report->ShowsPart());
  QVERIFY(report->text().endsWith(QChar(0x2026)));
  QVERIFY(whole.startsWith(report->text().chopped(1).trimmed().chopped(1)));

  // Narrow or wide, the bar never asks for the report's width, and a click shows it whole.
  app_->MainFrame()->resize(app_->MainFrame()->minimumSize());
  QTRY_VERIFY(report->width() < app_->MainFrame()->width());
  QTest::mouseClick(report, Qt::LeftButton);
  QCOMPARE(boxes.texts, (QStringList{whole, whole}));
}

// A block the set-up does not carry (an address no table holds) stays in the song, and the
// report says so in the command's words, with a message box at once; so are the events before
// the dump that lie outside the model, and a stored level out of range, first.
void ConversionTest::aBlockThatStaysInTheSongIsToldWithItsReason() {
  dumpgen::SmfSpec spec;
  spec.format = 0;
  spec.tracks.push_back({{{0, testing_support::Hex("F0 08 43 10 4C 06 00 00 41 F7")},
                          {0, testing_support::Hex("F0 0C 43 00 4C 00 02 02 01 00 02 00 79 F7")},
                          {0, testing_support::Hex("F0 0B 43 00 4C 00 01 05 00 00 00 7A F7")},
                          {1920, {0x90, 0x3C, 0x40}},
                          {480, {0x80, 0x3C, 0x40}}}});
  QVERIFY(app_testing::WriteAll(Path("KEPT.MID"), ToByteArray(dumpgen::BuildSmf(spec))));
  static QTemporaryDir profileFolder;
  const QString profile = profileFolder.filePath("kept.ini");
  QVERIFY(app_testing::WriteAll(profile, "[Preference]\nOutput_Song=1\nOutput_VQ_Level=7\n"));
  app_ = std::make_unique<CPellumApp>(CPellumApp::Options{profile.toStdString(), files_.get()});
  QVERIFY(app_->InitInstance());
  files_->Answer(Path("KEPT.MID"));
  files_->Answer(Path("kept-song.mid"));
  AllBoxes boxes;
  app_->OnDoConverting();
  QCOMPARE(boxes.texts.size(), 1);
  const QStringList lines = boxes.texts[0].split(QLatin1Char('\n'));
  QCOMPARE(lines.size(), 4);
  QCOMPARE(lines[1], QString("Warning: %1 holds Output_VQ_Level=7, which is out of range; "
                             "converting with Level 3.")
                         .arg(profile));
  QCOMPARE(lines[2],
           QString("1 block of the bulk dump stays in the song as it was, as the set-up does not "
                   "carry it: a VQ bulk dump block at 05 00 00, an address no table holds."));
  QCOMPARE(lines[3], QString("1 event before the dump changes nothing the set-up holds and "
                             "stays as it is: track 1, tick 0, a VQ parameter change to 06 00 "
                             "00, an address no table holds."));
  QCOMPARE(app_->MainFrame()->Report()->Report(), boxes.texts[0]);
}

// A dump cut short still converts, and the desktop says so as the command does: a warning in the
// report, told in a message box at once, and on its own line in the document's header.
void ConversionTest::aCutDumpIsToldInTheReportAMessageAndTheDocument() {
  const std::vector<std::uint8_t> example = dumpgen::ExampleFile();
  const std::vector<std::uint8_t> cut(example.begin(), example.begin() + 3000);
  QVERIFY(app_testing::WriteAll(Path("cut.mid"), ToByteArray(cut)));
  ConversionContext context{Preferences{}};
  const ConversionResult converted = ConvertImage(context, cut);
  QVERIFY(converted.dumpEnding.beforeEndOfTrack);
  const QString warning = QString::fromStdString(
      "Warning: " + explain::TrackEndingNote(converted.dumpEnding, converted.dumpTrack) + ".");
  Start();
  files_->Answer(Path("cut.mid"));
  files_->Answer(Path("cut-setup.mid"));
  AllBoxes boxes;
  CtrlD();
  QCOMPARE(app_testing::ReadAll(Path("cut-setup.mid")), ToByteArray(converted.output));
  QCOMPARE(boxes.texts.size(), 1);
  QCOMPARE(boxes.texts[0], app_->MainFrame()->Report()->Report());
  const QStringList lines = boxes.texts[0].split('\n');
  QVERIFY2(lines.contains(warning), qPrintable(boxes.texts[0]));
  QVERIFY(warning.startsWith("Warning: track 2 ends at byte "));
  CPellumView* view = app_->MainFrame()->ActiveView();
  QVERIFY(view != nullptr);
  QVERIFY2(view->SummaryLabel()->text().endsWith("\n" + warning),
           qPrintable(view->SummaryLabel()->text()));
}

QTEST_MAIN(ConversionTest)
#include "conversion_test.moc"
