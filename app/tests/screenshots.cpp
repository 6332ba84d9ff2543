// pellum-gui-screenshots OUTDIR: pictures of the main window (with its hint, and its File menu
// open), a document (with its menus open, in English and Japanese), the Preferences, About,
// help and progress dialogs, and the "from MIDI" port dialog and capture window, for review and
// the README, Play with its position and the Play menu, the Preferences with the SoundFont
// row; and the review set (review-*.png), the main window at its own size with the
// bundled example open, the Preferences and the capture window, in English and Japanese.
// Run it with QT_QPA_PLATFORM=offscreen, which needs no display; under a real display (Xvfb)
// it also takes whole-screen pictures with each dialog over the main window.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <cstdio>
#include <memory>
#include <string>

#include "app/about_dialog.h"
#include "app/commands.h"
#include "app/help_dialog.h"
#include "app/main_frame.h"
#include "app/midi_capture_dialog.h"
#include "app/midi_port_dialog.h"
#include "app/pellum_app.h"
#include "app/pellum_doc.h"
#include "app/pellum_view.h"
#include "app/play_run.h"
#include "app/preferences_dialog.h"
#include "app/progress_dialog.h"
#include "app/send_port_dialog.h"
#include "app/send_progress_dialog.h"
#include "app/tests/test_support.h"
#include "app/translation.h"
#include "run/profile.h"
#include "tools/dumpgen/dumpgen.h"

namespace {

// The window with one of its menus opened over it (a menu is a window of its own).
QPixmap WithMenuOpen(CMainFrame& frame, QMenu* menu) {
  QMenuBar* bar = frame.menuBar();
  const QRect title = bar->actionGeometry(menu->menuAction());
  bar->setActiveAction(menu->menuAction());
  QApplication::processEvents();
  QPixmap picture = frame.grab();
  menu->popup(frame.mapToGlobal(bar->mapTo(&frame, title.bottomLeft())));
  QApplication::processEvents();
  const QPoint at = frame.mapFromGlobal(menu->pos());
  const QPixmap menuPicture = menu->grab();
  QPainter painter(&picture);
  painter.drawPixmap(at, menuPicture);
  painter.end();
  menu->hide();
  bar->setActiveAction(nullptr);
  return picture;
}

// Under a real display (xcb, e.g. Xvfb): the whole screen with `dialog` shown over the window.
bool SaveScreenWith(QWidget& dialog, const QDir& dir, const char* name) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
  dialog.show();
  if (!QTest::qWaitForWindowExposed(&dialog)) return false;
  QTest::qWait(200);  // let the X server finish drawing before the picture is taken
  const QPixmap screen = dialog.screen()->grabWindow(0);
  dialog.hide();
  const bool ok = screen.save(dir.filePath(QString::fromUtf8(name)), "PNG");
  std::printf("%s %s\n", ok ? "wrote" : "cannot write", name);
  return ok;
}

bool Save(const QPixmap& picture, const QDir& dir, const std::string& name) {
  const bool ok = picture.save(dir.filePath(QString::fromStdString(name)), "PNG");
  std::printf("%s %s\n", ok ? "wrote" : "cannot write", name.c_str());
  return ok;
}

bool SaveShown(QWidget& window, const QDir& dir, const std::string& name) {
  window.show();
  QApplication::processEvents();
  const bool ok = Save(window.grab(), dir, name);
  window.hide();
  return ok;
}

// The capture of a tone generator without drum set-ups 3 and 4 (79 blocks each), at its end: the
// plan of requests shrinks as each group's first block goes unanswered.
void ShowCaptureAtItsEnd(CMidiCaptureDialog& capture) {
  const int steps[][3] = {{108, 108, 362}, {204, 204, 362}, {204, 205, 362},
                          {204, 205, 284}, {204, 206, 284}, {204, 206, 206}};
  for (const auto& step : steps) {
    midi::CaptureProgress progress;
    progress.received = step[0];
    progress.requested = step[1];
    progress.planned = step[2];
    capture.ShowProgress(progress);
  }
}

// The review set, in English or in Japanese.
bool SaveReviewSet(const QDir& dir, const QString& scratch, app_testing::ScriptedChooser& files,
                   bool japanese) {
  std::unique_ptr<QTranslator> translator;
  if (japanese) {
    translator = translation::ForLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    if (translator) QCoreApplication::installTranslator(translator.get());
    translation::UseProportionalFonts(QLocale(QLocale::Japanese, QLocale::Japan));
  }
  const std::string suffix = japanese ? "-ja.png" : ".png";
  const QString profile = QDir(scratch).filePath(japanese ? "review-ja.ini" : "review.ini");
  CPellumApp app({profile.toStdString(), &files});
  app.InitInstance();
  CMainFrame& frame = *app.MainFrame();
  QApplication::processEvents();
  app.OpenDocumentFile(QDir(scratch).filePath("setup-dump.mid"));
  QApplication::processEvents();
  bool ok = Save(frame.grab(), dir, "review-document" + suffix);

  Preferences values{0, 2, 0};
  values.outputSong = 1;
  CPreferencesDialog preferences(&frame, &values);
  ok = SaveShown(preferences, dir, "review-preferences" + suffix) && ok;

  CMidiCaptureDialog capture(&frame, QStringLiteral("UM-ONE:UM-ONE MIDI 1 20:0"), true);
  ShowCaptureAtItsEnd(capture);
  ok = SaveShown(capture, dir, "review-capture" + suffix) && ok;

  CHelpDialog help(&frame);
  ok = SaveShown(help, dir, "review-help" + suffix) && ok;
  if (translator) QCoreApplication::removeTranslator(translator.get());
  return ok;
}

// A dump recorded on its own, and a song of an album: its own System On and voices in one
// track, display text, notes in two tracks.
dumpgen::Bytes IntoDumpFile() {
  dumpgen::SmfSpec spec;
  spec.tracks = {
      dumpgen::Track{{{0, dumpgen::TrackNameEvent("Dump")}, {0, dumpgen::TempoEvent(500000)}}},
      dumpgen::Track{dumpgen::DumpEvents(dumpgen::ExampleSettings(), 0)}};
  return dumpgen::BuildSmf(spec);
}

dumpgen::Bytes IntoSongFile() {
  const std::uint8_t text[] = {'A', 'l', 'b', 'u', 'm'};
  dumpgen::SmfSpec spec;
  spec.tracks = {
      dumpgen::Track{{{0, dumpgen::TrackNameEvent("Album 01")},
                      {0, dumpgen::TimeSignatureEvent(4, 2, 24, 8)},
                      {0, dumpgen::TempoEvent(480000)}}},
      dumpgen::Track{{{0, dumpgen::GmSystemOn()},
                      {240, dumpgen::ParameterChange(0, 0x060000, text)},
                      {10, dumpgen::ControlChange(0, 7, 90)},
                      {10, dumpgen::ProgramChange(0, 24)},
                      {1660, {0x90, 60, 80}},
                      {480, {0x80, 60, 0}}}},
      dumpgen::Track{
          {{0, dumpgen::ProgramChange(1, 33)}, {1920, {0x91, 36, 90}}, {960, {0x81, 36, 0}}}}};
  return dumpgen::BuildSmf(spec);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: pellum-gui-screenshots OUTDIR\n");
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  QTemporaryDir scratch;
  const QString example = scratch.filePath("setup-dump.mid");
  bool ok = app_testing::WriteAll(example, app_testing::ToByteArray(dumpgen::ExampleFile()));
  app_testing::ScriptedChooser files;

  ok = SaveReviewSet(dir, scratch.path(), files, false) && ok;
  ok = SaveReviewSet(dir, scratch.path(), files, true) && ok;

  CPellumApp app({scratch.filePath("pellum.ini").toStdString(), &files});
  app.InitInstance();
  CMainFrame& frame = *app.MainFrame();
  QApplication::processEvents();
  ok = Save(frame.grab(), dir, "main-window.png") && ok;
  ok = Save(WithMenuOpen(frame, frame.ShownMenus().front()), dir, "main-window-menu2.png") && ok;

  // A document on the bundled example, written once, with its menus.
  app.OpenDocumentFile(example);
  frame.ActiveView()->GetDocument()->MarkWritten(scratch.filePath("setup-dump-setup.mid"));
  frame.ShowReport(
      QStringLiteral("Wrote setup-dump-setup.mid: format 0, 1 track, 176 set-up "
                     "events (STANDARD)"));
  QApplication::processEvents();
  ok = Save(frame.grab(), dir, "document-explanation.png") && ok;
  ok = Save(WithMenuOpen(frame, frame.ShownMenus().front()), dir, "document-menu3-file.png") && ok;
  ok = Save(WithMenuOpen(frame, frame.ShownMenus().at(1)), dir, "document-menu3-edit.png") && ok;
  ok = Save(WithMenuOpen(frame, frame.ShownMenus().at(2)), dir, "document-menu3-window.png") && ok;

  // The same menu under a Japanese locale.
  if (std::unique_ptr<QTranslator> japanese =
          translation::ForLocale(QLocale(QLocale::Japanese, QLocale::Japan))) {
    QCoreApplication::installTranslator(japanese.get());
    CPellumApp inJapanese({scratch.filePath("pellum-ja.ini").toStdString(), &files});
    inJapanese.InitInstance();
    CMainFrame& japaneseFrame = *inJapanese.MainFrame();
    inJapanese.OpenDocumentFile(example);
    QApplication::processEvents();
    ok = Save(WithMenuOpen(japaneseFrame, japaneseFrame.ShownMenus().front()), dir,
              "document-menu3-file-ja.png") &&
         ok;
    QCoreApplication::removeTranslator(japanese.get());
  }

  // Play: the song with its set-up a second in, its position in the status bar, the Play menu
  // open (through FluidSynth's file driver, into the scratch folder, as a sound card plays).
  {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(scratch.path());
    qputenv("PELLUM_AUDIO_DRIVER", "file");
    frame.ShowReport(QString());
    frame.Player()->PlayAction()->trigger();
    QTest::qWait(1300);
    ok = Save(frame.grab(), dir, "play-document.png") && ok;
    ok = Save(WithMenuOpen(frame, frame.ShownMenus().at(3)), dir, "play-menu.png") && ok;
    frame.Player()->StopAction()->trigger();
    qunsetenv("PELLUM_AUDIO_DRIVER");
    QDir::setCurrent(previous);
  }

  // Put Set-up Into Song: the File menu of a dump recorded apart, and the tab of a song made.
  {
    const QString dump = scratch.filePath("dump.mid");
    const QString song = scratch.filePath("album-01.mid");
    ok = app_testing::WriteAll(dump, app_testing::ToByteArray(IntoDumpFile())) && ok;
    ok = app_testing::WriteAll(song, app_testing::ToByteArray(IntoSongFile())) && ok;
    frame.ShowReport(QString());
    app.OpenDocumentFile(dump);
    QApplication::processEvents();
    ok = Save(WithMenuOpen(frame, frame.ShownMenus().front()), dir, "into-menu.png") && ok;
    files.AnswerFiles({song});
    frame.ActionFor(command::kPutIntoSong)->trigger();
    QApplication::processEvents();
    ok = Save(frame.grab(), dir, "into-result.png") && ok;
  }

  Preferences values{0, 1, 0};
  {
    Preferences chosen{0, 1, 0};
    CPreferencesDialog withSoundFont(&frame, &chosen);
    std::string reason;
    profile::WriteProfileStrings(scratch.filePath("pellum.ini").toStdString(), profile::kSection,
                                 {{profile::kSoundFontKey, "/usr/share/sounds/sf2/TimGM6mb.sf2"}},
                                 &reason);
    AddSoundFontRow(&withSoundFont, scratch.filePath("pellum.ini").toStdString(),
                    [](QWidget*) { return QString(); });
    ok = SaveShown(withSoundFont, dir, "preferences-soundfont.png") && ok;
  }
  CPreferencesDialog preferences(&frame, &values);
  ok = SaveShown(preferences, dir, "preferences.png") && ok;
  ok = SaveScreenWith(preferences, dir, "screen-preferences.png") && ok;

  CAboutDialog about(&frame);
  ok = SaveShown(about, dir, "about.png") && ok;
  ok = SaveScreenWith(about, dir, "screen-about.png") && ok;

  CProgressDialog progress(QStringLiteral("SONG.MID"), &frame);
  ok = Save(progress.grab(), dir, "progress.png") && ok;
  progress.hide();
  ok = SaveScreenWith(progress, dir, "screen-progress.png") && ok;

  // Do Converting "from MIDI": the port dialog, and the capture's window under way.
  CMidiPortDialog ports(&frame, {"UM-ONE:UM-ONE MIDI 1 20:0"}, {"UM-ONE:UM-ONE MIDI 1 20:0"},
                        QStringLiteral("ALSA"));
  ok = SaveShown(ports, dir, "from-midi-ports.png") && ok;
  CMidiCaptureDialog capture(&frame, QStringLiteral("UM-ONE:UM-ONE MIDI 1 20:0"), true);
  midi::CaptureProgress received;
  received.received = 137;
  received.requested = 137;
  received.planned = 362;
  capture.ShowProgress(received);
  ok = SaveShown(capture, dir, "from-midi-capture.png") && ok;

  // Send to Tone Generator: the port dialog, and the window while it sends.
  CSendPortDialog sendPorts(&frame,
                            {"Midi Through:Midi Through Port-0 14:0", "UM-ONE:UM-ONE MIDI 1 20:0"},
                            QStringLiteral("ALSA"));
  sendPorts.OutputPorts()->setCurrentIndex(1);
  ok = SaveShown(sendPorts, dir, "send-ports.png") && ok;
  CSendProgressDialog sending(&frame, QStringLiteral("setup-dump.mid"),
                              QStringLiteral("UM-ONE:UM-ONE MIDI 1 20:0"));
  sending.ShowProgress(
      {57, 174, std::chrono::microseconds(640000), std::chrono::microseconds(1010000)});
  ok = SaveShown(sending, dir, "send-progress.png") && ok;
  return ok ? 0 : 1;
}
