/*
 * Takes one send from the file's bytes to the status line, in a fixed order: read, prepare, check
 * that there is something to send, open the MIDI system, choose and connect a port, send. Each
 * step that fails shows its box and returns an empty string, so later steps can rely on earlier
 * ones. The file is checked before the MIDI system is opened, so a file with nothing to send is
 * reported even where there is no port.
 */
#include "app/send_run.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <bit>
#include <memory>

#include "app/messages.h"
#include "app/send_port_dialog.h"
#include "app/send_progress_dialog.h"
#include "midi/ports.h"
#include "midi/send_file.h"
#include "platform/file.h"

namespace {

// The context of the texts below in the translations.
struct SendRun {
  Q_DECLARE_TR_FUNCTIONS(SendRun)
};

// The midi layer's reasons as a sentence of the message box.
QString Sentence(const std::string& reason) {
  // "no such port" becomes "No such port."; a full stop already there is not doubled, and an empty
  // reason gives just ".".
  QString text = QString::fromStdString(reason);
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  if (!text.endsWith('.')) text += '.';
  return text;
}

// "174 set-up events", "1 event".
QString Events(std::size_t count, bool setup) {
  // Only a count of 1 goes without the "s", so 0 gives "0 events".
  return QString::number(count) +
         (setup ? QStringLiteral(" set-up event") : QStringLiteral(" event")) +
         (count == 1 ? QString() : QStringLiteral("s"));
}

// One decimal place: 1500 ms reads "1.5 s".
QString Seconds(std::chrono::steady_clock::duration took) {
  const double seconds = std::chrono::duration<double>(took).count();
  return QString::number(seconds, 'f', 1) + QStringLiteral(" s");
}

}  // namespace

QString SendToToneGenerator(QWidget* owner, const QString& path, const Preferences& choices) {
  const QString caption = SendRun::tr("Send to Tone Generator");
  const QString name = QFileInfo(path).fileName();
  platform::FileBytes file;
  const platform::FileResult read =
      platform::ReadWholeFile(QFile::encodeName(path).toStdString(), file);
  if (!read.ok()) {
    messages::ShowFileError(owner, caption,
                            messages::FileErrorText(messages::FileAccess::Read, path,
                                                    QString::fromLocal8Bit(read.reason)));
    return {};
  }
  // This first pass names no device number, as none is chosen yet; it decides whether there is
  // anything to send.
  const midi::FileToSend prepared = midi::PrepareSend(file.span(), choices, false);
  using Kind = midi::FileToSend::Kind;
  // The first reason that holds is the one told: the kind of file, then a refusal, then an empty
  // list.
  QString nothing;
  if (prepared.kind == Kind::kNotMidi) {
    nothing = SendRun::tr("%1 is not a Standard MIDI File.").arg(name);
  } else if (prepared.kind == Kind::kNoSetup) {
    nothing =
        SendRun::tr("The set-up of %1 cannot be made: %2").arg(name, Sentence(prepared.failure));
  } else if (!prepared.list.refusal.empty()) {
    nothing = SendRun::tr("%1 cannot be played: %2").arg(name, Sentence(prepared.list.refusal));
  } else if (prepared.list.messages.empty()) {
    nothing = SendRun::tr("%1 holds no MIDI message to send.").arg(name);
  }
  if (!nothing.isEmpty()) {
    messages::ShowFileError(owner, caption, nothing + SendRun::tr("\nNothing was sent."));
    return {};
  }

  std::string problem;
  std::unique_ptr<midi::MidiPorts> ports = midi::MidiPorts::Open("pellum", &problem);
  if (!ports) {
    messages::ShowFileError(owner, caption, messages::NoMidiSystemText(problem));
    return {};
  }
  const std::vector<std::string> outputs = ports->OutputPorts();
  const QString system = QString::fromStdString(ports->SystemName());
  // Has to be caught here, since the port dialog requires at least one output.
  if (outputs.empty()) {
    messages::ShowFileError(
        owner, caption,
        SendRun::tr("There is no MIDI output port (%1).\nConnect this computer's MIDI out to the "
                    "tone generator's MIDI in and switch it on, then try again.")
            .arg(system));
    return {};
  }
  CSendPortDialog dialog(owner, outputs, system);
  if (dialog.exec() != QDialog::Accepted) return {};
  const SendPortChoice choice = dialog.Choice();
  // The choice is an index into `outputs`, and the same number goes to ConnectOutput, so the list
  // must not be reordered or filtered in between.
  const QString port = QString::fromStdString(outputs[choice.output]);
  if (!ports->ConnectOutput(choice.output, &problem)) {
    messages::ShowFileError(owner, caption, Sentence(problem));
    return {};
  }

  // The device number chosen goes into the messages; the timing stays the file's.
  midi::FileToSend sent = prepared;
  // Prepares the messages afresh from the same bytes, which is why `file` is kept until now.
  // Without a chosen number the first result is sent.
  if (choice.device) sent = midi::PrepareSend(file.span(), choices, false, choice.device);
  // Refers into `sent`, so it must follow the assignment above. The name also hides the namespace
  // `messages`, yet messages::ShowFileError below still works, as a name before :: is not looked
  // up among variables.
  const std::vector<midi::TimedMessage>& messages = sent.list.messages;
  const bool setup = sent.kind == Kind::kSetup;
  CSendProgressDialog progress(owner, name, port);
  const midi::SendResult result = progress.Send(ports->output(), messages);

  // Stays empty when no channel got All Notes Off, so it can be added to either text below. The
  // number of bits set in the mask chooses "channel" or "channels".
  QString notesOff;
  if (result.notesOffChannels != 0) {
    notesOff = (std::popcount(result.notesOffChannels) == 1
                    ? SendRun::tr("; All Notes Off sent on channel %1")
                    : SendRun::tr("; All Notes Off sent on channels %1"))
                   .arg(QString::fromStdString(midi::ChannelList(result.notesOffChannels)));
  }
  // Tested before `stopped`, so a send that has both is told as a failure.
  if (!result.sendError.empty()) {
    messages::ShowFileError(owner, caption,
                            SendRun::tr("Cannot send to %1: %2\n%3 of %4 were sent%5.")
                                .arg(port, Sentence(result.sendError))
                                .arg(result.sent)
                                .arg(Events(messages.size(), setup), notesOff));
    return {};
  }
  // For example "Stopped after 60 of 174 set-up events", with the All Notes Off part straight
  // after it.
  if (result.stopped) {
    return SendRun::tr("Stopped after %1 of %2%3")
        .arg(result.sent)
        .arg(Events(messages.size(), setup), notesOff);
  }
  return SendRun::tr("Sent %1 to '%2' in %3")
      .arg(Events(result.sent, setup), port, Seconds(result.took));
}
