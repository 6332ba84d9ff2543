/*
 * Runs a conversion whose input is received live from a MIDI port. ConvertFromMidi goes through
 * fixed stages: open the MIDI system, let the user pick ports, connect, capture, write the capture
 * to a temporary file, and hand that file to an ordinary ConversionRun. Each stage that cannot go
 * on returns the report as filled so far, so the caller can tell from it how far things went.
 * CaptureFiles stands between the run and the real file chooser, so the run needs no knowledge of
 * the capture.
 */
#include "app/from_midi_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/capture_summary.h"
#include "app/desktop_run_ui.h"
#include "app/file_chooser.h"
#include "app/messages.h"
#include "app/midi_capture_dialog.h"
#include "app/midi_port_dialog.h"
#include "explain/explanation.h"
#include "midi/capture_file.h"
#include "midi/ports.h"

namespace {

// The context of this file's texts in the translations.
struct FromMidi {
  Q_DECLARE_TR_FUNCTIONS(FromMidi)
};

// The midi layer's reasons as a sentence of the message box.
QString Sentence(const std::string& reason) {
  // For example, "port is busy" becomes "Port is busy."; a reason that already ends in a full stop
  // gets no second one.
  QString text = QString::fromStdString(reason);
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  if (!text.endsWith('.')) text += '.';
  return text;
}

// Starts with a line break, so it can be appended directly to a finished message.
QString OrFromFile() {
  return QLatin1Char('\n') +
         FromMidi::tr(
             "To convert a recorded dump instead, choose \"from a MIDI file\" in the Preferences.");
}

// The run's file choices for a capture: the input is the capture's file, and the save dialog
// proposes the capture's name in the home folder instead of the temporary folder.
class CaptureFiles final : public FileChooser {
 public:
  // The chooser is held by reference and must outlive this object; the two paths are owned.
  CaptureFiles(FileChooser& files, QString capture, QString proposed)
      : files_(files), capture_(std::move(capture)), proposed_(std::move(proposed)) {}
  using FileChooser::Choose;
  // The input question is answered without a dialog. For the output, the run's own proposal is
  // dropped, since it would be derived from the temporary file; other kinds pass through
  // unchanged.
  QString Choose(FileDialogKind kind, QWidget* owner, const QString& proposed) override {
    if (kind == FileDialogKind::ConvertInput) return capture_;
    return files_.Choose(kind, owner, kind == FileDialogKind::ConvertOutput ? proposed_ : proposed);
  }

 private:
  FileChooser& files_;
  QString capture_;
  QString proposed_;
};

}  // namespace

FromMidiReport ConvertFromMidi(QWidget* owner, FileChooser& files, const Preferences& settings) {
  FromMidiReport report;
  const QString caption = FromMidi::tr("Convert");
  std::string problem;
  std::unique_ptr<midi::MidiPorts> ports = midi::MidiPorts::Open("pellum", &problem);
  if (!ports) {
    messages::ShowFileError(owner, caption, messages::NoMidiSystemText(problem) + OrFromFile());
    return report;
  }
  const std::vector<std::string> inputs = ports->InputPorts();
  const std::vector<std::string> outputs = ports->OutputPorts();
  // Only a lack of inputs ends the run here: outputs matter just when requests are to be sent, and
  // a dump can also be started at the instrument.
  if (inputs.empty()) {
    messages::ShowFileError(
        owner, caption,
        FromMidi::tr(
            "There is no MIDI input port (%1).\nConnect the tone generator's MIDI out to this "
            "computer and switch it on, then try again.")
                .arg(QString::fromStdString(ports->SystemName())) +
            OrFromFile());
    return report;
  }

  CMidiPortDialog dialog(owner, inputs, outputs, QString::fromStdString(ports->SystemName()));
  if (dialog.exec() != QDialog::Accepted) return report;
  const MidiPortChoice choice = dialog.Choice();
  const QString inputName = QString::fromStdString(inputs[choice.input]);
  // The output is connected only when requests are wanted and the input has connected, so the
  // problem text belongs to the first step that failed.
  if (!ports->ConnectInput(choice.input, &problem) ||
      (choice.request && !ports->ConnectOutput(choice.output, &problem))) {
    messages::ShowFileError(owner, caption, Sentence(problem));
    return report;
  }

  midi::CaptureOptions options;
  // Device numbers count from 0 here, while the no-answer message adds 1 for the panel: 0 is told
  // as 1.
  options.device = choice.device;
  CMidiCaptureDialog progress(owner, inputName, choice.request);
  // A null output tells the capture that there is nothing to send requests to.
  const midi::CaptureResult result =
      progress.Capture(ports->input(), choice.request ? &ports->output() : nullptr, options);
  // Filled before the checks below, so even a capture without messages returns its summary.
  report.summary = CaptureSummaryText(result);

  if (result.messages.empty()) {
    if (result.noAnswer) {
      messages::ShowFileError(
          owner, caption,
          FromMidi::tr(
              "No answer from the tone generator on %1.\nCheck that it is switched on, that its "
              "MIDI out is connected, and that its panel shows device number %2.")
              .arg(inputName)
              .arg(choice.device + 1));
    } else if (!result.sendError.empty()) {
      messages::ShowFileError(
          owner, caption,
          FromMidi::tr("Cannot send the requests: %1").arg(Sentence(result.sendError)));
    }
    return report;  // else stopped before anything came
  }
  // This warns but does not return: what arrived is still converted.
  if (!result.missing.empty() || !result.badChecksum.empty()) {
    messages::ShowFileError(
        owner, caption,
        FromMidi::tr("The dump is incomplete: %1\nThe set-up lacks what did not come "
                     "whole.")
            .arg(report.summary));
  }

  // The capture is converted as a file is: from a temporary file, saved where the user says.
  QTemporaryDir folder;
  // The folder deletes itself with its contents when it goes out of scope, so it must stay alive
  // until the run below has read the capture.
  const QString name = QString::fromStdString(midi::DefaultCaptureName());
  const QString capture = folder.filePath(name);
  const platform::FileResult written =
      midi::WriteCaptureFile(QFile::encodeName(capture).toStdString(), result.messages);
  if (!folder.isValid() || !written.ok()) {
    messages::ShowFileError(owner, caption,
                            messages::FileErrorText(messages::FileAccess::Write, capture,
                                                    QString::fromLocal8Bit(written.reason)));
    return report;
  }
  // Set before the run, so it stays true even if the user cancels the save dialog or the
  // conversion fails.
  report.captured = true;
  // The proposal is made from a copy of the name, as replace works in place: NAME.mid becomes
  // NAME-setup.mid.
  CaptureFiles choices(files, capture,
                       QDir::home().filePath(QString(name).replace(".mid", "-setup.mid")));
  DesktopRunUi ui(owner, choices);
  // The capture's set-up is a set-up file: the song needs a song to put it in.
  Preferences used = settings;
  // Changed in a copy, so the caller's preferences keep their output choice.
  used.outputSong = 0;
  ConversionRun run(ui, used);
  // The observer has to be attached before Run to count during the conversion, and its totals are
  // read only afterwards.
  explain::LeftOutCounter leftOut;
  run.Context().observer = &leftOut;
  report.run = run.Run();
  report.leftOut = {leftOut.NotSent(), leftOut.BankLsbCleared()};
  return report;
}
