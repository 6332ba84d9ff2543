/*
 * Converts one dump in memory, then puts its set-up into one song or a collection of songs.
 * RunConvertInto reads and converts the dump first, prepares it once as a song::DumpForSongs, and
 * gathers the songs only after that has succeeded. A song then goes through IntoFile with that one
 * prepared dump, either directly for a single named file or through the callback given to
 * RunCollection. IntoFile prints nothing: it answers with a FileOutcome, and its callers choose
 * the messages and the exit status.
 */
#include "cli/convert_into.h"

#include <sys/stat.h>

#include <algorithm>

#include "cli/collection_run.h"
#include "cli/convert_command.h"
#include "cli/exit_status.h"
#include "cli/messages.h"
#include "cli/profile_use.h"
#include "explain/explanation.h"
#include "platform/file.h"
#include "run/convert_image.h"
#include "song/into_report.h"

namespace cli {
namespace {

using platform::FileResult;

FileOutcome Failure(std::string message) {
  FileOutcome outcome;
  outcome.kind = FileOutcome::Kind::Failed;
  outcome.message = std::move(message);
  return outcome;
}

// The dump's identity among the inputs, so that no output replaces it, and the songs a
// folder search found without the dump itself (a dump recorded into the album's folder).
void SetDumpApart(Collection& collection, const std::string& dumpPath) {
  // stat follows symbolic links, so a dump reached by another name is still recognised. Device and
  // inode are compared together because an inode number is unique only within one device.
  struct stat dump {};
  if (::stat(dumpPath.c_str(), &dump) != 0) return;
  const std::pair<dev_t, ino_t> id{dump.st_dev, dump.st_ino};
  auto& files = collection.inputFiles;
  // Inserting at lower_bound keeps the list sorted, which this search itself relies on.
  files.insert(std::lower_bound(files.begin(), files.end(), id), id);
  std::erase_if(collection.items, [&](const CollectionItem& item) {
    struct stat found {};
    // Only items that a folder search found are dropped; a song that was named itself stays, even
    // when it is the dump.
    return item.found && ::stat(item.input.c_str(), &found) == 0 && found.st_dev == id.first &&
           found.st_ino == id.second;
  });
}

}  // namespace

FileOutcome IntoFile(const CollectionItem& item, const FileRules& rules,
                     const song::DumpForSongs& dump, const std::string& shownDump,
                     ConversionContext& context, platform::FileBytes* inputMemory) {
  if (!item.refusal.empty()) return Failure(item.refusal);
  // lstat looks at the name itself, so even a symbolic link that leads nowhere counts as an
  // existing output. The check comes before the read, so a skipped song costs no conversion.
  if (rules.skipExisting) {
    struct stat existing {};
    if (::lstat(item.output.c_str(), &existing) == 0) {
      FileOutcome outcome;
      outcome.kind = FileOutcome::Kind::Skipped;
      return outcome;
    }
  }
  song::IntoResult made;
  {
    platform::FileBytes ownMemory;
    platform::FileBytes& file = inputMemory != nullptr ? *inputMemory : ownMemory;
    const FileResult read = platform::ReadWholeFile(item.input, file);
    if (!read.ok()) return Failure(FileErrorMessage(read, FileRole::Input));
    song::SongOptions options;
    options.level = dump.level;
    options.memory = &context.blocks.pool;
    made = song::MakeSongInto(file.span(), dump, options);
  }  // the song's own memory is given back before the output is written
  if (!made.song.made) {
    return Failure("pellum: " + song::IntoRefusal(shownDump, item.input, made.song.refusal).Text());
  }
  // Asked only once the song is made, because OutputRefusal may create missing folders: a song
  // that cannot be read or is refused leaves none behind.
  if (auto refusal = OutputRefusal(item.output, rules, item.found); !refusal.empty()) {
    return Failure(std::move(refusal));
  }
  const FileResult written = platform::ReplaceFile(item.output, made.song.bytes);
  if (!written.ok()) return Failure(FileErrorMessage(written, FileRole::Output));
  FileOutcome outcome;
  outcome.kind = FileOutcome::Kind::Written;
  outcome.song = true;
  outcome.format = made.song.format;
  outcome.trackCount = static_cast<std::uint16_t>(made.song.trackCount);
  outcome.setupEvents = static_cast<std::uint32_t>(made.song.setupEvents);
  outcome.facts = song::FactsOf(made.song);
  outcome.report = song::IntoWrittenLine(item.output, made).Text();
  outcome.reportNote = song::IntoOutsideNote(made).Text();
  return outcome;
}

int RunConvertInto(const ConvertOptions& options, std::ostream& out, std::ostream& errors,
                   bool terminal) {
  // Taken before the dump is read, so the start time handed to a collection run covers the dump's
  // conversion too.
  const auto started = std::chrono::steady_clock::now();
  const auto profilePath = ChooseProfile(options.profile, errors);
  if (!profilePath) return kExitFileError;
  const Preferences used = ConversionPreferences(options, *profilePath, errors);
  const std::string& dumpPath = options.inputs.front();

  // The dump first: without one no song is read.
  platform::FileBytes dumpFile;
  if (const FileResult read = platform::ReadWholeFile(dumpPath, dumpFile); !read.ok()) {
    errors << FileErrorMessage(read, FileRole::Input) << '\n';
    return kExitFileError;
  }
  ConversionContext context(PreferencesFor(NearestLevel(used.outputVQLevel)));
  explain::LeftOutCounter leftOut;
  // Must be set before ConvertImage runs, since the count gathered there decides below whether the
  // note on left-out settings is printed.
  context.observer = &leftOut;
  ConversionResult converted = ConvertImage(context, dumpFile.span());
  switch (converted.outcome) {
    case ConversionResult::Outcome::NoBulkData:
      if (!options.quiet) {
        errors << NoBulkDumpMessage(dumpPath) << '\n';
        if (!converted.headerChunk) errors << NotMidiMessage(dumpPath) << '\n';
      }
      return kExitNothingFound;
    case ConversionResult::Outcome::OutOfMemory:
      // Running out of memory is told as a TooLarge error on the dump, with the conversion's own
      // failure text.
      errors << FileErrorMessage(FileResult::Failure(platform::FileStatus::TooLarge, dumpPath,
                                                     converted.failure),
                                 FileRole::Input)
             << '\n';
      return kExitFileError;
    case ConversionResult::Outcome::Converted:
      break;
  }
  // Moves the output out of `converted`; after this only its ending and its track number are read.
  const song::DumpForSongs dump =
      song::PrepareDump(dumpFile.span(), std::move(converted.output), converted.dumpTrack,
                        NearestLevel(used.outputVQLevel));
  if (!options.quiet) {
    if (const std::string note =
            explain::TrackEndingNote(converted.dumpEnding, converted.dumpTrack);
        !note.empty()) {
      errors << "pellum: warning: " << dumpPath << ": " << note << '\n';
    }
    if (const std::string note = song::DumpLeftOutNote(dump).Text(); !note.empty()) {
      errors << "pellum: " << note << '\n';
    }
    if (leftOut.Count() > 0) {
      errors << "pellum: " << explain::LeftOutNote(leftOut, NearestLevel(used.outputVQLevel))
             << "; "
             << ListingHint(options, dumpPath, NearestLevel(used.outputVQLevel), leftOut.Count())
             << '\n';
    }
  }

  Collection collection = GatherInputs(options.into, options.outputDir, kSongSuffix);
  SetDumpApart(collection, dumpPath);
  FileRules rules;
  rules.force = options.force;
  rules.skipExisting = options.skipExisting;
  rules.makeFolders = !options.outputDir.empty();
  rules.song = true;
  rules.songAsked = true;

  const std::string& first = options.into.front();
  // A folder that holds exactly one song still takes the collection path below, because
  // IsFolder(first) is true for it. Only this branch applies -o to an item.
  if (options.into.size() == 1 && !IsFolder(first) && collection.items.size() == 1) {
    CollectionItem item = collection.items.front();
    if (!options.output.empty()) item.output = options.output;
    rules.inputFiles = &collection.inputFiles;
    const FileOutcome outcome = IntoFile(item, rules, dump, dumpPath, context);
    // The document is written for a failed or skipped song as well. The report line of a written
    // song is then left out, so that `out` carries nothing but JSON.
    if (options.json) {
      Totals totals;
      totals.Count(outcome);
      out << JsonReport({item}, {outcome}, totals, 0, false);
    }
    switch (outcome.kind) {
      case FileOutcome::Kind::Written:
        if (!options.quiet && !outcome.reportNote.empty()) {
          errors << "pellum: " << outcome.reportNote << '\n';
        }
        if (!options.json && !options.quiet) out << outcome.report << '\n';
        return kExitOk;
      case FileOutcome::Kind::Skipped:
        if (!options.quiet) {
          errors << "pellum: " << item.output << " exists; " << item.input
                 << " is skipped (--skip-existing)\n";
        }
        return kExitOk;
      // IntoFile gives only Written, Skipped or Failed, so this is the failure case; its message
      // is printed even with --quiet.
      default:
        errors << outcome.message << '\n';
        return kExitFileError;
    }
  }
  // Checked before MakeOutputFolder, so that this usage error leaves no new folder behind.
  if (!options.output.empty()) {
    errors << "pellum: -o names one output, but " << first
           << " is a folder; use --output-dir for its songs\n"
           << "Try 'pellum convert --help'.\n";
    return kExitUsage;
  }
  if (!options.outputDir.empty() && !MakeOutputFolder(options.outputDir, errors)) {
    return kExitFileError;
  }
  CollectionSettings settings;
  settings.rules = rules;
  settings.rules.collection = true;
  settings.preferences = Preferences{0, used.outputVQLevel, 0};
  settings.jobs = CollectionJobs(options.jobs);
  settings.json = options.json;
  settings.quiet = options.quiet;
  settings.terminal = terminal;
  settings.started = started;
  // The captured references hold because RunCollection is called inside this function, while the
  // dump and its path still live. Calls share the dump only as const; the context and the file
  // memory come with each call.
  settings.convertFile = [&](const CollectionItem& item, const FileRules& fileRules,
                             ConversionContext& worker, platform::FileBytes* memory) {
    return IntoFile(item, fileRules, dump, dumpPath, worker, memory);
  };
  return RunCollection(collection, settings, out, errors);
}

}  // namespace cli
