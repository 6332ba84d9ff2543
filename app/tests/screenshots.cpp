// pellum-gui-screenshots OUTDIR: pictures of the main window (with its hint, and its File menu
// open), a document window (with its menus open, in English and Japanese), the Preferences,
// About and progress dialogs, and the "from MIDI" port dialog and capture window, for review
// and the README.
// Run it with QT_QPA_PLATFORM=offscreen, which needs no display; under a real display (Xvfb)
// it also takes whole-screen pictures with each dialog over the main window.
#include <QApplication>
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
#include "app/main_frame.h"
#include "app/midi_capture_dialog.h"
#include "app/midi_port_dialog.h"
#include "app/pellum_app.h"
#include "app/preferences_dialog.h"
#include "app/progress_dialog.h"
#include "app/tests/test_support.h"
#include "app/translation.h"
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

bool Save(const QPixmap& picture, const QDir& dir, const char* name) {
  const bool ok = picture.save(dir.filePath(QString::fromUtf8(name)), "PNG");
  std::printf("%s %s\n", ok ? "wrote" : "cannot write", name);
  return ok;
}

}  // namespace

// The pictures that show the application as a user first meets it, in English and in Japanese:
// the main window at its own size with the bundled example open, the Preferences, and the
// capture window with the dump under way. Named review-*.png (review-*-ja.png).
bool SaveReviewSet(const QDir& dir, const QString& scratch, app_testing::ScriptedChooser& files,
                   bool japanese) {
  std::unique_ptr<QTranslator> translator;
  if (japanese) {
    translator = translation::ForLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    if (translator) QCoreApplication::installTranslator(translator.get());
  }
  const char* suffix = japanese ? "-ja" : "";
  auto name = [suffix](const char* stem) {
    static std::string text;
    text = std::string("review-") + stem + suffix + ".png";
    return text.c_str();
  };
  CPellumApp app(
      {QDir(scratch).filePath(japanese ? "review-ja.ini" : "review.ini").toStdString(), &files});
  app.InitInstance();
  CMainFrame& frame = *app.MainFrame();
  QApplication::processEvents();
  app.OpenDocumentFile(QDir(scratch).filePath("setup-dump.mid"));
  QApplication::processEvents();
  bool ok = Save(frame.grab(), dir, name("document"));

  Preferences values{0, 2, 0};
  values.outputSong = 1;
  CPreferencesDialog preferences(&frame, &values);
  preferences.show();
  QApplication::processEvents();
  ok = Save(preferences.grab(), dir, name("preferences")) && ok;
  preferences.hide();

  CMidiCaptureDialog capture(&frame, QStringLiteral("UM-ONE:UM-ONE MIDI 1 20:0"), true);
  midi::CaptureProgress received;
  received.received = 108;
  received.requested = 108;
  received.planned = 362;
  capture.ShowProgress(received);
  capture.show();
  QApplication::processEvents();
  ok = Save(capture.grab(), dir, name("capture")) && ok;
  capture.hide();
  if (translator) QCoreApplication::removeTranslator(translator.get());
  return ok;
}

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: pellum-gui-screenshots OUTDIR\n");
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  QTemporaryDir scratch;
  app_testing::ScriptedChooser files;
  CPellumApp app({scratch.filePath("pellum.ini").toStdString(), &files});
  app.InitInstance();
  CMainFrame& frame = *app.MainFrame();
  frame.resize(560, 380);
  QApplication::processEvents();

  bool ok = Save(frame.grab(), dir, "main-window.png");
  ok = Save(WithMenuOpen(frame, frame.ShownMenus().front()), dir, "main-window-menu2.png") && ok;

  // A document window on a file without a dump, then its menus.
  const QString song = scratch.filePath("SONG.MID");
  {
    QFile file(song);
    ok = file.open(QIODevice::WriteOnly) && file.write("MThd") == 4 && ok;
  }
  app.OpenDocumentFile(song);
  frame.MdiArea()->subWindowList().front()->resize(300, 200);
  QApplication::processEvents();
  ok = Save(frame.grab(), dir, "document-window.png") && ok;
  ok = Save(WithMenuOpen(frame, frame.ShownMenus().front()), dir, "document-menu3-file.png") && ok;
  ok = Save(WithMenuOpen(frame, frame.ShownMenus().at(1)), dir, "document-menu3-edit.png") && ok;
  ok = Save(WithMenuOpen(frame, frame.ShownMenus().at(2)), dir, "document-menu3-window.png") && ok;

  // A document window on the bundled example: its explanation.
  {
    const QString example = scratch.filePath("setup-dump.mid");
    QFile file(example);
    const std::vector<std::uint8_t> bytes = dumpgen::ExampleFile();
    ok = file.open(QIODevice::WriteOnly) &&
         file.write(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
         ok;
    file.close();
    ok = SaveReviewSet(dir, scratch.path(), files, false) && ok;
    ok = SaveReviewSet(dir, scratch.path(), files, true) && ok;
    frame.resize(820, 600);
    for (QMdiSubWindow* window : frame.MdiArea()->subWindowList()) window->close();
    QApplication::processEvents();
    app.OpenDocumentFile(example);
    frame.MdiArea()->subWindowList().front()->setGeometry(12, 12, 780, 520);
    QApplication::processEvents();
    ok = Save(frame.grab(), dir, "document-explanation.png") && ok;
    for (QMdiSubWindow* window : frame.MdiArea()->subWindowList()) window->close();
    frame.resize(560, 380);
    app.OpenDocumentFile(song);
    frame.MdiArea()->subWindowList().front()->resize(300, 200);
    QApplication::processEvents();
  }

  // The same menu under a Japanese locale.
  if (std::unique_ptr<QTranslator> japanese =
          translation::ForLocale(QLocale(QLocale::Japanese, QLocale::Japan))) {
    QCoreApplication::installTranslator(japanese.get());
    CPellumApp inJapanese({scratch.filePath("pellum-ja.ini").toStdString(), &files});
    inJapanese.InitInstance();
    CMainFrame& japaneseFrame = *inJapanese.MainFrame();
    japaneseFrame.resize(560, 380);
    inJapanese.OpenDocumentFile(song);
    japaneseFrame.MdiArea()->subWindowList().front()->resize(300, 200);
    QApplication::processEvents();
    ok = Save(WithMenuOpen(japaneseFrame, japaneseFrame.ShownMenus().front()), dir,
              "document-menu3-file-ja.png") &&
         ok;
    QCoreApplication::removeTranslator(japanese.get());
  }

  Preferences values{0, 1, 0};
  CPreferencesDialog preferences(&frame, &values);
  preferences.show();
  QApplication::processEvents();
  ok = Save(preferences.grab(), dir, "preferences.png") && ok;
  preferences.hide();
  ok = SaveScreenWith(preferences, dir, "screen-preferences.png") && ok;

  CAboutDialog about(&frame);
  about.show();
  QApplication::processEvents();
  ok = Save(about.grab(), dir, "about.png") && ok;
  about.hide();
  ok = SaveScreenWith(about, dir, "screen-about.png") && ok;

  CProgressDialog progress(QStringLiteral("SONG.MID"), &frame);
  ok = Save(progress.grab(), dir, "progress.png") && ok;
  progress.hide();
  ok = SaveScreenWith(progress, dir, "screen-progress.png") && ok;

  // Do Converting "from MIDI": the port dialog, and the capture's window under way.
  CMidiPortDialog ports(&frame, {"UM-ONE:UM-ONE MIDI 1 20:0"}, {"UM-ONE:UM-ONE MIDI 1 20:0"},
                        QStringLiteral("ALSA"));
  ports.show();
  QApplication::processEvents();
  ok = Save(ports.grab(), dir, "from-midi-ports.png") && ok;
  ports.hide();
  CMidiCaptureDialog capture(&frame, QStringLiteral("UM-ONE:UM-ONE MIDI 1 20:0"), true);
  midi::CaptureProgress received;
  received.received = 137;
  received.requested = 137;
  received.planned = 362;
  capture.ShowProgress(received);
  capture.show();
  QApplication::processEvents();
  ok = Save(capture.grab(), dir, "from-midi-capture.png") && ok;
  capture.hide();
  return ok ? 0 : 1;
}
