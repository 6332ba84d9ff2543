// Play, Play Original and Stop of a document, sounding through FluidSynth's file driver (which
// plays in real time into fluidsynth.wav in the current folder, as a sound card would), and the
// SoundFont row of the Preferences.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/main_frame.h"
#include "app/pellum_app.h"
#include "app/play_run.h"
#include "app/preferences_dialog.h"
#include "app/report_label.h"
#include "app/tests/test_support.h"
#include "play/soundfont.h"
#include "run/profile.h"
#include "tools/dumpgen/dumpgen.h"

namespace {

using app_testing::AllBoxes;
using app_testing::OnShown;
using app_testing::ToByteArray;

}  // namespace

// Drives a whole CPellumApp through its menu actions and checks what a user would notice: enabled
// actions, the position text, the closing report, message boxes and the saved profile. QtTest runs
// init before each test and cleanup after it, so a test starts with its own folder, profile and
// app. The current folder and PELLUM_AUDIO_DRIVER belong to the whole process, so init sets them
// and cleanup undoes that. Sound plays in real time, so the tests wait on the position text or the
// Finished signal.
class PlayTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void playShowsThePositionAndStopEndsIt();
  void playOriginalPlaysToTheEnd();
  void failuresAreToldInAMessageBox();
  void preferencesChooseTheSoundFont();

 private:
  QString Path(const QString& name) const { return folder_->filePath(name); }
  PlayControls* Player() const { return app_->MainFrame()->Player(); }

  std::unique_ptr<QTemporaryDir> folder_;
  // Declared before app_, which is given a plain pointer to it: members are destroyed in reverse
  // order, so the app goes first.
  std::unique_ptr<app_testing::ScriptedChooser> files_;
  std::unique_ptr<CPellumApp> app_;
  QString previousFolder_;
};

void PlayTest::init() {
  if (play::FirstExisting(play::UsualSoundFonts()).empty()) {
    QSKIP("no General MIDI SoundFont is installed (Debian's timgm6mb-soundfont)");
  }
  folder_ = std::make_unique<QTemporaryDir>();
  previousFolder_ = QDir::currentPath();
  // The file driver writes into the current folder, so this keeps its output inside the temporary
  // one.
  QDir::setCurrent(folder_->path());
  qputenv("PELLUM_AUDIO_DRIVER", "file");
  QVERIFY(app_testing::WriteAll(Path("example.mid"), ToByteArray(dumpgen::ExampleFile())));
  files_ = std::make_unique<app_testing::ScriptedChooser>();
  app_ = std::make_unique<CPellumApp>(
      CPellumApp::Options{Path("pellum.ini").toStdString(), files_.get()});
  QVERIFY(app_->InitInstance());
  QVERIFY(QTest::qWaitForWindowActive(app_->MainFrame()));
}

void PlayTest::cleanup() {
  // The app goes before the chooser it points to, and the folder is left before it is deleted,
  // since some systems refuse to remove a current folder.
  app_.reset();
  files_.reset();
  QDir::setCurrent(previousFolder_);
  folder_.reset();
  qunsetenv("PELLUM_AUDIO_DRIVER");
}

void PlayTest::playShowsThePositionAndStopEndsIt() {
  // Without a document there is nothing to play.
  QVERIFY(!Player()->PlayAction()->isEnabled());
  QVERIFY(app_->OpenDocumentFile(Path("example.mid")) != nullptr);
  QVERIFY(Player()->PlayAction()->isEnabled());
  QVERIFY(!Player()->StopAction()->isEnabled());
  // A spy records only what is emitted after it is made, so it has to exist before Play is
  // triggered.
  QSignalSpy finished(Player(), &PlayControls::Finished);

  Player()->PlayAction()->trigger();
  QVERIFY(Player()->Playing());
  QVERIFY(Player()->StopAction()->isEnabled());
  // The text must match exactly while it is on show; in real time 0:01 stays up for about a
  // second, long enough for the polling to catch it.
  QTRY_COMPARE_WITH_TIMEOUT(Player()->Position()->text(),
                            QStringLiteral("Playing example.mid: 0:01 of 0:05"), 5000);
  Player()->StopAction()->trigger();
  // No event loop runs in between, so Stop has to end the run and emit Finished before trigger()
  // returns.
  QVERIFY(!Player()->Playing());
  QCOMPARE(finished.count(), 1);
  // The second at which Stop lands may vary, so only the text around it is checked, as in "Stopped
  // example.mid at 0:01 of 0:05."
  QVERIFY2(finished.at(0).at(0).toString().startsWith("Stopped example.mid at 0:0"),
           qPrintable(finished.at(0).at(0).toString()));
  QVERIFY(finished.at(0).at(0).toString().endsWith(" of 0:05."));
  QCOMPARE(app_->MainFrame()->Report()->Report(), finished.at(0).at(0).toString());
  QVERIFY(Player()->Position()->text().isEmpty());
  QVERIFY(!Player()->StopAction()->isEnabled());
  QVERIFY(QFileInfo(Path("fluidsynth.wav")).size() > 44);
}

void PlayTest::playOriginalPlaysToTheEnd() {
  QVERIFY(app_->OpenDocumentFile(Path("example.mid")) != nullptr);
  QSignalSpy finished(Player(), &PlayControls::Finished);
  Player()->PlayOriginalAction()->trigger();
  QTRY_VERIFY(Player()->Position()->text().startsWith("Playing example.mid as it is: 0:0"));
  // The song lasts five seconds in real time; the 20 seconds leave room for a slow machine.
  QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
  QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("Played example.mid as it is (0:05)."));
  QVERIFY(!Player()->Playing());
}

void PlayTest::failuresAreToldInAMessageBox() {
  QVERIFY(app_->OpenDocumentFile(Path("example.mid")) != nullptr);
  std::string reason;
  // The app is already running on this profile, so the test also needs Play to look the SoundFont
  // up afresh.
  QVERIFY(profile::WriteProfileStrings(Path("pellum.ini").toStdString(), profile::kSection,
                                       {{profile::kSoundFontKey, Path("none.sf2").toStdString()}},
                                       &reason));
  {
    AllBoxes boxes;
    Player()->PlayAction()->trigger();
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(boxes.texts[0], QStringLiteral("The SoundFont %1 cannot be loaded: No such file or "
                                            "directory.\n\nChoose another in File > Preferences.")
                                 .arg(Path("none.sf2")));
  }
  QVERIFY(!Player()->Playing());
  // Takes the missing path out again, so that the next Play can get as far as the driver.
  QVERIFY(profile::WriteProfileStrings(Path("pellum.ini").toStdString(), profile::kSection,
                                       {{profile::kSoundFontKey, ""}}, &reason));
  qputenv("PELLUM_AUDIO_DRIVER", "nosuch");
  {
    // A new collector starts from zero, so the count of one covers this Play alone.
    AllBoxes boxes;
    Player()->PlayAction()->trigger();
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts[0].startsWith("No sound device can be opened (nosuch: "),
             qPrintable(boxes.texts[0]));
    QVERIFY(boxes.texts[0].contains("--wav OUT.wav"));
  }
  QVERIFY(!Player()->Playing());
}

void PlayTest::preferencesChooseTheSoundFont() {
  const QString chosen = QString::fromStdString(play::FirstExisting(play::UsualSoundFonts()));
  files_->Answer(chosen);
  bool shown = false;
  // The watcher must be in place before OnPreferences opens the dialog. A failed check inside the
  // lambda returns from the lambda only, and the flag shows that it ran at all.
  OnShown<CPreferencesDialog> watcher([&](CPreferencesDialog* dialog) {
    shown = true;
    auto* path = dialog->findChild<QLineEdit*>("soundFont");
    QVERIFY(path != nullptr);
    QVERIFY(path->text().isEmpty());
    dialog->findChild<QPushButton*>("soundFontBrowse")->click();
    QCOMPARE(path->text(), chosen);
    dialog->accept();
  });
  app_->OnPreferences();
  QVERIFY(shown);
  QCOMPARE(files_->asked, QList<FileDialogKind>{FileDialogKind::SoundFont});
  // Reads the profile file itself, to prove that accepting the dialog stored the path and did not
  // merely show it.
  QCOMPARE(QString::fromStdString(profile::GetProfileString(
               Path("pellum.ini").toStdString(), profile::kSection, profile::kSoundFontKey)),
           chosen);
}

QTEST_MAIN(PlayTest)
#include "play_test.moc"
