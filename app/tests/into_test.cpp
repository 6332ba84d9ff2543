// File > Put Set-up Into Song: a dump document's set-up put into songs recorded apart, each
// one made opening as a tab of its own that Save As writes as `pellum convert DUMP --into SONG`
// writes it, and the songs refused told with their reasons.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <memory>

#include "app/commands.h"
#include "app/into_report.h"
#include "app/main_frame.h"
#include "app/pellum_app.h"
#include "app/pellum_doc.h"
#include "app/pellum_view.h"
#include "app/report_label.h"
#include "app/tests/test_support.h"
#include "app/translation.h"
#include "convert/conversion_context.h"
#include "run/convert_image.h"
#include "song/into_report.h"
#include "song/song_into.h"
#include "tools/dumpgen/dumpgen.h"

namespace {

using dumpgen::Bytes;
using dumpgen::Event;
using dumpgen::Track;

// The channel is or-ed into the status byte unmasked, so it must be 0 to 15: Note(1, 36) gives 91
// 24 50. The velocity is fixed at 0x50, as a note-on with velocity 0 would count as a note-off.
Bytes Note(std::uint8_t channel, std::uint8_t key) {
  return {static_cast<std::uint8_t>(0x90 | channel), key, 0x50};
}
Bytes NoteOff(std::uint8_t channel, std::uint8_t key) {
  return {static_cast<std::uint8_t>(0x80 | channel), key, 0x00};
}

// Takes the tracks by value and moves them into the spec. Callers that leave out the format get 1,
// which allows several tracks; a format 0 file must come with exactly one.
Bytes File(std::vector<Track> tracks, std::uint16_t format = 1) {
  dumpgen::SmfSpec spec;
  spec.format = format;
  spec.tracks = std::move(tracks);
  return dumpgen::BuildSmf(spec);
}

// Everything here is at tick 0 and no note is among it, so a song's first note is always found in
// a later track. The time signature's second number is a power of two, so 4, 2 means 4/4; 500000
// microseconds a quarter note is 120 beats a minute.
Track Conductor(const char* name) {
  return Track{{{0, dumpgen::TrackNameEvent(name)},
                {0, dumpgen::TimeSignatureEvent(4, 2, 24, 8)},
                {0, dumpgen::TempoEvent(500000)}}};
}

// A dump recorded on its own: the bundled example's changes, in a track after the conductor.
Bytes DumpFile() {
  return File({Conductor("Dump"), Track{dumpgen::DumpEvents(dumpgen::ExampleSettings(), 0)}});
}

// A song as a sequencer writes it: its own System On and voices spread over its tracks, display
// text, another model's message and a pedal before the first note, two channels played.
Bytes AlbumSong() {
  // Five characters without a closing zero, since the whole array is sent as the parameter's data.
  const std::uint8_t text[] = {'H', 'e', 'l', 'l', 'o'};
  // The bytes start after the F0 status but carry their own closing F7.
  const std::uint8_t otherModel[] = {0x43, 0x10, 0x49, 0x00, 0x00, 0x12, 0x01, 0xF7};
  // The first number of each event is the time since the one before, so these stand at ticks 0,
  // 240, 250 and 260, all well before the first note.
  Track setUp{{{0, dumpgen::GmSystemOn()},
               {240, dumpgen::ParameterChange(0, 0x060000, text)},
               {10, dumpgen::ControlChange(0, 7, 90)},
               {10, dumpgen::ProgramChange(0, 24)}}};
  // The first note is at 0 + 480 + 1440 = tick 1920, the tick the summary must name. Changing
  // either delta changes the texts the tests expect.
  Track melody{{{0, dumpgen::SysExEvent(otherModel)},
                {480, dumpgen::ControlChange(0, 67, 0)},
                {1440, Note(0, 60)},
                {480, NoteOff(0, 60)},
                {0, Note(0, 64)},
                {480, NoteOff(0, 64)}}};
  // Starts at tick 1920 as well, level with the melody, so the search for the first note meets a
  // tie between two tracks.
  Track bass{{{0, dumpgen::ProgramChange(1, 33)}, {1920, Note(1, 36)}, {960, NoteOff(1, 36)}}};
  // The order fixes the numbers shown to the user, which count from 1: conductor 1, set-up 2,
  // melody 3, bass 4.
  return File({Conductor("Album"), setUp, melody, bass});
}

// Format 0, no System On, a note at tick 0: the set-up needs room before it.
Bytes TickZeroSong() {
  // Format 0 has a single track, so the tempo sits beside the notes and Conductor is not used. The
  // controller comes before the note at the same tick, and the order in the list keeps it so.
  return File({Track{{{0, dumpgen::TempoEvent(400000)},
                      {0, dumpgen::ControlChange(2, 10, 30)},
                      {0, Note(2, 67)},
                      {480, NoteOff(2, 67)}}}},
              0);
}

// Another maker's System Exclusive before the first note: nobody can tell what it sets.
Bytes OtherMakerSong() {
  const std::uint8_t otherMaker[] = {0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
  // The message is at tick 0 and the note at tick 480, so it falls in the stretch before the first
  // note, where the set-up would have to follow it.
  return File(
      {Conductor("Other"),
       Track{{{0, dumpgen::SysExEvent(otherMaker)}, {480, Note(0, 60)}, {480, NoteOff(0, 60)}}}});
}

// What the command writes: the dump's format 0 set-up at `level`, put into `song`.
song::IntoResult Expected(const Bytes& dumpFile, const Bytes& song, VqLevel level) {
  // The level goes in twice, here for the conversion and below in the song options. Both must be
  // the same, or the expected bytes would mix two levels.
  ConversionContext context(PreferencesFor(level));
  const ConversionResult converted = ConvertImage(context, dumpFile);
  // Needs the dump's original bytes as well as the converted output and the track the conversion
  // found the dump in, so the conversion has to run first.
  const song::DumpForSongs dump =
      song::PrepareDump(dumpFile, converted.output, converted.dumpTrack, level);
  song::SongOptions options;
  options.level = level;
  // The result may be a refusal. Callers check song.made before they compare bytes or texts, so
  // that a refused song cannot pass for an expected one.
  return song::MakeSongInto(song, dump, options);
}

// subWindowList gives the windows in the order they were created unless told otherwise, so the
// titles come in opening order whichever tab is active.
QStringList Titles(const QMdiArea* area) {
  QStringList titles;
  for (const QMdiSubWindow* window : area->subWindowList()) titles.append(window->windowTitle());
  return titles;
}

}  // namespace

// Qt Test runs init before and cleanup after each test function and each data row, so every run
// has its own folder, chooser and application. Starting the application is left to the tests,
// which may write more files first; the test of the report texts runs without one.
class IntoTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void offeredOnADumpDocumentOnly();
  void oneSongOpensATabThatSaveAsWritesAsTheCommand();
  void twoSongsAtTheDocumentsLevelOpenTwoTabs();
  void refusedSongsAreToldWithTheirReasons();
  // Qt Test pairs this with the test by the _data ending and calls it first to fill the table; the
  // test then runs once for each row.
  void reportsInEnglishAndJapanese_data();
  void reportsInEnglishAndJapanese();

 private:
  // Returns nothing because QVERIFY leaves the function it stands in with a plain return; the same
  // holds for Write.
  void Start();
  QString Path(const QString& name) const { return folder_->filePath(name); }
  void Write(const QString& name, const Bytes& bytes) {
    QVERIFY(app_testing::WriteAll(Path(name), app_testing::ToByteArray(bytes)));
  }
  // Looks the action up afresh at each call, since the menus change with the documents: it is null
  // while no document is open. A pointer kept from before an opening would not follow that.
  QAction* PutInto() const { return app_->MainFrame()->ActionFor(command::kPutIntoSong); }
  CPellumView* Active() const { return app_->MainFrame()->ActiveView(); }

  // The order matters: members are destroyed from the last to the first, so the application goes
  // before the chooser it has a plain pointer to and before the folder its profile path lies in.
  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<app_testing::ScriptedChooser> files_;
  std::unique_ptr<CPellumApp> app_;
};

// The folder comes first because Write builds its paths from it. A new chooser holds no answers,
// which a file dialog takes as Cancel.
void IntoTest::init() {
  folder_ = std::make_unique<QTemporaryDir>();
  files_ = std::make_unique<app_testing::ScriptedChooser>();
  Write("dump.mid", DumpFile());
  Write("album.mid", AlbumSong());
}

// The application goes first, as it still points to the chooser and has its profile path in the
// folder.
void IntoTest::cleanup() {
  app_.reset();
  files_.reset();
  folder_.reset();
}

void IntoTest::Start() {
  // The profile is a path in the test's own folder where no file exists yet, so the preferences
  // start at their defaults and not at those of whoever runs the test. The chooser stays owned by
  // the test.
  app_ = std::make_unique<CPellumApp>(
      CPellumApp::Options{Path("pellum.ini").toStdString(), files_.get()});
  QVERIFY(app_->InitInstance());
  QVERIFY(QTest::qWaitForWindowExposed(app_->MainFrame()));
}

// Without a document the File menu has no such item; a song without a dump, and a song made
// here, have nothing to put into a song.
void IntoTest::offeredOnADumpDocumentOnly() {
  Start();
  // Null and not merely disabled: the item belongs to the menus shown with a document.
  QCOMPARE(PutInto(), nullptr);
  QVERIFY(app_->OpenDocumentFile(Path("album.mid")) != nullptr);
  QVERIFY(PutInto() != nullptr);
  // The item is there now, but the active document holds no dump. Opening dump.mid next makes that
  // one active and enables it.
  QVERIFY(!PutInto()->isEnabled());
  QVERIFY(app_->OpenDocumentFile(Path("dump.mid")) != nullptr);
  QVERIFY(PutInto()->isEnabled());
  QCOMPARE(PutInto()->text(), QString("Put Set-up &Into Song..."));

  // Cancel: nothing opens.
  PutInto()->trigger();
  // No answer was queued, so the one dialog that was asked for ends as cancelled.
  QCOMPARE(files_->asked, QList<FileDialogKind>{FileDialogKind::IntoSongs});
  QCOMPARE(Titles(app_->MainFrame()->MdiArea()), (QStringList{"album.mid", "dump.mid"}));

  // Answers are queued before the trigger, because the command asks the chooser while trigger()
  // runs and has finished when it returns.
  files_->AnswerFiles({Path("album.mid")});
  PutInto()->trigger();
  // The name is the song's stem with -song added. The new tab is the active one, so the checks
  // that follow are about the song made and not about the dump.
  QCOMPARE(Active()->windowTitle(), QString("album-song.mid"));
  QVERIFY(!PutInto()->isEnabled());
  // Send would send the song it was made of; Save As writes the song made.
  QVERIFY(!app_->MainFrame()->ActionFor(command::kSendToToneGenerator)->isEnabled());
  QVERIFY(app_->MainFrame()->ActionFor(command::kFileSaveAs)->isEnabled());
}

void IntoTest::oneSongOpensATabThatSaveAsWritesAsTheCommand() {
  Start();
  QVERIFY(app_->OpenDocumentFile(Path("dump.mid")) != nullptr);
  // Worked out through the core without the application, at the standard level because no profile
  // sets another.
  const song::IntoResult expected = Expected(DumpFile(), AlbumSong(), VqLevel::kStandard);
  // Guards the rest of the test: were the core to refuse this song, the texts and bytes compared
  // below would mean nothing.
  QVERIFY(expected.song.made);
  QVERIFY(expected.ownTrack);

  files_->AnswerFiles({Path("album.mid")});
  PutInto()->trigger();
  CPellumView* view = Active();
  QCOMPARE(view->windowTitle(), QString("album-song.mid"));
  // The song explained before its first note, and where the set-up went, in the core's words.
  const QString summary = view->SummaryLabel()->text();
  // Track 3 is the melody, counted from 1, and tick 1920 is its 480 + 1440. The bass in track 4
  // starts at the same tick, so the lower track is the one named.
  QVERIFY2(summary.startsWith("set-up before the first note (track 3, tick 1920)"),
           qPrintable(summary));
  QVERIFY2(summary.contains("\nalbum.mid with the set-up of dump.mid: " +
                            QString::fromStdString(song::IntoMadeLine(expected).Text())),
           qPrintable(summary));
  // The 1920 ticks before the first note are room enough for the set-up, so no bar is added.
  QVERIFY2(summary.contains("its timing is unchanged."), qPrintable(summary));
  // The display text and the other model's message are outside the model: the note says so.
  QVERIFY2(summary.contains(QString::fromStdString(song::IntoOutsideNote(expected).Text())),
           qPrintable(summary));
  QCOMPARE(view->WrittenLabel()->text(), QString("Not yet written with these choices."));
  QVERIFY(view->LevelChoice()->isHidden());
  QVERIFY(view->Tree() != nullptr && view->Tree()->model()->rowCount() > 0);

  // Save As proposes the command's name beside the song, and writes the command's bytes.
  files_->Answer(Path("album-song.mid"));
  app_->MainFrame()->ActionFor(command::kFileSaveAs)->trigger();
  // The last proposal is the one of this Save As; the chooser keeps those of earlier dialogs too.
  QCOMPARE(files_->proposals.back(), Path("album-song.mid"));
  QCOMPARE(app_testing::ReadAll(Path("album-song.mid")),
           app_testing::ToByteArray(expected.song.bytes));
  // Reading the source song again shows that neither making nor saving the new one touched it.
  QCOMPARE(app_testing::ReadAll(Path("album.mid")), app_testing::ToByteArray(AlbumSong()));
  const QString report = app_->MainFrame()->Report()->Report();
  QVERIFY2(report.startsWith(
               QString::fromStdString(song::IntoWrittenLine("album-song.mid", expected).Text())),
           qPrintable(report));
  QCOMPARE(view->WrittenLabel()->text(), QString("Written to album-song.mid"));

  // The song it was made of is never written over: refused, and the dialog asks again.
  app_testing::AllBoxes boxes;
  // Two answers are needed: the first is refused and the dialog comes back, and the empty one then
  // cancels it. The single message counted below belongs to the refusal, as a cancel tells
  // nothing.
  files_->Answer(Path("album.mid"));
  files_->Answer(QString());
  app_->MainFrame()->ActionFor(command::kFileSaveAs)->trigger();
  QCOMPARE(boxes.texts.size(), 1);
  QCOMPARE(app_testing::ReadAll(Path("album.mid")), app_testing::ToByteArray(AlbumSong()));
}

// Several songs at once, at the level the dump's document converts with: one tab each, the
// format 0 song with a note at tick 0 moved by a bar, which its Save tells in a message too.
void IntoTest::twoSongsAtTheDocumentsLevelOpenTwoTabs() {
  Write("tick0.mid", TickZeroSong());
  Start();
  CPellumDoc* dump = app_->OpenDocumentFile(Path("dump.mid"));
  QVERIFY(dump != nullptr);
  // Choices are copied, changed and set back on this document alone; the application's preferences
  // stay at standard. Level numbers count from 0, so 2 is the kLevel3 that the expected songs use.
  Preferences choices = dump->Choices();
  choices.outputVQLevel = 2;
  dump->SetChoices(choices);

  files_->AnswerFiles({Path("album.mid"), Path("tick0.mid")});
  PutInto()->trigger();
  // The songs made follow the dump in the order they were picked, which the window indexes below
  // rely on.
  QCOMPARE(Titles(app_->MainFrame()->MdiArea()),
           (QStringList{"dump.mid", "album-song.mid", "tick0-song.mid"}));
  QCOMPARE(app_->MainFrame()->Report()->Report(),
           QString("The set-up of dump.mid is in 2 songs; Save As writes each of them."));

  const song::IntoResult album = Expected(DumpFile(), AlbumSong(), VqLevel::kLevel3);
  const song::IntoResult tick0 = Expected(DumpFile(), TickZeroSong(), VqLevel::kLevel3);
  // A format 0 song cannot take a second track, so its set-up goes into the only one it has.
  QVERIFY(tick0.song.made && !tick0.ownTrack);
  // The two counts are separate shifts, and either would do here; with the note at tick 0 at least
  // one bar has to be added.
  QVERIFY(tick0.song.bars + tick0.song.startBars > 0);
  const QList<QMdiSubWindow*> windows = app_->MainFrame()->MdiArea()->subWindowList();
  // Window 0 is the dump, 1 the album and 2 the tick 0 song. Serialize gives the document's bytes
  // without a file being written.
  QCOMPARE(qobject_cast<CPellumView*>(windows[1]->widget())->GetDocument()->Serialize(),
           app_testing::ToByteArray(album.song.bytes));
  CPellumView* tick0View = qobject_cast<CPellumView*>(windows[2]->widget());
  QCOMPARE(tick0View->GetDocument()->Serialize(), app_testing::ToByteArray(tick0.song.bytes));
  QVERIFY(tick0View->SummaryLabel()->text().contains(
      QString::fromStdString(song::IntoMadeLine(tick0).Text())));
  QVERIFY(tick0View->SummaryLabel()->text().contains("later to make room for the set-up."));

  // Save acts on the active document, so the tab is chosen explicitly and not left to which one
  // opened last.
  app_->MainFrame()->MdiArea()->setActiveSubWindow(windows[2]);
  // Has to exist before the trigger: a message box is modal and would hold up the test with nobody
  // to close it.
  app_testing::AllBoxes boxes;
  files_->Answer(Path("tick0-song.mid"));
  // Plain Save asks for a name here too, as the song made has no file yet; the queued answer
  // supplies it.
  app_->MainFrame()->ActionFor(command::kFileSave)->trigger();
  QCOMPARE(app_testing::ReadAll(Path("tick0-song.mid")),
           app_testing::ToByteArray(tick0.song.bytes));
  // Comparing the whole list also shows that there was just one message.
  QCOMPARE(
      boxes.texts,
      QStringList{QString::fromStdString(song::IntoWrittenLine("tick0-song.mid", tick0).Text())});
}

// A song with its own dump, one with an event nobody can follow, and one that is gone: one
// message tells each with its reason; the song that can be made still opens.
void IntoTest::refusedSongsAreToldWithTheirReasons() {
  Write("own-dump.mid", dumpgen::ExampleFile());
  Write("other-maker.mid", OtherMakerSong());
  Start();
  QVERIFY(app_->OpenDocumentFile(Path("dump.mid")) != nullptr);
  // Gives the core's own reason, which the second paragraph of the message must repeat word for
  // word.
  const song::IntoResult otherMaker = Expected(DumpFile(), OtherMakerSong(), VqLevel::kStandard);
  QVERIFY(!otherMaker.song.made);

  app_testing::AllBoxes boxes;
  // The good song stands between refused ones, so the test fails if a refusal ends the run early.
  // gone.mid was never written, so reading it fails.
  files_->AnswerFiles(
      {Path("own-dump.mid"), Path("album.mid"), Path("other-maker.mid"), Path("gone.mid")});
  PutInto()->trigger();
  QCOMPARE(Titles(app_->MainFrame()->MdiArea()), (QStringList{"dump.mid", "album-song.mid"}));
  QCOMPARE(boxes.texts.size(), 1);
  // Paragraphs are parted by an empty line. A single line break stays inside a paragraph, as in
  // the first and the last one.
  const QStringList told = boxes.texts.front().split("\n\n");
  QCOMPARE(told.size(), 3);
  // Written out in full because the desktop adds a second line of its own, which says what to
  // choose in the window.
  QCOMPARE(told[0],
           QString("Cannot put the set-up of dump.mid into own-dump.mid: it holds a bulk dump of "
                   "its own, in track 2: write it as the song with its own set-up (--song) "
                   "instead; nothing was written.\nOpen it, and choose \"song with set-up\" as "
                   "its output file."));
  QCOMPARE(told[1], "Cannot put the set-up of dump.mid into other-maker.mid: " +
                        QString::fromStdString(otherMaker.song.refusal) + "; nothing was written.");
  // A file that cannot be read gets the ordinary read error, with its full path, and not the
  // wording for a refused song.
  QCOMPARE(told[2], "Cannot read file " + Path("gone.mid") + ":\nNo such file or directory.");
  QVERIFY(!QFile::exists(Path("own-dump-song.mid")));
  // Holds even for the song that was made: putting a set-up in only opens a tab, and a file
  // appears when it is saved.
  QVERIFY(!QFile::exists(Path("album-song.mid")));
}

// Where the set-up went and how the song moved, as the desktop says it in English and in
// Japanese, for each place and each timing.
void IntoTest::reportsInEnglishAndJapanese_data() {
  // Columns, the values streamed into each row and the QFETCH names below must agree in order,
  // name and type. That is why the rows write std::uint64_t{0}: a bare 0 would be an int.
  QTest::addColumn<bool>("ownTrack");
  QTest::addColumn<bool>("noteFound");
  QTest::addColumn<std::uint64_t>("startBars");
  QTest::addColumn<std::uint64_t>("bars");
  QTest::addColumn<std::uint64_t>("setupStart");
  // Each expected text is three messages joined by line breaks: the song made, the song written
  // and the refusal.
  QTest::addColumn<QString>("english");
  QTest::addColumn<QString>("japanese");
  QTest::newRow("own track, unchanged")
      << true << true << std::uint64_t{0} << std::uint64_t{0} << std::uint64_t{0}
      << QString::fromUtf8(
             "song.mid with the set-up of dump.mid: the song (format 1, 4 tracks) with 174 set-up "
             "events in a track of its own (track 4), just before its first note (track 2, tick "
             "1920); its timing is unchanged.\n"
             "Wrote song-song.mid: the song (format 1, 4 tracks) with 174 set-up events in a track "
             "of its own (track 4), just before its first note (track 2, tick 1920); its timing is "
             "unchanged.\n"
             "Cannot put the set-up of dump.mid into song.mid: why; nothing was written.")
      << QString::fromUtf8(
             "dump.mid のセットアップを入れた song.mid: 曲 (フォーマット 1、4 トラック) "
             "のセットアップ・イベント 174 個を専用のトラック (トラック 4) に入れ、最初の音符 "
             "(トラック 2、ティック 1920) "
             "の直前に置きました。タイミングは変わりま\u2060せ\u2060ん\u2060。\n"
             "song-song.mid を書き出しました: 曲 (フォーマット 1、4 トラック) "
             "のセットアップ・イベント 174 個を専用のトラック (トラック 4) に入れ、最初の音符 "
             "(トラック 2、ティック 1920) "
             "の直前に置きました。タイミングは変わりま\u2060せ\u2060ん\u2060。\n"
             "dump.mid のセットアップを song.mid に入れられません: "
             "why。何も書き出していま\u2060せ\u2060ん\u2060。");
  // All the counts are 1, which tests the singular forms. The set-up starts at tick 0, so the 1 in
  // bars moves the whole song and is told as a later start.
  QTest::newRow("one track, one bar at the start")
      << false << true << std::uint64_t{0} << std::uint64_t{1} << std::uint64_t{0}
      << QString::fromUtf8(
             "song.mid with the set-up of dump.mid: the song (format 0, 1 track) with 1 set-up "
             "event just before its first note (tick 1920); the song starts 1 bar later to make "
             "room for the set-up.\n"
             "Wrote song-song.mid: the song (format 0, 1 track) with 1 set-up event just before "
             "its first note (tick 1920); the song starts 1 bar later to make room for the "
             "set-up.\n"
             "Cannot put the set-up of dump.mid into song.mid: why; nothing was written.")
      << QString::fromUtf8(
             "dump.mid のセットアップを入れた song.mid: 曲 (フォーマット 0、1 トラック) "
             "のセットアップ・イベント 1 個を最初の音符 (ティック 1920) "
             "の直前に入れました。セットアップの場所を空けるため、曲は 1 小節 "
             "遅れて始まり\u2060ま\u2060す\u2060。\n"
             "song-song.mid を書き出しました: 曲 (フォーマット 0、1 トラック) "
             "のセットアップ・イベント 1 個を最初の音符 (ティック 1920) "
             "の直前に入れました。セットアップの場所を空けるため、曲は 1 小節 "
             "遅れて始まり\u2060ま\u2060す\u2060。\n"
             "dump.mid のセットアップを song.mid に入れられません: "
             "why。何も書き出していま\u2060せ\u2060ん\u2060。");
  // Both shifts at once: 1 bar before everything, then 2 more from the first note on, as the
  // set-up starts at tick 480 and not at 0. The facts are put together by hand to reach each
  // wording, so they need not describe a real song.
  QTest::newRow("own track without a note, start and note")
      << true << false << std::uint64_t{1} << std::uint64_t{2} << std::uint64_t{480}
      << QString::fromUtf8(
             "song.mid with the set-up of dump.mid: the song (format 1, 4 tracks) with 174 set-up "
             "events in a track of its own (track 4), after its last event, as it holds no note; "
             "the song starts 1 bar later, and from its first note on it plays 2 bars more later, "
             "to make room for the set-up.\n"
             "Wrote song-song.mid: the song (format 1, 4 tracks) with 174 set-up events in a track "
             "of its own (track 4), after its last event, as it holds no note; the song starts 1 "
             "bar later, and from its first note on it plays 2 bars more later, to make room for "
             "the set-up.\n"
             "Cannot put the set-up of dump.mid into song.mid: why; nothing was written.")
      << QString::fromUtf8(
             "dump.mid のセットアップを入れた song.mid: 曲 (フォーマット 1、4 トラック) "
             "のセットアップ・イベント 174 個を専用のトラック (トラック 4) "
             "に入れ、音符がないため最後のイベントの後に置きました。セットアップの場所を空けるため"
             "、曲は 1 小節 遅れて始まり、最初の音符以降はさらに 2 小節 "
             "遅れて演奏され\u2060ま\u2060す\u2060。\n"
             "song-song.mid を書き出しました: 曲 (フォーマット 1、4 トラック) "
             "のセットアップ・イベント 174 個を専用のトラック (トラック 4) "
             "に入れ、音符がないため最後のイベントの後に置きました。セットアップの場所を空けるため"
             "、曲は 1 小節 遅れて始まり、最初の音符以降はさらに 2 小節 "
             "遅れて演奏され\u2060ま\u2060す\u2060。\n"
             "dump.mid のセットアップを song.mid に入れられません: "
             "why。何も書き出していま\u2060せ\u2060ん\u2060。");
  // The set-up starts at tick 960 and startBars is 0, so what lies before it stays in place and
  // only the part from the first note on moves, by 3 bars.
  QTest::newRow("one track without a note, from the note")
      << false << false << std::uint64_t{0} << std::uint64_t{3} << std::uint64_t{960}
      << QString::fromUtf8(
             "song.mid with the set-up of dump.mid: the song (format 0, 1 track) with 1 set-up "
             "event after its last event, as it holds no note; from its first note on the song "
             "plays 3 bars later to make room for the set-up.\n"
             "Wrote song-song.mid: the song (format 0, 1 track) with 1 set-up event after its last "
             "event, as it holds no note; from its first note on the song plays 3 bars later to "
             "make room for the set-up.\n"
             "Cannot put the set-up of dump.mid into song.mid: why; nothing was written.")
      << QString::fromUtf8(
             "dump.mid のセットアップを入れた song.mid: 曲 (フォーマット 0、1 トラック) "
             "のセットアップ・イベント 1 "
             "個を、音符がないため最後のイベントの後に入れました。セットアップの場所を空けるため、"
             "最初の音符以降の曲は 3 小節 遅れて演奏され\u2060ま\u2060す\u2060。\n"
             "song-song.mid を書き出しました: 曲 (フォーマット 0、1 トラック) "
             "のセットアップ・イベント 1 "
             "個を、音符がないため最後のイベントの後に入れました。セットアップの場所を空けるため、"
             "最初の音符以降の曲は 3 小節 遅れて演奏され\u2060ま\u2060す\u2060。\n"
             "dump.mid のセットアップを song.mid に入れられません: "
             "why。何も書き出していま\u2060せ\u2060ん\u2060。");
}

void IntoTest::reportsInEnglishAndJapanese() {
  QFETCH(bool, ownTrack);
  QFETCH(bool, noteFound);
  QFETCH(std::uint64_t, startBars);
  QFETCH(std::uint64_t, bars);
  QFETCH(std::uint64_t, setupStart);
  QFETCH(QString, english);
  QFETCH(QString, japanese);
  // The facts are filled in directly, so the wording is tested without a file, a conversion or a
  // window.
  IntoFacts facts;
  facts.dump = "dump.mid";
  facts.song = "song.mid";
  // A reference into facts, so what is set below is what the texts are made from.
  song::IntoResult& result = facts.result;
  result.song.made = true;
  result.song.format = ownTrack ? 1 : 0;
  result.song.trackCount = ownTrack ? 4 : 1;
  result.song.setupEvents = ownTrack ? 174 : 1;
  result.song.startBars = startBars;
  result.song.bars = bars;
  result.song.setupStart = setupStart;
  result.ownTrack = ownTrack;
  // Tracks count from 0 here and from 1 in the texts: 3 is told as track 4, and the note's track 1
  // as track 2.
  result.setupTrack = ownTrack ? 3 : 0;
  result.noteFound = noteFound;
  // A song without a note has -1 for the track, since 0 would be a real one.
  result.noteTrack = noteFound ? 1 : -1;
  result.noteTick = noteFound ? 1920 : 0;
  // Builds the texts anew at each call, so the same facts come out in whichever language is
  // installed at that moment.
  const auto said = [&] {
    return QStringList{IntoMadeText(facts), IntoWritten("song-song.mid", facts).headline,
                       IntoRefusalText("dump.mid", "song.mid", "why")}
        .join('\n');
  };
  // Has to come before the translator is installed, as English is the text in the source itself.
  QCOMPARE(said(), english);
  std::unique_ptr<QTranslator> ja = translation::ForLocale(QLocale(QLocale::Japanese));
  QVERIFY(ja != nullptr);
  QCoreApplication::installTranslator(ja.get());
  QCOMPARE(said(), japanese);
  // Taken out again while ja still owns it, so that the next row's English is not translated.
  QCoreApplication::removeTranslator(ja.get());
}

// Supplies main with an application object, which widgets need. The test class is defined in this
// .cpp, so the code moc generates for it is included right after.
QTEST_MAIN(IntoTest)
#include "into_test.moc"
