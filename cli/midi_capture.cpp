/*
 * Receives a bulk dump over MIDI into a CommandCapture, writes it to a file and, for the convert
 * command, converts that file. Both entry points run in the same order: the output paths are
 * checked, CaptureDump connects and receives, WriteCapture saves, PrintSummary reports, and
 * CaptureStatus gives the closing status. CaptureDump succeeds as soon as one message came,
 * however incomplete the dump, so a partial capture is still saved before CaptureStatus says what
 * it lacks. Texts about problems and progress go to `errors`, summaries to `out`.
 */
#include "cli/midi_capture.h"

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <iostream>

#include "cli/convert_command.h"
#include "cli/convert_file.h"
#include "cli/exit_status.h"
#include "cli/messages.h"
#include "cli/output_paths.h"
#include "cli/stop_signal.h"
#include "midi/capture_file.h"
#include "midi/port_match.h"
#include "midi/ports.h"

namespace cli {
namespace {

// One line on a terminal that each report overwrites; nothing elsewhere.
class ProgressLine {
 public:
  // The line is drawn only when the stream is std::cerr itself, compared by address, and standard
  // error is a terminal. Another stream, or a redirected standard error, gets no control
  // sequences.
  explicit ProgressLine(std::ostream& errors)
      : errors_(errors), shown_(&errors == &std::cerr && ::isatty(STDERR_FILENO) == 1) {}
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  // Erases the line only if one was drawn, so that the next message starts on an empty line.
  ~ProgressLine() {
    if (used_) errors_ << "\r\033[K" << std::flush;
  }

  void Show(const midi::CaptureProgress& progress, bool request) {
    if (!shown_) return;
    used_ = true;
    // Back to the first column and erase to the end of the line: a shorter text then leaves no
    // remains of a longer one.
    errors_ << "\r\033[K" << progress.received;
    if (request) {
      // With 12 of 40 blocks in and 2 missing on the first pass this reads "12 of 40 blocks
      // received (asking for ADDRESS), 2 missing". From the second pass on it says "asking again
      // for".
      errors_ << " of " << progress.planned << " blocks received ("
              << (progress.pass > 1 ? "asking again for " : "asking for ")
              << midi::AddressText(progress.address) << ")";
    } else {
      errors_ << (progress.received == 1 ? " block" : " blocks") << " received";
    }
    if (progress.missing > 0) errors_ << ", " << progress.missing << " missing";
    errors_ << std::flush;
  }

 private:
  std::ostream& errors_;
  bool shown_;
  bool used_ = false;
};

// Gives the status back so that a caller can report and leave in one return statement.
int Fail(std::ostream& errors, const std::string& problem) {
  errors << "pellum: " << problem << '\n';
  return kExitFileError;
}

// The line that tells what the capture holds, after "Wrote FILE: " or "From PORT: ".
void PrintSummary(std::ostream& out, const std::string& head, const CommandCapture& capture) {
  out << head << midi::CaptureSummary(capture.result) << '\n';
}

// A failed write gets a second line naming the input port, because the messages are held only in
// memory and go with the capture.
int WriteCapture(const std::string& path, const CommandCapture& capture, std::ostream& errors) {
  const platform::FileResult written = midi::WriteCaptureFile(path, capture.result.messages);
  if (written.ok()) return kExitOk;
  errors << FileErrorMessage(written, FileRole::Output) << '\n';
  errors << "pellum: the dump received from " << capture.inputPort << " is lost\n";
  return kExitFileError;
}

// A folder of its own in the temporary folder, removed with the object.
class TemporaryFolder {
 public:
  // mkdtemp replaces the six X's in place, so `pattern` holds the real path afterwards. If it
  // fails, path_ stays empty, which callers must test before using the folder.
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pellum-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  // A copy would remove the folder while the other object still used it.
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

int CaptureDump(const MidiSource& source, std::ostream& errors, CommandCapture& capture) {
  std::string problem;
  std::unique_ptr<midi::MidiPorts> ports = midi::MidiPorts::Open("pellum", &problem);
  if (!ports) return Fail(errors, problem);

  const std::vector<std::string> inputs = ports->InputPorts();
  // The index found refers to `inputs` and is handed to ConnectInput below, so it stands for a
  // position in that same listing.
  const midi::PortChoice input = midi::MatchPort(inputs, source.port, "input");
  if (!input.index) return Fail(errors, input.error);
  capture.inputPort = inputs[*input.index];
  std::optional<unsigned> output;
  if (source.request) {
    const std::vector<std::string> outputs = ports->OutputPorts();
    const midi::PortChoice chosen =
        midi::MatchPort(outputs, source.outPort.empty() ? source.port : source.outPort, "output");
    if (!chosen.index) {
      return Fail(errors,
                  chosen.error + (source.outPort.empty() ? "; choose one with --out-port" : ""));
    }
    output = chosen.index;
    capture.outputPort = outputs[*output];
  }
  if (!ports->ConnectInput(*input.index, &problem)) return Fail(errors, problem);
  // This tests whether an output was chosen, not its number: index 0 is a port like the others.
  if (output && !ports->ConnectOutput(*output, &problem)) return Fail(errors, problem);

  const std::string system = " (" + ports->SystemName() + ")";
  if (source.request) {
    // The device number is widened to int because a std::uint8_t would be printed as a character.
    errors << "Requesting the dump from " << capture.outputPort << " (device " << int{source.device}
           << "), receiving on " << capture.inputPort << system << "\n";
  } else {
    errors << "Waiting for the dump on " << capture.inputPort << system
           << ": start it on the tone generator; Ctrl+C ends\n";
  }

  midi::CaptureOptions options;
  options.device = source.device;
  options.wait = source.wait;
  options.retries = source.retries;
  options.silence = source.silence;
  // Declared outside the block so that it outlives the signal scope and the session, which both
  // refer to it.
  std::atomic<bool> interrupted{false};
  {
    StopSignalScope scope(interrupted);
    // Must come before the session, whose callback refers to it. At the end of the block the line
    // is erased, so the messages below start clean.
    ProgressLine line(errors);
    midi::Capture session(ports->input(), options, interrupted,
                          [&](const midi::CaptureProgress& p) { line.Show(p, source.request); });
    capture.result = source.request ? session.Request(ports->output()) : session.Listen();
  }

  const midi::CaptureResult& result = capture.result;
  // Messages win over a send error or missing answers: what came is worth writing, and
  // CaptureStatus reports those troubles afterwards.
  if (!result.messages.empty()) return kExitOk;
  if (!result.sendError.empty()) {
    return Fail(errors, "cannot send to " + capture.outputPort + ": " + result.sendError);
  }
  if (result.noAnswer) {
    return Fail(errors, "no answer from the tone generator: " +
                            std::to_string(midi::kUnansweredRequestLimit) + " requests to " +
                            capture.outputPort + " (device " + std::to_string(source.device) +
                            ") went unanswered; check that it is on, that its MIDI out reaches " +
                            capture.inputPort +
                            ", and its device number (--device). Nothing "
                            "was written");
  }
  errors << "pellum: stopped; nothing was received from " << capture.inputPort
         << ", nothing was written\n";
  // Reached only when nothing came and neither sending nor a lack of answers explains it.
  return kExitInterrupted;
}

// Only the first matching problem is reported, causes before effects: a send error or a stop can
// itself leave blocks missing, and the count alone would not tell why.
int CaptureStatus(const CommandCapture& capture, std::ostream& errors) {
  const midi::CaptureResult& result = capture.result;
  if (!result.sendError.empty()) {
    return Fail(errors, "cannot send to " + capture.outputPort + ": " + result.sendError +
                            "; the capture holds what came before");
  }
  if (result.noAnswer) {
    return Fail(errors, "no answer from the tone generator to the first " +
                            std::to_string(midi::kUnansweredRequestLimit) +
                            " requests; the capture holds only what came unasked");
  }
  // A stop counts as an interruption only in request mode. When listening, Ctrl+C is an announced
  // way to end, so a complete dump still gives kExitOk.
  if (result.requested && result.stopped) {
    errors << "pellum: stopped before every block was asked for; the capture holds what came\n";
    return kExitInterrupted;
  }
  if (!result.missing.empty() || !result.badChecksum.empty()) {
    return Fail(errors, "the capture is incomplete: " + std::to_string(result.missing.size()) +
                            " missing, " + std::to_string(result.badChecksum.size()) +
                            " with a wrong checksum");
  }
  return kExitOk;
}

bool OutputAllowed(const std::string& path, bool force, std::ostream& errors) {
  FileRules rules;
  rules.force = force;
  const std::string refusal = OutputRefusal(path, rules);
  if (!refusal.empty()) errors << refusal << '\n';
  return refusal.empty();
}

int RunCapture(const MidiSource& source, std::string output, bool force, std::ostream& out,
               std::ostream& errors) {
  // The default name is settled before the check, so the path checked is the path written.
  if (output.empty()) output = midi::DefaultCaptureName();
  if (!OutputAllowed(output, force, errors)) return kExitFileError;
  CommandCapture capture;
  if (const int status = CaptureDump(source, errors, capture); status != kExitOk) return status;
  if (const int status = WriteCapture(output, capture, errors); status != kExitOk) return status;
  PrintSummary(out, "Wrote " + output + ": ", capture);
  // The summary is printed even for an incomplete capture; this call then supplies the failing
  // status.
  return CaptureStatus(capture, errors);
}

int RunConvertFromMidi(const MidiSource& source, const std::string& keepCapture,
                       ConvertOptions options, std::ostream& out, std::ostream& errors) {
  // Asked for once and kept, since the name depends on the time: the default output and the
  // temporary capture then share it.
  const std::string captureName = keepCapture.empty() ? midi::DefaultCaptureName() : keepCapture;
  if (options.output.empty()) options.output = DefaultOutputPath(captureName);
  if (!keepCapture.empty() && !OutputAllowed(keepCapture, options.force, errors)) {
    return kExitFileError;
  }
  if (!OutputAllowed(options.output, options.force, errors)) return kExitFileError;
  // Compared as absolute paths, so a relative name matches its own full path. The conversion reads
  // the capture and writes the output, so one file cannot serve as both.
  if (!keepCapture.empty() &&
      std::filesystem::absolute(keepCapture) == std::filesystem::absolute(options.output)) {
    return Fail(errors, "--keep-capture and --output name the same file; choose two names");
  }

  CommandCapture capture;
  if (const int status = CaptureDump(source, errors, capture); status != kExitOk) return status;
  // Messages came, but none was a dump block. Leaving here means that even a capture asked for
  // with --keep-capture is not written.
  if (capture.result.blocks == 0) {
    errors << "pellum: no bulk dump block came from " << capture.inputPort << " ("
           << capture.result.otherMessages
           << " other System Exclusive messages); nothing was written\n";
    return kExitNothingFound;
  }

  // Lives until the function returns, because RunConvert reads the capture from it. With
  // --keep-capture it is made but stays empty.
  TemporaryFolder folder;
  std::string capturePath = keepCapture;
  if (capturePath.empty()) {
    if (folder.path().empty())
      return Fail(errors, "cannot make a temporary folder for the capture");
    capturePath = folder.path() + "/" + captureName;
  }
  if (const int status = WriteCapture(capturePath, capture, errors); status != kExitOk) {
    return status;
  }
  PrintSummary(
      out, keepCapture.empty() ? "From " + capture.inputPort + ": " : "Wrote " + capturePath + ": ",
      capture);
  options.inputs = {capturePath};
  // A capture is a dump and nothing else: its set-up file is written whatever the profile
  // chooses, never a song of the capture.
  options.song = false;
  // A temporary capture cannot be explained afterwards; a kept one can.
  options.fromTemporaryCapture = keepCapture.empty();
  const int converted = RunConvert(options, out, errors, false, false);
  // Called before the choice below so that gaps in the capture are reported even when the
  // conversion failed. The conversion's failure decides the status; a good conversion of a capture
  // with 3 blocks missing ends with kExitFileError.
  const int captured = CaptureStatus(capture, errors);
  return converted != kExitOk ? converted : captured;
}

}  // namespace cli
