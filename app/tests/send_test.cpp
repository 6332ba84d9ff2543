// Send to Tone Generator against the simulated tone generator "tg" at power-on, on a JACK
// server (midi/tests/with_tone_generator.sh starts both): the port dialog, the progress window
// and its Stop, and what the device holds afterwards.
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/commands.h"
#include "app/main_frame.h"
#include "app/pellum_app.h"
#include "app/report_label.h"
#include "app/send_port_dialog.h"
#include "app/send_progress_dialog.h"
#include "app/tests/test_support.h"
#include "midi/capture.h"
#include "midi/port_match.h"
#include "midi/ports.h"
#include "state/differences.h"
#include "tools/dumpgen/bulk_block.h"
#include "tools/dumpgen/dumpgen.h"

namespace {

using app_testing::AllBoxes;
using app_testing::ToByteArray;

// The tone generator's memory as the device "tg" gives it back when asked for every block.
std::optional<state::ToneState> AskTheDevice() {
  std::string problem;
  std::unique_ptr<midi::MidiPorts> ports = midi::MidiPorts::Open("pellum-test", &problem);
  if (!ports) return std::nullopt;
  const std::vector<std::string> inputs = ports->InputPorts();
  const std::vector<std::string> outputs = ports->OutputPorts();
  const midi::PortChoice input = midi::MatchPort(inputs, "tg", "input");
  const midi::PortChoice output = midi::MatchPort(outputs, "tg", "output");
  if (!input.index || !output.index || !ports->ConnectInput(*input.index, &problem) ||
      !ports->ConnectOutput(*output.index, &problem)) {
    return std::nullopt;
  }
  const std::atomic<bool> stop{false};
  const midi::CaptureResult captured =
      midi::Capture(ports->input(), midi::CaptureOptions{}, stop).Request(ports->output());
  state::ToneState memory;
  for (const midi::Message& message : captured.messages) memory.Apply(message);
  return memory;
}

// The example's dump as a tone generator holds it.
state::ToneState ExampleMemory() {
  state::ToneState memory;
  for (const dumpgen::Block& block : dumpgen::DumpBlocks(dumpgen::ExampleSettings())) {
    midi::Message message = {0xF0};
    const dumpgen::Bytes body = dumpgen::BulkBody(0, block.address, block.data);
    message.insert(message.end(), body.begin(), body.end());
    memory.Apply(message);
  }
  return memory;
}

// A song of 40 beats at 120 that sets a voice up before its first note: on each beat a note
// on channel 1 and a drum on channel 10.
QByteArray Song() {
  QByteArray events = QByteArray::fromHex("00ff510307a120 00c005");
  for (int beat = 0; beat < 40; ++beat)
    events += QByteArray::fromHex("00903c64 00992464 60803c00 00892400");
  events += QByteArray::fromHex("00ff2f00");
  QByteArray file = QByteArray::fromHex("4d546864 00000006 0000 0001 0060 4d54726b");
  for (int shift = 24; shift >= 0; shift -= 8) file += char((events.size() >> shift) & 0xFF);
  return file + events;
}

}  // namespace

class SendTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void theExampleSetsTheDeviceUpAsItsDump();
  void stopEndsTheSongWithAllNotesOff();

 private:
  QString Path(const QString& name) const { return folder_->filePath(name); }
  void Start();
  void Send();

  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<app_testing::ScriptedChooser> files_;
  std::unique_ptr<CPellumApp> app_;
};

void SendTest::init() {
  folder_ = std::make_unique<QTemporaryDir>();
  files_ = std::make_unique<app_testing::ScriptedChooser>();
  app_ = std::make_unique<CPellumApp>(
      CPellumApp::Options{Path("pellum.ini").toStdString(), files_.get()});
  QVERIFY(app_->InitInstance());
  QVERIFY(QTest::qWaitForWindowActive(app_->MainFrame()));
}

void SendTest::cleanup() {
  app_.reset();
  files_.reset();
  folder_.reset();
}

// File > Send to Tone Generator... on the active document; returns when it has run.
void SendTest::Send() {
  QAction* send = app_->MainFrame()->ActionFor(command::kSendToToneGenerator);
  QVERIFY(send != nullptr);
  QVERIFY(send->isEnabled());
  send->trigger();
}

void SendTest::theExampleSetsTheDeviceUpAsItsDump() {
  QVERIFY(app_testing::WriteAll(Path("example.mid"), ToByteArray(dumpgen::ExampleFile())));
  QVERIFY(app_->OpenDocumentFile(Path("example.mid")) != nullptr);
  QStringList ports;
  app_testing::OnShown<CSendPortDialog> choose([&](CSendPortDialog* dialog) {
    for (int i = 0; i < dialog->OutputPorts()->count(); ++i) {
      ports.append(dialog->OutputPorts()->itemText(i));
    }
    dialog->OutputPorts()->setCurrentIndex(dialog->OutputPorts()->findText("tg:in"));
    dialog->accept();
  });
  app_testing::OnShown<CSendProgressDialog> watch(
      [](CSendProgressDialog* window) { QVERIFY(window->StopButton()->isVisible()); });
  AllBoxes boxes;
  Send();
  QCOMPARE(boxes.texts, QStringList());
  QCOMPARE(choose.seen, 1);
  QCOMPARE(watch.seen, 1);
  QVERIFY2(ports.contains("tg:in"), qPrintable(ports.join(", ")));
  const QString told = app_->MainFrame()->Report()->Report();
  QVERIFY2(told.startsWith("Sent 174 set-up events to 'tg:in' in "), qPrintable(told));

  // The device holds what the dump held, as far as the set-up at its level carries it.
  const std::optional<state::ToneState> device = AskTheDevice();
  QVERIFY(device.has_value());
  const std::vector<state::Difference> differences =
      state::Differences(ExampleMemory(), *device, VqLevel::kStandard);
  QStringList names;
  for (const state::Difference& difference : differences) {
    names.append(QString::fromStdString(difference.name));
  }
  QCOMPARE(names, QStringList());
}

void SendTest::stopEndsTheSongWithAllNotesOff() {
  QVERIFY(app_testing::WriteAll(Path("song.mid"), Song()));
  QVERIFY(app_->OpenDocumentFile(Path("song.mid")) != nullptr);
  app_testing::OnShown<CSendPortDialog> choose([](CSendPortDialog* dialog) {
    dialog->OutputPorts()->setCurrentIndex(dialog->OutputPorts()->findText("tg:in"));
    dialog->accept();
  });
  QString counted;
  app_testing::OnShown<CSendProgressDialog> stop([&](CSendProgressDialog* window) {
    // Once a few beats have gone, Stop.
    QTimer::singleShot(700, window, [&counted, window] {
      counted = window->Count()->text();
      window->StopButton()->click();
    });
  });
  AllBoxes boxes;
  Send();
  QCOMPARE(boxes.texts, QStringList());
  QVERIFY2(counted.endsWith(" of 161 events sent") && !counted.startsWith("0 "),
           qPrintable(counted));
  const QString told = app_->MainFrame()->Report()->Report();
  QVERIFY2(told.startsWith("Stopped after ") &&
               told.endsWith(" of 161 events; All Notes Off sent on channels 1 and 10"),
           qPrintable(told));
}

QTEST_MAIN(SendTest)
#include "send_test.moc"
