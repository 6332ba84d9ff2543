/*
 * Carries `pellum convert` from its command line to an exit status. Declare binds the options to
 * members, Check refuses combinations that contradict each other and fills options_, and Run
 * relies on a Check that passed before it. Check has three ends: songs after --into, a dump from a
 * MIDI port, or input files; Run branches the same way. For input files RunConvert merges the
 * profile with the options, then converts a lone file through ConvertOne or hands a collection to
 * RunCollection. Mistakes that show only once the profile is read or the streams are known are
 * refused there.
 */
#include "cli/convert_command.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <string>

#include "cli/collection_run.h"
#include "cli/convert_file.h"
#include "cli/convert_into.h"
#include "cli/exit_status.h"
#include "cli/messages.h"
#include "cli/midi_capture.h"
#include "cli/parser.h"
#include "cli/profile_use.h"
#include "cli/shell_word.h"
#include "cli/song_report.h"
#include "cli/standard_input.h"
#include "convert/conversion_context.h"
#include "convert/preferences.h"
#include "explain/explanation.h"
#include "platform/interrupted_writes.h"
#include "run/profile.h"

namespace cli {
namespace {

// More would only cost memory (each conversion holds its whole file), and each file being
// written has a place in the registry of temporary files removed on a signal.
constexpr unsigned kMaxJobs = platform::kMaxWritesAtOnce;

// Help() looks for the first "  -h, --help" in this text and inserts the MIDI options before it,
// so that line has to stay, spelled and indented as it is, and no earlier text may contain it.
constexpr std::string_view kHelp =
    R"(Usage: pellum convert INPUT... [-o OUTPUT | -r | --output-dir DIR] [-j N]
                         [--skip-existing | --force] [--level standard|2|3]
                         [--format 0|1 | --song | --set-up-only] [--json]
                         [--quiet] [--profile FILE]
       pellum convert DUMP --into SONG... [-o OUTPUT | -r | --output-dir DIR]
                         [-j N] [--skip-existing | --force] [--level ...]
       pellum convert --from-midi [--port PORT] [--request] [--keep-capture FILE]
                         [-o OUTPUT] [--force] [--level ...] [--format ...]
Converts the first track of each INPUT that holds a VQ bulk dump into a
Standard MIDI File of set-up messages at 480 ticks per quarter note. With
--song it writes each INPUT itself instead, its bulk dump replaced by those
set-up messages: the song with its set-up, ready to play. With -r or
--output-dir an INPUT may be a folder: every .mid, .midi, .smf and .kar file
in it and in its subfolders is converted (but not the -setup.mid and -song.mid
files Pellum writes; links to folders are not followed).

  -o, --output=OUTPUT    the file to write, for one INPUT (default: INPUT's
                         name without its extension, followed by -setup.mid,
                         in INPUT's folder); - writes standard output
  -r, --recursive        convert the files of each folder INPUT and of its
                         subfolders, each output beside its file
      --output-dir=DIR   write the outputs under DIR instead, mirroring the
                         folders below each folder given; DIR is made
  -j, --jobs=N           convert N files at once (default: one per processor)
      --skip-existing    leave an existing output alone and skip its input
  -f, --force            replace an existing output (never an input)
      --level=LEVEL      standard, 2 or 3: the VQ level the output is meant for
      --format=FORMAT    0 or 1: the SMF format of the output
      --song             write the song with its set-up (INPUT-song.mid): every
                         other event kept, the song's format and division too;
                         the events after the dump move later by whole bars
                         only where the set-up needs the room
      --set-up-only      write the set-up file, whatever the profile says
      --into SONG...     put the set-up of DUMP, a dump recorded on its own, into
                         each SONG (files, and folders with -r or --output-dir)
                         just before its first note: SONG-song.mid beside it
      --json             report every file as one JSON document on standard
                         output
  -q, --quiet            show only failures
      --profile=FILE     read the preferences from FILE
      --from-midi        take the dump from a tone generator on a MIDI port
                         instead of INPUT, then convert it (OUTPUT defaults
                         to capture-DATE-TIME-setup.mid); see also 'pellum
                         capture --help'
      --keep-capture=FILE
                         with --from-midi, keep the received dump in FILE
  -h, --help             show this help

INPUT - reads standard input (a pipe or a redirection, not a terminal), and its
set-up goes to standard output unless -o names a file. Without --level, --format, --song or --set-up-only the values
come from the profile (see 'pellum preferences'). An input without a bulk dump
writes nothing; so does a song that cannot be rewritten safely (a damaged track,
for one), which fails. For example, 'pellum convert song.mid --song' writes
song-song.mid. Events before the dump that change nothing the set-up holds
(display text, another model's messages, a pedal) stay as they are, and one
line counts them; an event whose effect the model of the tone generator cannot
know (another maker's System Exclusive, a GM2 System On, control changes 75-78)
refuses the song.
With --into each SONG keeps its own format, division and events: in format 0
the set-up goes into its one track right before the first note, in format 1
into a track of its own named Set-up, added after the song's tracks. It is made
against what the song sets up before that note, as with --song; the song from
its first note on moves later by whole bars only where the set-up needs the
room. A song that holds a bulk dump of its own is refused (use --song for it).
With several files a progress line shows on a terminal, every failure is told
as it happens, and a summary ends the run; Ctrl+C stops it between files (a
second Ctrl+C at once).
Exit status: 0 written, 1 no input held a bulk dump, 2 wrong command line,
3 a file failed, 130 interrupted.
)";

// Adds a plain s for every count but one: "1 track", "2 tracks", "0 tracks". A word with an
// irregular plural does not fit.
std::string Plural(std::uint32_t count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// The name a message gives an input or output: "-" is standard input or output.
std::string Shown(const std::string& path, const char* dash) { return path == "-" ? dash : path; }

// One file, as the command has always converted it: its messages, and "Wrote ..." at the end.
int ConvertOne(const ConvertOptions& options, const Preferences& used, std::ostream& out,
               std::ostream& errors) {
  // The output as a collection of one names it (beside the input, or in --output-dir).
  const bool song = used.outputSong == 1;
  // Serves the wording of the report and the hint; the conversion itself gets its level from the
  // preferences in the context.
  const VqLevel level = NearestLevel(used.outputVQLevel);
  const Collection collection =
      GatherInputs(options.inputs, options.outputDir, song ? kSongSuffix : kSetUpSuffix);
  // A copy, since the output may be changed below. The caller makes sure that there is one input
  // and that it is no folder; front() needs an item to be there.
  CollectionItem item = collection.items.front();
  if (!options.output.empty()) item.output = options.output;
  // Standard input has no name or folder to derive an output from, so without -o the result goes
  // to standard output.
  if (item.input == "-" && options.output.empty()) item.output = "-";
  FileRules rules;
  rules.force = options.force;
  rules.skipExisting = options.skipExisting;
  rules.makeFolders = !options.outputDir.empty();
  // Points into collection, which lives until the end of this function. OutputRefusal uses it to
  // keep an output from replacing an input.
  rules.inputFiles = &collection.inputFiles;
  rules.song = song;
  // Tells a song asked for by an option from one the profile chose; SongRefusal is given this for
  // its message.
  rules.songAsked = options.song.has_value();
  ConversionContext context(used);
  explain::LeftOutCounter leftOut;
  // The counter has to be attached before ConvertFile runs, since its count is read afterwards for
  // the note on what the level left out.
  context.observer = &leftOut;
  const FileOutcome outcome = ConvertFile(item, rules, context);

  // The report does not end the function: the switch still writes warnings and failures to errors
  // and picks the exit status. The JSON document has out to itself, so the "Wrote" line and the
  // song report are held back.
  if (options.json) {
    Totals totals;
    totals.Count(outcome);
    out << JsonReport({item}, {outcome}, totals, 0, false);
  }
  // A skipped output counts as success, like a written one; an input without a dump has a status
  // of its own, so a script can tell it from a failure. Of the messages on errors, only the one
  // for a failure ignores --quiet.
  switch (outcome.kind) {
    case FileOutcome::Kind::Written:
      if (!options.quiet) {
        if (const std::string warning = EndingWarning(Shown(item.input, "standard input"), outcome);
            !warning.empty()) {
          errors << warning << '\n';
        }
      }
      if (outcome.song) {
        if (!options.quiet) {
          NoteOtherDumps(outcome, errors);
          NoteOutsideEvents(outcome, errors);
        }
        // With the song itself on standard output its report goes to standard error, so that no
        // text is mixed into the MIDI bytes.
        if (!options.json && !options.quiet) {
          ReportSong(Shown(item.output, "standard output"), outcome,
                     item.output == "-" ? errors : out);
        }
      } else if (!options.json && !options.quiet) {
        // Beside a set-up on standard output, the line goes to standard error.
        (item.output == "-" ? errors : out)
            << "Wrote " << Shown(item.output, "standard output") << ": format " << outcome.format
            << ", " << Plural(outcome.trackCount, "track") << ", "
            << Plural(outcome.setupEvents, "set-up event") << " (" << LevelName(level) << ")\n";
      }
      if (!options.quiet && leftOut.Count() > 0) {
        errors << "pellum: " << explain::LeftOutNote(leftOut, level) << "; "
               << ListingHint(options, item.input, level, leftOut.Count()) << '\n';
      }
      return kExitOk;
    case FileOutcome::Kind::NoBulkDump:
      if (!options.quiet) {
        const std::string input = Shown(item.input, "standard input");
        errors << NoBulkDumpMessage(input) << '\n';
        if (outcome.notMidi) errors << NotMidiMessage(input) << '\n';
      }
      return kExitNothingFound;
    case FileOutcome::Kind::Skipped:
      if (!options.quiet) {
        errors << "pellum: " << item.output << " exists; " << item.input
               << " is skipped (--skip-existing)\n";
      }
      return kExitOk;
    case FileOutcome::Kind::Failed:
      errors << outcome.message << '\n';
      return kExitFileError;
    // ConvertFile does not return this kind; should it appear, the run ends as a file error.
    case FileOutcome::Kind::NotConverted:
      break;
  }
  return kExitFileError;
}

}  // namespace

// The values the conversion uses: the options where given, else the profile's, clamped to
// their ranges (with a warning for each profile value that had to change).
Preferences ConversionPreferences(const ConvertOptions& options, const std::string& path,
                                  std::ostream& errors) {
  // The values are layered: the profile first, then the level and format from the options, and the
  // clamping last, over the merged result. wanted is left as it is, so that the warnings can
  // compare each value before and after.
  Preferences wanted = ReadProfile(path, errors);
  const VqLevel level = ChooseLevel(options.level, wanted, path, errors);
  wanted.outputVQLevel = StoredLevel(level);
  if (options.format) wanted.outputSMFFormat = *options.format;
  bool clamped = false;
  const Preferences used = profile::ClampForConversion(wanted, &clamped);
  if (clamped) {
    auto warn = [&](const char* key, int stored, int value, std::string_view meaning) {
      // One flag covers all the clamped values, so each key is compared for itself and an
      // unchanged one gives no warning.
      if (stored == value) return;
      errors << "pellum: warning: " << profile::OutOfRangeWarning(path, key, stored, meaning)
             << '\n';
    };
    warn(profile::kFormatKey, wanted.outputSMFFormat, used.outputSMFFormat,
         used.outputSMFFormat == 0 ? "format 0" : "format 1");
    warn(profile::kSongKey, wanted.outputSong, used.outputSong,
         used.outputSong == 0 ? "the set-up file only" : "the song with its set-up");
  }
  return used;
}

// How to list what the level left out: the explain command for the input, quoted for a shell.
std::string ListingHint(const ConvertOptions& options, const std::string& input, VqLevel level,
                        std::size_t count) {
  const std::string them = count == 1 ? "it" : "them";
  const std::string command = "pellum explain --level " + std::string(LevelArgument(level)) + " ";
  // No path is named for a temporary capture: the hint has the user keep the dump first, and FILE
  // stands for the name chosen then.
  if (options.fromTemporaryCapture) {
    return "to list " + them + ", convert with --keep-capture FILE, then run " + command + "FILE";
  }
  // Standard input cannot be read a second time, so FILE stands in for a path the user has to
  // supply.
  return "to list " + them + ": " + command + (input == "-" ? "FILE" : ShellWord(input));
}

// The text is put together once, on the first call, and kept in a static: the string_view returned
// points into it and so stays valid after the call.
std::string_view ConvertCommand::Help() const {
  // The options of --from-midi, as 'pellum capture' has them, after --keep-capture.
  static const std::string text = [] {
    std::string help(kHelp);
    help.insert(help.find("  -h, --help"), kMidiSourceHelp);
    return help;
  }();
  return text;
}

// Binds names to members and checks nothing. A member whose option is left out keeps its initial
// value, which is why Check can read them all. A new option also needs an entry in kHelp, and a
// place in TakeOptions or one of the checks to reach the run.
void ConvertCommand::Declare(CommandParser& parser) {
  parser.Option("input", inputs_);
  output_.Declare(parser, "-o,--output");
  outputDir_.Declare(parser, "--output-dir");
  jobs_.Declare(parser, "-j,--jobs");
  level_.Declare(parser, "--level");
  format_.Declare(parser, "--format");
  profile_.Declare(parser, "--profile");
  parser.Flag("-f,--force", force_);
  parser.Flag("-r,--recursive", recursive_);
  parser.Flag("--skip-existing", skipExisting_);
  parser.Flag("--json", json_);
  parser.Flag("-q,--quiet", quiet_);
  parser.Flag("--from-midi", fromMidi_);
  midiOptions_.Declare(parser);
  keepCapture_.Declare(parser, "--keep-capture");
  parser.Flag("--song", song_);
  parser.Flag("--set-up-only", setUpOnly_);
  // Bound to a vector, --into takes several words: in "DUMP --into a.mid b.mid" the two songs land
  // in into_ and DUMP in inputs_.
  parser.Option("--into", into_);
}

// The order matters: values that can go with more than one form are checked first, then --into and
// --from-midi each finish the check by themselves, and what follows holds for input files alone.
// The first mistake found is returned, so a line with several tells one at a time.
std::string ConvertCommand::Check() {
  options_ = {};
  for (const TextOption* option : {&output_, &outputDir_, &jobs_, &profile_}) {
    if (auto problem = option->CheckNotEmpty(); !problem.empty()) return problem;
  }
  if (auto problem = CheckLevel(level_, options_.level); !problem.empty()) return problem;
  if (auto problem = CheckFormat(format_, options_.format); !problem.empty()) return problem;
  if (jobs_.Given()) {
    const std::string& text = jobs_.Text();
    unsigned jobs = 0;
    // At most four digits keep the number well within stoul's range: "0008" gives 8, while "12345"
    // is refused without being converted. An empty text would pass this test and make stoul throw,
    // so the CheckNotEmpty above has to come first.
    const bool digits =
        text.size() <= 4 && text.find_first_not_of("0123456789") == std::string::npos;
    if (digits) jobs = static_cast<unsigned>(std::stoul(text));
    if (!digits || jobs < 1 || jobs > kMaxJobs) {
      return "invalid number of jobs '" + text + "' (choose 1 to " + std::to_string(kMaxJobs) + ")";
    }
    options_.jobs = jobs;
  }
  // CheckInto gives "" both when --into is absent and when it is in order; into_ tells the two
  // apart. With songs given its answer is final, and on success it has filled options_ itself.
  if (auto problem = CheckInto(); !problem.empty() || !into_.empty()) return problem;
  if (song_ && setUpOnly_) return "--song and --set-up-only exclude each other";
  if (song_ && options_.format) {
    return "--format does not go with --song: the song keeps its own SMF format";
  }
  // Left without a value when neither is given, so that RunConvert takes the choice from the
  // profile. --set-up-only stores false, which overrules a profile that asks for the song.
  if (song_ || setUpOnly_) options_.song = song_;
  if (song_ && fromMidi_) return "--song does not go with --from-midi: a captured dump has no song";
  // Without --from-midi this only catches options that need it. With it the answer ends the check,
  // before an input file is demanded below.
  if (auto problem = CheckFromMidi(); !problem.empty() || fromMidi_) return problem;
  if (inputs_.empty()) return "missing input file";
  if (force_ && skipExisting_) return "--force and --skip-existing exclude each other";
  if (output_.Given() && outputDir_.Given()) return "-o and --output-dir exclude each other";
  if (output_.Given() && inputs_.size() > 1) {
    return "-o names one output, but " + std::to_string(inputs_.size()) +
           " inputs are given; use --output-dir for several";
  }
  const bool standardInput = std::find(inputs_.begin(), inputs_.end(), "-") != inputs_.end();
  if (standardInput && (inputs_.size() > 1 || outputDir_.Given())) {
    return "standard input (-) is converted alone, without --output-dir";
  }
  // The MIDI bytes go to standard output when -o - asks for it, or by default when the input is
  // standard input. The JSON document uses the same stream, so the two cannot be combined.
  const bool standardOutput = output_.Text() == "-" || (standardInput && !output_.Given());
  if (json_ && standardOutput) return "--json and a set-up on standard output exclude each other";
  // A folder writes beside the files it holds only when asked to: a folder given by mistake
  // (a shared one, another person's checkout) must not fill up with set-ups.
  if (!recursive_ && !outputDir_.Given()) {
    for (const std::string& input : inputs_) {
      if (input == "-" || !IsFolder(input)) continue;
      // Told apart from the plain folder below, because the advice to add -r would not help here:
      // -o can name just one file.
      if (output_.Given()) {
        return "-o names one output, but " + input + " is a folder; use --output-dir for its files";
      }
      return input +
             " is a folder: add -r to convert the MIDI files in it and its subfolders, each "
             "beside its file, or --output-dir DIR to write them under DIR";
    }
  }

  // Comes after the last check, so a refused line never gets its inputs and outputs into options_.
  TakeOptions();
  return {};
}

// The checked options, as the run takes them.
void ConvertCommand::TakeOptions() {
  // Level, format, jobs and the song choice are missing here because Check has already put them
  // into options_ while testing them.
  options_.inputs = inputs_;
  options_.into = into_;
  options_.output = output_.Text();
  options_.outputDir = outputDir_.Text();
  options_.profile = profile_.Text();
  options_.force = force_;
  options_.recursive = recursive_;
  options_.skipExisting = skipExisting_;
  options_.json = json_;
  options_.quiet = quiet_;
}

// --into: one dump, put into songs. The command's other checks of inputs hold for the songs.
std::string ConvertCommand::CheckInto() {
  // An absent --into is no mistake; Check then goes on with the other forms.
  if (into_.empty()) return {};
  for (const auto& [given, name] :
       {std::pair{song_, "--song"}, std::pair{setUpOnly_, "--set-up-only"},
        std::pair{fromMidi_, "--from-midi"}, std::pair{format_.Given(), "--format"}}) {
    // The first option in the list that was given is named in the message. --level is not in it,
    // since a level does apply to the set-up put into songs.
    if (given) {
      return std::string(name) +
             " does not go with --into: each song keeps its own format, with the set-up in it";
    }
  }
  if (inputs_.empty()) return "--into needs the DUMP before it: pellum convert DUMP --into SONG...";
  if (inputs_.size() > 1) {
    return "--into puts one dump into songs, but " + std::to_string(inputs_.size()) +
           " inputs are given before it ('" + inputs_[0] + "', '" + inputs_[1] + "')";
  }
  // A "-" is refused in all three places, so Run never passes one on to RunConvertInto.
  if (inputs_.front() == "-" || std::find(into_.begin(), into_.end(), "-") != into_.end() ||
      output_.Text() == "-") {
    return "standard input and output (-) do not go with --into: name the dump, the songs and "
           "the output as files";
  }
  // This holds even with -r: folders are allowed among the songs, while the dump has to be a
  // single file.
  if (IsFolder(inputs_.front())) {
    return "the dump " + inputs_.front() + " is a folder: --into puts one dump's set-up into songs";
  }
  // These tests repeat the ones Check has for input files, since Check returns before reaching its
  // own. A change to one place belongs in the other too.
  if (force_ && skipExisting_) return "--force and --skip-existing exclude each other";
  if (output_.Given() && outputDir_.Given()) return "-o and --output-dir exclude each other";
  if (output_.Given() && into_.size() > 1) {
    return "-o names one output, but " + std::to_string(into_.size()) +
           " songs are given; use --output-dir for several";
  }
  if (!recursive_ && !outputDir_.Given()) {
    for (const std::string& song : into_) {
      if (!IsFolder(song)) continue;
      if (output_.Given()) {
        return "-o names one output, but " + song + " is a folder; use --output-dir for its songs";
      }
      return song +
             " is a folder: add -r to put the set-up into the MIDI files in it and its "
             "subfolders, each output beside its song, or --output-dir DIR to write them under DIR";
    }
  }
  // This form ends here, so the options are taken over now; Check does not reach its own call.
  TakeOptions();
  return {};
}

std::string ConvertCommand::CheckFromMidi() {
  if (!fromMidi_) {
    // An option that means nothing without --from-midi is reported and not ignored. --keep-capture
    // is looked at first, then the MIDI options.
    const std::string given = keepCapture_.Given() ? "--keep-capture" : midiOptions_.FirstGiven();
    return given.empty() ? "" : "option '" + given + "' needs --from-midi";
  }
  if (!inputs_.empty()) return "--from-midi takes no input file ('" + inputs_.front() + "')";
  // --song and --into need no entry: Check and CheckInto have refused them with --from-midi before
  // this point.
  for (const auto& [given, name] :
       {std::pair{outputDir_.Given(), "--output-dir"}, std::pair{jobs_.Given(), "--jobs"},
        std::pair{skipExisting_, "--skip-existing"}, std::pair{json_, "--json"},
        std::pair{recursive_, "--recursive"}}) {
    if (given) return std::string(name) + " is for input files, not --from-midi";
  }
  if (output_.Text() == "-") return "--from-midi writes a file: choose it with -o";
  if (auto problem = keepCapture_.CheckNotEmpty(); !problem.empty()) return problem;
  // Takes over these four in place of TakeOptions; the level, the format and a --set-up-only are
  // in options_ already.
  options_.output = output_.Text();
  options_.profile = profile_.Text();
  options_.force = force_;
  options_.quiet = quiet_;
  // source_ is handed over here and used by Run, so the capture depends on this call having
  // passed.
  return midiOptions_.Check(source_);
}

int ConvertCommand::Run(std::ostream& out, std::ostream& errors) {
  if (fromMidi_) return RunConvertFromMidi(source_, keepCapture_.Text(), options_, out, errors);
  if (!options_.into.empty()) {
    return RunConvertInto(options_, out, errors, ::isatty(STDERR_FILENO) == 1);
  }
  // Comparing the whole list is enough, as Check lets "-" through only as the sole input. The test
  // comes before the conversion, so that the command does not sit waiting for bytes typed at a
  // terminal.
  if (options_.inputs == std::vector<std::string>{"-"} && RefusedTerminalInput(*this, errors))
    return kExitUsage;
  return RunConvert(options_, out, errors, ::isatty(STDERR_FILENO) == 1,
                    ::isatty(STDOUT_FILENO) == 1);
}

int RunConvert(const ConvertOptions& options, std::ostream& out, std::ostream& errors,
               bool terminal, bool outputIsTerminal) {
  // Taken before the profile is read, so that the start time given to RunCollection covers the
  // whole run.
  const auto started = std::chrono::steady_clock::now();
  const auto profilePath = ChooseProfile(options.profile, errors);
  if (!profilePath) return kExitFileError;
  Preferences used = ConversionPreferences(options, *profilePath, errors);
  // Goes in after the clamping, already as 0 or 1, and overrules the profile without a warning.
  if (options.song) used.outputSong = *options.song ? 1 : 0;
  // Check has refused --song with --format, so from the command this catches a profile that asks
  // for the song while the line gives a format. That can be known only now, with the profile read.
  if (used.outputSong == 1 && options.format) {
    errors << "pellum: --format does not go with the song output, which keeps the song's own "
              "format ("
           << profile::kSongKey << "=1 in " << *profilePath
           << "); add --set-up-only for a set-up file\n";
    return kExitUsage;
  }
  // The song takes the format 0 set-up; the profile's format is not used for it.
  if (used.outputSong == 1) used.outputSMFFormat = 0;

  // front() needs an input to be there, which Check has made sure of.
  const std::string& first = options.inputs.front();
  // A single folder goes the way of a collection, even if it holds one file. "-" is tested first,
  // so it is not looked up as a path.
  const bool one = options.inputs.size() == 1 && (first == "-" || !IsFolder(first));
  if (one) {
    const bool standardOutput = options.output == "-" || (first == "-" && options.output.empty());
    // Refused before the input is read, and for a lone file only: a collection never writes MIDI
    // bytes to standard output, as Check keeps "-" out of it.
    if (standardOutput && outputIsTerminal) {
      errors << "pellum: standard output is a terminal; a MIDI file is not written to it "
                "(redirect it, or choose a file with -o)\n";
      return kExitUsage;
    }
    return ConvertOne(options, used, out, errors);
  }
  // Check looks for folders only when neither -r nor --output-dir is given, so -r with -o and one
  // folder comes this far and is refused here.
  if (!options.output.empty()) {
    errors << "pellum: -o names one output, but " << first
           << " is a folder; use --output-dir for its files\n"
           << "Try 'pellum convert --help'.\n";
    return kExitUsage;
  }
  // An output folder that cannot be made fails the run once, not every file.
  if (!options.outputDir.empty() && !MakeOutputFolder(options.outputDir, errors)) {
    return kExitFileError;
  }

  CollectionSettings settings;
  settings.rules.force = options.force;
  settings.rules.skipExisting = options.skipExisting;
  // Changes the advice in OutputRefusal: with many files it does not suggest choosing another name
  // with -o.
  settings.rules.collection = true;
  settings.rules.makeFolders = !options.outputDir.empty();
  settings.rules.song = used.outputSong == 1;
  settings.rules.songAsked = options.song.has_value();
  // The merged and clamped values, with the format already set to 0 for songs, so the files of one
  // run share the same settings.
  settings.preferences = used;
  settings.jobs = CollectionJobs(options.jobs);
  settings.json = options.json;
  settings.quiet = options.quiet;
  settings.terminal = terminal;
  settings.started = started;
  // The same choice as in ConvertOne: for a.mid the output is named a-song.mid or a-setup.mid.
  const std::string_view suffix = settings.rules.song ? kSongSuffix : kSetUpSuffix;
  return RunCollection(GatherInputs(options.inputs, options.outputDir, suffix), settings, out,
                       errors);
}

}  // namespace cli
