/*
 * Plays a MIDI file to an output port and reports how that went. Check turns the option texts into
 * a level and a device number, and Run relies on it having passed, since it takes the first file
 * name without looking. Run settles the level, reads and prepares the file, and only then opens
 * the MIDI system. The sender and the stop signal scope share one atomic flag, and the stored
 * result of the sending picks the closing message and the exit status.
 */
#include "cli/send_command.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <thread>

#include "cli/exit_status.h"
#include "cli/messages.h"
#include "cli/parser.h"
#include "cli/profile_use.h"
#include "cli/shell_word.h"
#include "cli/standard_input.h"
#include "cli/stop_signal.h"
#include "explain/explanation.h"
#include "midi/port_match.h"
#include "midi/ports.h"
#include "midi/send.h"
#include "midi/send_file.h"

namespace cli {
namespace {

constexpr std::string_view kHelp =
    R"(Usage: pellum send FILE [--port PORT] [--level standard|2|3] [--raw]
                   [--device N] [--profile FILE]
Plays a MIDI file to a tone generator on a MIDI port, so that the device takes
on its settings without a sequencer. A file that holds a bulk dump sends its
set-up, as 'pellum convert' makes it at the level; any other MIDI file (a
set-up file, a song) sends its own events, each at its time by the file's
tempo map and division (the pauses a set-up needs are in its ticks). Meta
events are not sent. On a terminal a progress line shows how far it has come;
Ctrl+C stops at once and silences the channels that were played: the sustain
pedal up, All Sound Off and All Notes Off on each.

      --port=PORT        the MIDI output port the tone generator receives on:
                         its number, its name or a part of it (see 'pellum
                         ports'); without it, the only output port there is
      --level=LEVEL      standard, 2 or 3: the level of the set-up made of a
                         bulk dump (default: the profile's)
      --raw              send the file's events as they are, a bulk dump
                         included (to load a dump into a device that takes one)
      --device=N         give every VQ message the device number N (0-15)
                         instead of the one in the file
      --profile=FILE     the profile to take the level from
  -h, --help             show this help

FILE - reads standard input. For example, 'pellum send dump.mid --port UM-ONE'
sets the tone generator up as the dump in dump.mid was.
Exit status: 0 sent, 1 nothing to send, 2 wrong command line, 3 no MIDI
system, no such port, a file that cannot be read or a message that cannot be
sent, 130 stopped with Ctrl+C. PELLUM_MIDI_SYSTEM=alsa or =jack chooses the
MIDI system.
)";

// "0.4 s", "12.0 s", "3 min 5 s".
std::string Duration(std::chrono::microseconds time) {
  const double seconds = static_cast<double>(time.count()) / 1e6;
  char text[32];
  // The limit is 59.95 because %.1f would round a value just below 60 up to "60.0 s". 59.97 s
  // takes the other branch, where it rounds to 60 whole seconds and reads "1 min 0 s".
  if (seconds < 59.95) {
    std::snprintf(text, sizeof text, "%.1f s", seconds);
  } else {
    // Whole seconds, rounded, from the microseconds (not through the maths library, which
    // pellum does not load).
    const long whole = static_cast<long>((time.count() + 500000) / 1000000);
    std::snprintf(text, sizeof text, "%ld min %ld s", whole / 60, whole % 60);
  }
  return text;
}

// One line on a terminal that each report overwrites; nothing elsewhere.
class ProgressLine {
 public:
  // Both tests are needed: the stream must be std::cerr itself, and standard error must be a
  // terminal. A string stream or a redirected log thus gets no escape sequences.
  explicit ProgressLine(std::ostream& errors)
      : errors_(errors), shown_(&errors == &std::cerr && ::isatty(STDERR_FILENO) == 1) {}
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  // Erases the last report, so that the message after it starts on an empty line. Nothing is
  // written when no report was shown.
  ~ProgressLine() {
    if (used_) errors_ << "\r\033[K" << std::flush;
  }

  void Show(const midi::SendProgress& progress) {
    if (!shown_) return;
    used_ = true;
    // The carriage return and the erase sequence come first, so a shorter report leaves no tail of
    // a longer one. No newline follows, which keeps the next report on the same line.
    errors_ << "\r\033[K" << progress.sent << " of " << progress.total << " events sent, "
            << Duration(progress.at) << " of " << Duration(progress.length) << std::flush;
  }

 private:
  std::ostream& errors_;
  bool shown_;
  bool used_ = false;
};

// Gives the status back so that a caller can report and return in one statement.
int Fail(std::ostream& errors, const std::string& problem) {
  errors << "pellum: " << problem << '\n';
  return kExitFileError;
}

std::string Events(std::size_t count, bool setup) {
  return std::to_string(count) + (setup ? " set-up event" : " event") + (count == 1 ? "" : "s");
}

}  // namespace

std::string_view SendCommand::Help() const { return kHelp; }

void SendCommand::Declare(CommandParser& parser) {
  parser.Option("file", files_);
  port_.Declare(parser, "--port");
  level_.Declare(parser, "--level");
  profile_.Declare(parser, "--profile");
  device_.Declare(parser, "--device");
  parser.Flag("--raw", raw_);
}

std::string SendCommand::Check() {
  // Cleared first, so that a repeated Check does not keep a value from an earlier command line.
  levelValue_.reset();
  deviceValue_.reset();
  for (const TextOption* option : {&port_, &profile_, &device_}) {
    if (auto problem = option->CheckNotEmpty(); !problem.empty()) return problem;
  }
  if (auto problem = CheckLevel(level_, levelValue_); !problem.empty()) return problem;
  // Tested after CheckLevel, so a level that is not valid is reported as such before the clash
  // with --raw.
  if (raw_ && level_.Given()) return "--level does not go with --raw: the file is sent as it is";
  if (raw_ && profile_.Given()) return "--profile does not go with --raw: no level is used";
  if (device_.Given()) {
    const std::string& text = device_.Text();
    int device = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), device);
    // The whole text must be the number: "5x" stops before its end and is refused. "-1" and "16"
    // do parse, and fail on the range instead.
    if (error != std::errc() || end != text.data() + text.size() || device < 0 || device > 15) {
      return "invalid device number '" + text + "' (choose 0 to 15)";
    }
    deviceValue_ = static_cast<std::uint8_t>(device);
  }
  return CheckOneFile(files_);
}

int SendCommand::Run(std::ostream& out, std::ostream& errors) {
  const std::string& path = files_.front();
  const bool fromStandardInput = path == "-";
  if (fromStandardInput && RefusedTerminalInput(*this, errors)) return kExitUsage;
  // With --raw this value stays, and the profile is not looked at; preferences are still made from
  // it because PrepareSend takes them in either case.
  VqLevel level = VqLevel::kStandard;
  if (levelValue_) {
    level = *levelValue_;
  } else if (!raw_) {
    const auto profilePath = ChooseProfile(profile_.Text(), errors);
    if (!profilePath) return kExitFileError;
    // levelValue_ is empty on this path, so the call goes on to read the profile.
    level = ChooseLevel(levelValue_, *profilePath, errors);
  }
  const Preferences preferences = PreferencesFor(level);

  // The file first: a file that cannot be sent needs no MIDI port.
  const std::string shown = fromStandardInput ? "standard input" : path;
  // These two own the bytes and only one of them is filled. The span below points into that one,
  // so both are declared at this level to outlive it.
  platform::FileBytes file;
  std::vector<std::uint8_t> standardInput;
  const platform::FileResult read =
      fromStandardInput ? ReadStandardInput(standardInput) : platform::ReadWholeFile(path, file);
  if (!read.ok()) {
    errors << FileErrorMessage(read, FileRole::Input) << '\n';
    return kExitFileError;
  }
  const std::span<const std::uint8_t> input =
      fromStandardInput ? std::span<const std::uint8_t>(standardInput) : file.span();
  // PrepareSend gets this counter by pointer; the note on left out messages further down reads it.
  explain::LeftOutCounter leftOut;
  const midi::FileToSend prepared =
      midi::PrepareSend(input, preferences, raw_, deviceValue_, &leftOut);
  using Kind = midi::FileToSend::Kind;
  if (prepared.kind == Kind::kNotMidi) {
    errors << NotMidiMessage(shown) << "; nothing was sent\n";
    return kExitNothingFound;
  }
  if (prepared.kind == Kind::kNoSetup) {
    return Fail(errors, "cannot make the set-up of " + shown + ": " + prepared.failure);
  }
  const midi::SendList& list = prepared.list;
  if (!list.refusal.empty()) {
    errors << "pellum: " << shown << " cannot be played: " << list.refusal
           << "; nothing was sent\n";
    return kExitNothingFound;
  }
  // Comes before the test for an empty list, so the warning also appears when nothing else in the
  // file can be sent.
  if (list.unfinished > 0) {
    errors << "pellum: warning: " << shown << " holds " << list.unfinished
           << (list.unfinished == 1 ? " System Exclusive message" : " System Exclusive messages")
           << " without its end (F7), left out\n";
  }
  // This return also guards the call of back() on the list below, which needs at least one
  // message.
  if (list.messages.empty()) {
    errors << "pellum: " << shown << " holds no MIDI message to send (only meta events)"
           << "; nothing was sent\n";
    return kExitNothingFound;
  }
  // The suggested command repeats the file name as a shell word, so a name with spaces can be
  // pasted back. Standard input has no name to repeat, so FILE stands in its place.
  if (prepared.kind == Kind::kSetup && leftOut.Count() > 0) {
    errors << "pellum: " << explain::LeftOutNote(leftOut, level) << "; to list "
           << (leftOut.Count() == 1 ? "it" : "them") << ": pellum explain --level "
           << LevelArgument(level) << ' '
           << (fromStandardInput ? std::string("FILE") : ShellWord(path)) << '\n';
  }
  if (prepared.kind == Kind::kEvents && levelValue_) {
    errors << "pellum: note: " << shown
           << " holds no bulk dump; its events are sent as they are, --level does not apply\n";
  }

  std::string problem;
  std::unique_ptr<midi::MidiPorts> ports = midi::MidiPorts::Open("pellum", &problem);
  if (!ports) return Fail(errors, problem);
  const std::vector<std::string> outputs = ports->OutputPorts();
  const midi::PortChoice chosen = midi::MatchPort(outputs, port_.Text(), "output");
  // The index may be dereferenced only after this test. The port name taken next is a reference
  // into outputs, which must stay unchanged until the last message is written.
  if (!chosen.index) return Fail(errors, chosen.error);
  const std::string& port = outputs[*chosen.index];
  if (!ports->ConnectOutput(*chosen.index, &problem)) return Fail(errors, problem);

  const bool setup = prepared.kind == Kind::kSetup;
  const std::size_t total = list.messages.size();
  // The time of the last message serves as the length of the whole playing.
  errors << "Sending " << (setup ? "the set-up of " : "") << shown << " ("
         << (setup ? std::string(LevelName(level)) + ", " : "") << Events(total, setup) << ", "
         << Duration(list.messages.back().at) << ") to " << port << " (" << ports->SystemName()
         << "); Ctrl+C stops\n";

  midi::SendResult result;
  // Declared outside the block because both the signal scope and the sender refer to it and must
  // be gone before it is.
  std::atomic<bool> interrupted{false};
  {
    // Objects here are destroyed in reverse order: the sender, then the progress line its callback
    // refers to, then the signal scope. The line is therefore erased before any of the closing
    // messages below.
    StopSignalScope scope(interrupted);
    ProgressLine line(errors);
    midi::Sender sender(ports->output(), interrupted,
                        [&](const midi::SendProgress& progress) { line.Show(progress); });
    result = sender.Send(list.messages);
    // The wait is inside the block, so the signal scope is still in place during it. An interrupt
    // at this point no longer changes the outcome, as the result is already stored.
    std::this_thread::sleep_for(midi::kDrainTime);
  }
  // notesOffChannels is a mask with one bit for each channel, and its count of set bits picks the
  // wording: 0x0001 gives "channel", 0x0003 gives "channels", and zero adds nothing to the
  // message.
  const std::string notesOff =
      result.notesOffChannels == 0
          ? ""
          : std::string("; All Notes Off sent on ") +
                (std::popcount(result.notesOffChannels) == 1 ? "channel " : "channels ") +
                midi::ChannelList(result.notesOffChannels);
  // Tested before the stop, so a sending that both failed and was stopped is reported as a
  // failure, with the file error status.
  if (!result.sendError.empty()) {
    return Fail(errors, "cannot send to " + port + ": " + result.sendError + " (after " +
                            std::to_string(result.sent) + " of " + std::to_string(total) +
                            " events)" + notesOff);
  }
  if (result.stopped) {
    errors << "pellum: stopped after " << result.sent << " of " << Events(total, setup) << notesOff
           << '\n';
    return kExitInterrupted;
  }
  out << "Sent " << Events(result.sent, setup) << " to '" << port << "' in "
      << Duration(std::chrono::duration_cast<std::chrono::microseconds>(result.took)) << '\n';
  return kExitOk;
}

}  // namespace cli
