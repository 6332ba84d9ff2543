// pellum-gui-trial-screenshots OUTDIR: the pictures of a first trial, as a musician meets the
// desktop on a screen of 1024 x 768 (run it with
// QT_QPA_PLATFORM=offscreen:configfile=app/tests/screen-1024x768.json): the window restored from
// a size stored on a larger screen, the window made small, a song's set-up with its "From"
// column, the header's choices with the song chosen, the message for a text file and for an
// empty file, two documents' status lines, the file dialog, and the Japanese menus and song.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <memory>
#include <string>

#include "app/file_chooser.h"
#include "app/main_frame.h"
#include "app/pellum_app.h"
#include "app/pellum_doc.h"
#include "app/pellum_view.h"
#include "app/tests/test_support.h"
#include "app/translation.h"
#include "run/profile.h"
#include "tools/dumpgen/dumpgen.h"

namespace {

bool Save(const QPixmap& picture, const QDir& dir, const std::string& name) {
  const bool ok = picture.save(dir.filePath(QString::fromStdString(name)), "PNG");
  std::printf("%s %s\n", ok ? "wrote" : "cannot write", name.c_str());
  return ok;
}

// The screen as it would look: the window drawn where it stands, cut at the screen's edges.
QPixmap OnScreen(QWidget& window) {
  const QRect screen = window.screen()->geometry();
  QPixmap picture(screen.size());
  picture.fill(QColor(0x3A, 0x5F, 0x7F));
  QPainter painter(&picture);
  painter.drawPixmap(window.frameGeometry().topLeft() - screen.topLeft(), window.grab());
  return picture;
}

// A song without a bulk dump, as sequencers write them: a conductor track, a part's voice and
// controllers, another maker's message, VQ parameter changes (one byte at a time) and notes.
std::vector<std::uint8_t> SongWithoutDump() {
  dumpgen::SmfSpec spec;
  spec.format = 1;
  spec.tracks = {
      dumpgen::Track{{{0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}}}},
      dumpgen::Track{{{0, {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}},
                      {10, {0xF0, 0x08, 0x43, 0x10, 0x4C, 0x08, 0x00, 0x07, 0x00, 0xF7}},
                      {10, {0xF0, 0x08, 0x43, 0x10, 0x4C, 0x08, 0x01, 0x0E, 0x20, 0xF7}},
                      {10, {0xB1, 0x00, 0x7F}},
                      {0, {0xC1, 0x10}},
                      {10, {0xB0, 0x07, 0x46}},
                      {0, {0xB0, 0x0A, 0x20}},
                      {440, {0x90, 0x3C, 0x40}},
                      {480, {0x80, 0x3C, 0x40}}}},
  };
  return dumpgen::BuildSmf(spec);
}

// The first message box shown while `act` runs, as a picture; the box is closed.
QPixmap BoxShownBy(const std::function<void()>& act) {
  QPixmap picture;
  app_testing::OnShown<QMessageBox> watcher([&picture](QMessageBox* box) {
    QApplication::processEvents();
    picture = box->grab();
    box->button(QMessageBox::Ok)->click();
  });
  act();
  return picture;
}

struct Trial {
  QDir out;
  QString scratch;
  app_testing::ScriptedChooser files;
  std::string suffix;

  QString Path(const char* name) const { return QDir(scratch).filePath(QString::fromUtf8(name)); }
  std::unique_ptr<CPellumApp> Start(const char* profile) {
    auto app =
        std::make_unique<CPellumApp>(CPellumApp::Options{Path(profile).toStdString(), &files});
    app->InitInstance();
    QApplication::processEvents();
    return app;
  }
  bool Shot(const QPixmap& picture, const std::string& name) {
    return Save(picture, out, "trial-" + name + suffix);
  }
};

bool TakeTrial(Trial& trial) {
  bool ok = true;
  // 1. A size and place stored on a screen of 1280 x 900, opened on 1024 x 768.
  {
    const std::string profile = trial.Path("large.ini").toStdString();
    {
      CPellumApp large({profile, &trial.files});
      large.InitInstance();
      large.MainFrame()->setGeometry(20, 40, 1240, 840);
      large.MainFrame()->close();
    }
    std::unique_ptr<CPellumApp> app = trial.Start("large.ini");
    app->OpenDocumentFile(trial.Path("setup-dump.mid"));
    QApplication::processEvents();
    ok = trial.Shot(OnScreen(*app->MainFrame()), "restored-on-1024x768") && ok;
  }
  // 2. The window made small: 420 x 300, and 640 wide.
  {
    std::unique_ptr<CPellumApp> app = trial.Start("small.ini");
    CMainFrame& frame = *app->MainFrame();
    app->OpenDocumentFile(trial.Path("setup-dump.mid"));
    for (const QSize size : {QSize(420, 300), QSize(640, 480)}) {
      frame.resize(size);
      QApplication::processEvents();
      ok = trial.Shot(
               frame.grab(),
               QStringLiteral("window-%1x%2").arg(size.width()).arg(size.height()).toStdString()) &&
           ok;
    }
  }
  // 3. A song's set-up before its first note, at the default size.
  {
    std::unique_ptr<CPellumApp> app = trial.Start("song.ini");
    app->OpenDocumentFile(trial.Path("song.mid"));
    QApplication::processEvents();
    ok = trial.Shot(app->MainFrame()->grab(), "song-set-up") && ok;
  }
  // 4, 5. Format 1 chosen, then the song; and the value a box already has chosen again after a
  // save.
  {
    std::unique_ptr<CPellumApp> app = trial.Start("choices.ini");
    app->OpenDocumentFile(trial.Path("setup-dump.mid"));
    CPellumView* view = app->MainFrame()->ActiveView();
    view->FormatChoice()->setCurrentIndex(1);
    emit view->FormatChoice()->activated(1);
    view->KindChoice()->setCurrentIndex(1);
    emit view->KindChoice()->activated(1);
    QApplication::processEvents();
    ok = trial.Shot(app->MainFrame()->grab(), "song-chosen") && ok;
    view->KindChoice()->setCurrentIndex(0);
    emit view->KindChoice()->activated(0);
    view->GetDocument()->MarkWritten(trial.Path("setup-dump-setup.mid"));
    view->LevelChoice()->setCurrentIndex(view->LevelChoice()->currentIndex());
    emit view->LevelChoice()->activated(view->LevelChoice()->currentIndex());
    QApplication::processEvents();
    ok = trial.Shot(app->MainFrame()->grab(), "same-choice-again") && ok;
  }
  // 6. A text file and an empty file.
  {
    std::unique_ptr<CPellumApp> app = trial.Start("text.ini");
    for (const char* name : {"notes.txt", "empty.mid"}) {
      const QPixmap box = BoxShownBy([&] { app->OpenDocumentFile(trial.Path(name)); });
      ok = trial.Shot(box,
                      std::string("message-") +
                          QFileInfo(QString::fromUtf8(name)).completeBaseName().toStdString()) &&
           ok;
    }
  }
  // 8. Two documents, one written, then the other one's tab.
  {
    std::unique_ptr<CPellumApp> app = trial.Start("tabs.ini");
    app->OpenDocumentFile(trial.Path("setup-dump.mid"));
    CPellumDoc* first = app->MainFrame()->ActiveView()->GetDocument();
    first->MarkWritten(trial.Path("setup-dump-setup.mid"));
    app->MainFrame()->TellWritten(first->Report());
    app->OpenDocumentFile(trial.Path("song.mid"));
    QApplication::processEvents();
    ok = trial.Shot(app->MainFrame()->grab(), "second-tab") && ok;
  }
  // 12. The file dialog as it opens.
  {
    std::unique_ptr<CPellumApp> app = trial.Start("dialog.ini");
    QFileDialog dialog(app->MainFrame());
    ConfigureFileDialog(dialog, FileDialogKind::OpenDocument);
    dialog.setDirectory(trial.scratch);
    dialog.show();
    QTest::qWait(300);
    ok = trial.Shot(dialog.grab(), "file-dialog") && ok;
    dialog.hide();
  }
  // 9. The menus, with the File menu open.
  {
    std::unique_ptr<CPellumApp> app = trial.Start("menus.ini");
    CMainFrame& frame = *app->MainFrame();
    app->OpenDocumentFile(trial.Path("setup-dump.mid"));
    QApplication::processEvents();
    QMenu* menu = frame.ShownMenus().front();
    QMenuBar* bar = frame.menuBar();
    bar->setActiveAction(menu->menuAction());
    QApplication::processEvents();
    QPixmap picture = frame.grab();
    menu->popup(frame.mapToGlobal(
        bar->mapTo(&frame, bar->actionGeometry(menu->menuAction()).bottomLeft())));
    QApplication::processEvents();
    QPainter painter(&picture);
    painter.drawPixmap(frame.mapFromGlobal(menu->pos()), menu->grab());
    painter.end();
    menu->hide();
    ok = trial.Shot(picture, "menus") && ok;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: pellum-gui-trial-screenshots OUTDIR\n");
    return 2;
  }
  QTemporaryDir scratch;
  Trial trial{QDir(QString::fromLocal8Bit(argv[1])), scratch.path(), {}, ".png"};
  bool ok = app_testing::WriteAll(trial.Path("setup-dump.mid"),
                                  app_testing::ToByteArray(dumpgen::ExampleFile()));
  ok = app_testing::WriteAll(trial.Path("song.mid"), app_testing::ToByteArray(SongWithoutDump())) &&
       ok;
  ok = app_testing::WriteAll(trial.Path("notes.txt"), "Set-up notes for the gig\n") && ok;
  ok = app_testing::WriteAll(trial.Path("empty.mid"), QByteArray()) && ok;
  ok = TakeTrial(trial) && ok;
  if (std::unique_ptr<QTranslator> japanese =
          translation::ForLocale(QLocale(QLocale::Japanese, QLocale::Japan))) {
    QCoreApplication::installTranslator(japanese.get());
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    translation::UseProportionalFonts(QLocale(QLocale::Japanese, QLocale::Japan));
    trial.suffix = "-ja.png";
    ok = TakeTrial(trial) && ok;
    QCoreApplication::removeTranslator(japanese.get());
  }
  return ok ? 0 : 1;
}
