/*
 * Checks the options of a play run, then turns a MIDI file into sound on a synthesizer, through
 * the sound device or into a WAV file. Run tests the WAV name first, then the input, the SoundFont
 * and last the audio output, and ends at the first that fails. PreparePlay settles what is to
 * sound, and both outputs take the same message list from it. An atomic stop flag is shared
 * between the stop signal scope and the render or play call, whose progress callback feeds a
 * ProgressLine. Check must pass before Run, which uses the values it leaves behind.
 */
#include "cli/play_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iostream>

#include "cli/exit_status.h"
#include "cli/messages.h"
#include "cli/parser.h"
#include "cli/profile_use.h"
#include "cli/standard_input.h"
#include "cli/stop_signal.h"
#include "play/play_list.h"
#include "play/player.h"
#include "play/soundfont.h"
#include "play/synth.h"
#include "run/profile.h"

namespace cli {
namespace {

// Shown to users as it stands, so the option names, defaults and exit statuses here have to change
// together with Declare, Check and Run.
constexpr std::string_view kHelp =
    R"(Usage: pellum play FILE [--original] [--wav OUT.wav [--force]]
                   [--soundfont SF2] [--level standard|2|3] [--profile FILE]
Listens to a MIDI file on a software synthesizer (FluidSynth, with a General
MIDI SoundFont) through the sound device. A file that holds a bulk dump plays
as the song with its set-up in place of the dump, as 'pellum convert --song'
makes it at the level; with --original it plays as it is, which is what a
player that ignores the dump makes of it. Any other MIDI file plays as it is.
On a terminal a progress line shows the time; Ctrl+C stops at once, every
sound off.

      --original         play the file as it is, its bulk dump ignored
      --wav=OUT.wav      write the sound into a WAV file (16-bit stereo, 44.1
                         kHz) instead of playing it, as fast as it renders
      --force            replace OUT.wav when it exists
      --soundfont=SF2    the SoundFont to play with (default: the profile's
                         SoundFont, else the first of Debian's General MIDI
                         SoundFonts in /usr/share/sounds/sf2 and sf3)
      --level=LEVEL      standard, 2 or 3: the level of the set-up (default:
                         the profile's)
      --profile=FILE     the profile to take the level and SoundFont from
  -h, --help             show this help

FILE - reads standard input. For example, 'pellum play song.mid' and then
'pellum play song.mid --original' let you hear what the set-up changes.
Exit status: 0 played, 1 nothing to play (not a MIDI file, or no note or
message in it), 2 wrong command line, 3 a file, the SoundFont or the sound
device that cannot be used, or a song whose set-up cannot be made, 130
stopped with Ctrl+C. PELLUM_AUDIO_DRIVER chooses FluidSynth's audio driver
(pulseaudio, alsa, jack, ...).
)";

// Gives the status as well as printing, so a caller can end Run in one statement.
int Fail(std::ostream& errors, const std::string& problem) {
  errors << "pellum: " << problem << '\n';
  return kExitFileError;
}

// One line on a terminal that each report overwrites; nothing elsewhere.
class ProgressLine {
 public:
  // isatty looks at descriptor 2, which says something about errors only when that stream is
  // std::cerr; for another stream or a redirected stderr nothing is shown.
  ProgressLine(std::ostream& errors, std::string verb)
      : errors_(errors),
        verb_(std::move(verb)),
        shown_(&errors == &std::cerr && ::isatty(STDERR_FILENO) == 1) {}
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  // Clears the last report, so that what is written afterwards starts on an empty line; writes
  // nothing when no report was shown.
  ~ProgressLine() {
    if (used_) errors_ << "\r\033[K" << std::flush;
  }

  void Show(const play::PlayProgress& progress) {
    if (!shown_) return;
    used_ = true;
    // The carriage return goes back to the line's start and the escape sequence clears to its end,
    // so a shorter text leaves nothing of a longer one.
    errors_ << "\r\033[K" << verb_ << ' ' << play::ClockTime(progress.at) << " of "
            << play::ClockTime(progress.length) << std::flush;
  }

 private:
  std::ostream& errors_;
  std::string verb_;
  bool shown_;
  bool used_ = false;
};

// Why the WAV file may not be written there, or "".
std::string WavRefusal(const std::string& wav, const std::string& input, bool force) {
  struct stat target {};
  // Nothing that stat can see would be replaced; a name that turns out unwritable is reported by
  // Run from result.error.
  if (::stat(wav.c_str(), &target) != 0) return {};
  struct stat source {};
  // Device and inode identify the file whatever its spelling, so song.mid and ./song.mid, or a
  // link to it, count as one. Tested before force, since --force must not let the output replace
  // its own input.
  if (input != "-" && ::stat(input.c_str(), &source) == 0 && source.st_dev == target.st_dev &&
      source.st_ino == target.st_ino) {
    return "pellum: " + wav + " is the input file; choose another name with --wav";
  }
  // Also ahead of force: --force replaces regular files, not folders or devices.
  if (!S_ISREG(target.st_mode)) {
    const auto failure = platform::FileResult::Failure(
        platform::FileStatus::NotRegularFile, wav,
        S_ISDIR(target.st_mode) ? "it is a folder" : "it is not a regular file");
    return FileErrorMessage(failure, FileRole::Output);
  }
  if (!force) {
    return "pellum: " + wav + " already exists; use --force to replace it or --wav to choose " +
           "another name";
  }
  return {};
}

}  // namespace

std::string_view PlayCommand::Help() const { return kHelp; }

void PlayCommand::Declare(CommandParser& parser) {
  // A name without dashes is filled by position: this takes the FILE operand.
  parser.Option("file", files_);
  wav_.Declare(parser, "--wav");
  soundfont_.Declare(parser, "--soundfont");
  level_.Declare(parser, "--level");
  profile_.Declare(parser, "--profile");
  parser.Flag("--original", original_);
  parser.Flag("--force", force_);
}

std::string PlayCommand::Check() {
  // Starts from no level, so that a value left by an earlier Check cannot pass for this line's
  // --level.
  levelValue_.reset();
  toWav_ = wav_.Given();
  for (const TextOption* option : {&wav_, &soundfont_, &profile_}) {
    if (auto problem = option->CheckNotEmpty(); !problem.empty()) return problem;
  }
  if (auto problem = CheckLevel(level_, levelValue_); !problem.empty()) return problem;
  // Asks whether --level was on the line: a level that comes from the profile is no conflict with
  // --original.
  if (original_ && level_.Given()) {
    return "--level does not go with --original: the file plays as it is";
  }
  if (force_ && !wav_.Given()) return "--force goes with --wav: it replaces the WAV file";
  // Only the exact word - is refused; ./- still names a file called that.
  if (wav_.Given() && wav_.Text() == "-") {
    return "--wav needs a file name: the sound is not written to standard output";
  }
  // Run reads files_.front() without a test and relies on this having passed.
  return CheckOneFile(files_);
}

int PlayCommand::Run(std::ostream& out, std::ostream& errors) {
  const std::string& path = files_.front();
  const bool fromStandardInput = path == "-";
  if (fromStandardInput && RefusedTerminalInput(*this, errors)) return kExitUsage;
  const auto profilePath = ChooseProfile(profile_.Text(), errors);
  if (!profilePath) return kExitFileError;
  const VqLevel level = ChooseLevel(levelValue_, *profilePath, errors);
  if (toWav_) {
    // Done before the input is read, so a refused name costs neither reading nor rendering.
    if (const std::string refusal = WavRefusal(wav_.Text(), path, force_); !refusal.empty()) {
      errors << refusal << '\n';
      return kExitFileError;
    }
  }

  // The file first: a file that cannot be played needs no synthesizer.
  const std::string shown = fromStandardInput ? "standard input" : path;
  // Both buffers are declared out here because input below is a span that owns nothing; whichever
  // one it views must outlive it.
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
  const play::PlayList played = play::PreparePlay(input, level, original_);
  using Kind = play::PlayList::Kind;
  if (played.kind == Kind::kNotMidi) {
    errors << NotMidiMessage(shown) << "; nothing was played\n";
    return kExitNothingFound;
  }
  // Only the making of the song failed, so the message points to --original, and the status is
  // that of a file error, not of nothing to play.
  if (played.kind == Kind::kRefused) {
    return Fail(errors, "the song with its set-up cannot be made of " + shown + ": " +
                            played.refusal + "; 'pellum play --original' plays the file as it is");
  }
  if (!played.list.refusal.empty()) {
    errors << "pellum: " << shown << " cannot be played: " << played.list.refusal
           << "; nothing was played\n";
    return kExitNothingFound;
  }
  if (played.list.messages.empty()) {
    errors << "pellum: " << shown << " holds no MIDI message to play (only meta events)"
           << "; nothing was played\n";
    return kExitNothingFound;
  }
  // Speaks up only when this line asked for something that has no effect without a dump; a level
  // from the profile passes silently.
  if (!played.hasDump && (original_ || levelValue_)) {
    errors << "pellum: note: " << shown << " holds no bulk dump; it plays as it is\n";
  }

  const std::string soundfont = play::ChooseSoundFont(
      soundfont_.Text(),
      profile::GetProfileString(*profilePath, profile::kSection, profile::kSoundFontKey));
  if (soundfont.empty()) return Fail(errors, play::kNoSoundFont);
  std::string problem;
  // Tells a SoundFont that did not load from other failures to open the synthesizer, so that the
  // message names the SoundFont only in the first case.
  bool soundfontFailed = false;
  const std::unique_ptr<play::Synth> synth =
      play::Synth::Open(soundfont, &problem, &soundfontFailed);
  if (!synth) {
    return Fail(errors,
                soundfontFailed ? "cannot load SoundFont " + soundfont + ": " + problem : problem);
  }

  // Ends inside an open bracket: the messages below add the length and close it. For song.mid with
  // its dump left alone it reads "song.mid as it is, its bulk dump ignored (".
  const std::string what =
      played.kind == Kind::kSong
          ? "the song with its set-up of " + shown + " (" + std::string(LevelName(level)) + ", "
          : (played.hasDump ? shown + " as it is, its bulk dump ignored (" : shown + " (");
  const std::string length = play::ClockTime(play::Length(played));
  // Atomic because it can be set while the render or play call that reads it is still running.
  std::atomic<bool> stop{false};
  play::PlayResult result;
  if (toWav_) {
    const std::string& wav = wav_.Text();
    errors << "Rendering " << what << length << ") into " << wav << '\n';
    StopSignalScope scope(stop);
    ProgressLine line(errors, "Rendered");
    result = play::RenderToWav(*synth, played.list.messages, wav, stop,
                               [&](const play::PlayProgress& progress) { line.Show(progress); });
    // Tested before error, so an interrupted render gives the interrupted status even if an error
    // was noted too.
    if (result.stopped) {
      errors << "pellum: stopped; " << wav << " was not written\n";
      return kExitInterrupted;
    }
    if (!result.error.empty()) return Fail(errors, "cannot write " + wav + ": " + result.error);
    // The result goes to out, while notes and progress go to errors, so the two can be redirected
    // apart.
    out << "Wrote " << wav << ": " << play::ClockTime(result.sounded)
        << " of sound (16-bit stereo, 44.1 kHz)\n";
    return kExitOk;
  }

  // StartAudio is called on this path alone, so a --wav run gets by without asking for a sound
  // device.
  if (!synth->StartAudio(&problem)) {
    return Fail(errors, "no sound device can be opened (" + problem +
                            "); write the sound into a file instead with --wav OUT.wav");
  }
  errors << "Playing " << what << length << ") through " << synth->AudioName()
         << "; Ctrl+C stops\n";
  {
    // The inner block ends the progress line and the signal scope before the messages below, which
    // then start on a cleared line.
    StopSignalScope scope(stop);
    ProgressLine line(errors, "Playing");
    result =
        play::PlayThroughDevice(*synth, played.list.messages, stop,
                                [&](const play::PlayProgress& progress) { line.Show(progress); });
  }
  if (result.stopped) {
    errors << "pellum: stopped at " << play::ClockTime(result.sounded) << " of " << length
           << "; every sound off\n";
    return kExitInterrupted;
  }
  out << "Played " << shown << " (" << play::ClockTime(result.sounded) << ")\n";
  return kExitOk;
}

}  // namespace cli
