// Do Converting with the bulk data "from MIDI", against the simulated tone generator "tg" on a
// JACK server (midi/tests/with_tone_generator.sh starts both): the port dialog, the capture's
// window, the save dialog, and the messages when there is no MIDI system.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/main_frame.h"
#include "app/midi_capture_dialog.h"
#include "app/midi_port_dialog.h"
#include "app/pellum_app.h"
#include "app/report_label.h"
#include "app/tests/test_support.h"
#include "run/conversion_run.h"
#include "run/profile.h"
#include "tools/dumpgen/dumpgen.h"

namespace {

using app_testing::AllBoxes;
using app_testing::ScriptedRunUi;
using app_testing::ToByteArray;

}  // namespace

class FromMidiTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void thePortDialogOffersThePortsAndTheOutputFollowsTheInput();
  void requestingTheDumpWritesTheSetupOfTheExample();
  void theCaptureWindowCountsTheBlocks();
  void cancelInThePortDialogEndsSilently();
  void withoutAMidiSystemAMessageSaysWhatToDo();

 private:
  QString Path(const QString& name) const { return folder_->filePath(name); }
  void Start();
  void CtrlD();

  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<app_testing::ScriptedChooser> files_;
  std::unique_ptr<CPellumApp> app_;
};

void FromMidiTest::init() {
  folder_ = std::make_unique<QTemporaryDir>();
  files_ = std::make_unique<app_testing::ScriptedChooser>();
}

void FromMidiTest::cleanup() {
  app_.reset();
  files_.reset();
  folder_.reset();
}

// The application with "from MIDI" stored in its profile.
void FromMidiTest::Start() {
  const std::string profile = Path("pellum.ini").toStdString();
  QVERIFY(profile::WritePreferences(profile, Preferences{1, 0, 0}, nullptr));
  app_ = std::make_unique<CPellumApp>(CPellumApp::Options{profile, files_.get()});
  QVERIFY(app_->InitInstance());
  QCOMPARE(app_->Settings().inputVQBulkData, 1);
  QVERIFY(QTest::qWaitForWindowActive(app_->MainFrame()));
}

void FromMidiTest::CtrlD() {
  CMainFrame* frame = app_->MainFrame();
  frame->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(frame));
  QTest::keyClick(frame, Qt::Key_D, Qt::ControlModifier);
}

void FromMidiTest::thePortDialogOffersThePortsAndTheOutputFollowsTheInput() {
  CMidiPortDialog dialog(nullptr, {"keyboard:out", "tg-01:out"}, {"tg:in", "keyboard:in"}, "JACK");
  QCOMPARE(dialog.InputPorts()->count(), 2);
  QCOMPARE(dialog.OutputPorts()->currentText(), QString("keyboard:in"));
  dialog.InputPorts()->setCurrentIndex(1);
  QCOMPARE(dialog.OutputPorts()->currentText(), QString("tg:in"));
  QVERIFY(dialog.Request()->isChecked());
  // The panel's device number 4 is 3 in the requests.
  QCOMPARE(dialog.Device()->minimum(), 1);
  QCOMPARE(dialog.Device()->maximum(), 16);
  dialog.Device()->setValue(4);
  MidiPortChoice choice = dialog.Choice();
  QCOMPARE(choice.input, 1u);
  QCOMPARE(choice.output, 0u);
  QVERIFY(choice.request);
  QCOMPARE(choice.device, 3);
  // Without asking, there is no output port or device number to choose.
  dialog.Request()->setChecked(false);
  QVERIFY(!dialog.OutputPorts()->isEnabled());
  QVERIFY(!dialog.Device()->isEnabled());
  QVERIFY(!dialog.Choice().request);

  CMidiPortDialog listenOnly(nullptr, {"tg-01:out"}, {}, "JACK");
  QVERIFY(!listenOnly.Request()->isChecked());
  QVERIFY(!listenOnly.Request()->isEnabled());
  QCOMPARE(PortDeviceName("UM-ONE:UM-ONE MIDI 1 20:0"), std::string("UM-ONE"));
}

void FromMidiTest::requestingTheDumpWritesTheSetupOfTheExample() {
  // What the run writes for the bundled example, recorded as a file.
  QVERIFY(app_testing::WriteAll(Path("example.mid"), ToByteArray(dumpgen::ExampleFile())));
  ScriptedRunUi script(Path("example.mid").toStdString(), Path("expected.mid").toStdString());
  QCOMPARE(ConversionRun(script, Preferences{}).Run().outcome, RunReport::Outcome::Written);
  Start();

  QStringList inputs;
  app_testing::OnShown<CMidiPortDialog> choose([&](CMidiPortDialog* dialog) {
    for (int i = 0; i < dialog->InputPorts()->count(); ++i) {
      inputs.append(dialog->InputPorts()->itemText(i));
    }
    dialog->InputPorts()->setCurrentIndex(dialog->InputPorts()->findText("tg", Qt::MatchContains));
    dialog->accept();
  });
  files_->Answer(Path("setup.mid"));
  AllBoxes boxes;
  CtrlD();  // returns when the whole command has run

  QCOMPARE(boxes.texts, QStringList());
  QCOMPARE(choose.seen, 1);
  QCOMPARE(inputs.size(), 1);
  QVERIFY2(inputs[0].startsWith("tg"), qPrintable(inputs[0]));
  // The save dialog proposed the capture's name in the home folder, as no file was opened.
  QCOMPARE(files_->asked, QList<FileDialogKind>{FileDialogKind::ConvertOutput});
  QVERIFY2(files_->proposals[0].startsWith(QDir::home().filePath("capture-")),
           qPrintable(files_->proposals[0]));
  QVERIFY(files_->proposals[0].endsWith("-setup.mid"));
  QCOMPARE(app_testing::ReadAll(Path("setup.mid")), app_testing::ReadAll(Path("expected.mid")));
  const QString status = app_->MainFrame()->Report()->Report();
  QVERIFY2(status.startsWith("Wrote setup.mid: format 0, 1 track, ") &&
               status.contains("\n204 blocks received, 0 missing, 0 with a wrong checksum"),
           qPrintable(status));
}

void FromMidiTest::theCaptureWindowCountsTheBlocks() {
  Start();
  QStringList counts;
  QPointer<CMidiCaptureDialog> window;
  app_testing::OnShown<CMidiPortDialog> choose([](CMidiPortDialog* dialog) { dialog->accept(); });
  app_testing::OnShown<CMidiCaptureDialog> watch([&](CMidiCaptureDialog* dialog) {
    window = dialog;
    QVERIFY(dialog->Bar()->maximum() >= 1);
    // What the window shows as the blocks come in.
    auto* timer = new QTimer(dialog);
    connect(timer, &QTimer::timeout, dialog, [&counts, dialog] {
      if (counts.isEmpty() || counts.back() != dialog->Count()->text()) {
        counts.append(dialog->Count()->text());
      }
    });
    timer->start(5);
  });
  // When the save dialog would open, the capture's window shows its last count.
  QString last;
  int lastBar = -1;
  files_->onAsk = [&](FileDialogKind) {
    if (!window) return;
    last = window->Count()->text();
    lastBar = window->Bar()->maximum() == window->Bar()->value() ? window->Bar()->value() : -1;
  };
  files_->Answer(QString());  // Cancel in the save dialog
  AllBoxes boxes;
  CtrlD();
  QCOMPARE(boxes.texts, QStringList());
  QCOMPARE(files_->asked.size(), 1);
  QCOMPARE(watch.seen, 1);
  QVERIFY2(counts.size() > 2, qPrintable(counts.join(" / ")));
  // Counted against what the tone generator has: the bar ends full.
  // (the first blocks of the groups it lacks are asked for once more at the end).
  QVERIFY2(last == "204 of 204 blocks received" ||
               last == "204 of 204 blocks received, asking again for what did not come",
           qPrintable(last));
  QCOMPARE(lastBar, 204);
}

void FromMidiTest::cancelInThePortDialogEndsSilently() {
  Start();
  app_testing::OnShown<CMidiPortDialog> cancel([](CMidiPortDialog* dialog) { dialog->reject(); });
  AllBoxes boxes;
  CtrlD();
  QTRY_COMPARE(cancel.seen, 1);
  QTest::qWait(50);
  QCOMPARE(boxes.texts, QStringList());
  QCOMPARE(files_->asked, QList<FileDialogKind>{});
}

void FromMidiTest::withoutAMidiSystemAMessageSaysWhatToDo() {
  const QByteArray server = qgetenv("JACK_DEFAULT_SERVER");
  qputenv("JACK_DEFAULT_SERVER", "pellum-test-no-such-server");
  Start();
  AllBoxes boxes;
  CtrlD();
  QTRY_COMPARE(boxes.texts.size(), 1);
  qputenv("JACK_DEFAULT_SERVER", server);
  // What is wrong, the system's reason, then what to do, each in the application's words.
  QVERIFY2(boxes.texts[0].startsWith(
               "No MIDI system can be reached on this computer (no JACK server is running).\n"
               "Load the ALSA sequencer (sudo modprobe snd-seq) or start a JACK server"),
           qPrintable(boxes.texts[0]));
  QVERIFY(boxes.texts[0].contains("choose \"from a MIDI file\" in the Preferences"));
  QCOMPARE(files_->asked, QList<FileDialogKind>{});
}

QTEST_MAIN(FromMidiTest)
#include "from_midi_test.moc"
