/*
 * Takes one input to its written output and tells in a FileOutcome what happened. ConvertFile
 * reads the input, converts it, turns the result into a song when the rules ask for one, and only
 * then has OutputRefusal examine the place to write to. The bytes go to standard output, to a
 * batch of outputs, or straight to the file. A batched outcome is provisional until FinishStaged
 * is given the result of its write.
 */
#include "cli/convert_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

#include "cli/messages.h"
#include "cli/output_batches.h"
#include "cli/output_paths.h"
#include "cli/song_report.h"
#include "cli/standard_input.h"
#include "convert/conversion_context.h"
#include "explain/explanation.h"
#include "platform/file.h"
#include "run/convert_image.h"
#include "song/song.h"

namespace cli {
namespace {

using platform::FileResult;
using platform::FileStatus;

FileResult WriteStandardOutput(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than offered, to a pipe for example: if 4096 of 10000 go out, the
    // next round offers the 5904 left. A call interrupted by a signal before writing anything is
    // simply repeated.
    const ssize_t put = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return FileResult::Failure(FileStatus::CannotWrite, "standard output", std::strerror(errno));
    }
    done += static_cast<std::size_t>(put);
  }
  return {};
}

FileOutcome Failure(std::string message) {
  FileOutcome outcome;
  outcome.kind = FileOutcome::Kind::Failed;
  outcome.message = std::move(message);
  return outcome;
}

}  // namespace

std::string OutputRefusal(const std::string& output, const FileRules& rules, bool found) {
  if (output == "-") return {};
  struct stat link {};
  // Tested before the stat below, which follows links and so could not tell one from its target.
  if (found && ::lstat(output.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    return "pellum: " + output +
           " is a symbolic link; a folder's set-ups are never written through one (remove it, "
           "or convert the file by itself with -o)";
  }
  struct stat target {};
  // A failed stat is taken to mean that no file is there yet, so what remains to settle is the
  // folder.
  if (::stat(output.c_str(), &target) != 0) {
    if (rules.makeFolders) {
      const std::filesystem::path folder = std::filesystem::path(output).parent_path();
      std::error_code error;
      // A bare name such as "a.mid" has an empty parent path and needs no folder. A folder that
      // exists already is no error, so the files of one folder can each pass through here.
      if (!folder.empty()) std::filesystem::create_directories(folder, error);
      if (error) {
        return "pellum: cannot write " + output + ": cannot make the folder " + folder.string() +
               ": " + error.message();
      }
      return {};
    }
    if (const std::string folder = MissingFolder(output); !folder.empty()) {
      return "pellum: cannot write " + output + ": the folder " + folder +
             " does not exist; create it or choose another place with -o";
    }
    return {};
  }
  // The same file by any name (a link, another spelling of the path) is still an input.
  if (rules.inputFiles != nullptr && Holds(*rules.inputFiles, target.st_dev, target.st_ino)) {
    // Returned ahead of the test of rules.force, so --force does not lift it.
    if (rules.collection) return "pellum: " + output + " is an input file; it is never replaced";
    return "pellum: " + output + " is the input file; choose another output name with -o";
  }
  if (!S_ISREG(target.st_mode)) {
    const auto failure = FileResult::Failure(
        FileStatus::NotRegularFile, output,
        S_ISDIR(target.st_mode) ? "it is a folder" : "it is not a regular file");
    return FileErrorMessage(failure, FileRole::Output);
  }
  if (!rules.force) {
    if (rules.collection) {
      return "pellum: " + output + " exists; use --force or --skip-existing";
    }
    return "pellum: " + output +
           " already exists; use --force to replace it or -o to choose another name";
  }
  return {};
}

std::string EndingWarning(const std::string& shownInput, const FileOutcome& outcome) {
  const std::string note = explain::TrackEndingNote(outcome.ending, outcome.dumpTrack);
  if (outcome.kind != FileOutcome::Kind::Written || note.empty()) return {};
  return "pellum: warning: " + shownInput + ": " + note;
}

void FinishStaged(FileOutcome& outcome, const FileResult& written) {
  // On failure the whole outcome is replaced, so the counts of an output that was not written do
  // not reach a report.
  outcome.staged = false;
  if (!written.ok()) outcome = Failure(FileErrorMessage(written, FileRole::Output));
}

FileOutcome ConvertFile(const CollectionItem& item, const FileRules& rules,
                        ConversionContext& context, platform::FileBytes* inputMemory,
                        OutputBatches* batches, std::size_t index) {
  if (!item.refusal.empty()) return Failure(item.refusal);
  if (rules.skipExisting && item.output != "-") {
    struct stat existing {};
    // lstat lets a link count as existing even when its target is gone. The test comes before the
    // input is read, so a skipped file costs no conversion.
    if (::lstat(item.output.c_str(), &existing) == 0) {
      FileOutcome outcome;
      outcome.kind = FileOutcome::Kind::Skipped;
      return outcome;
    }
  }

  ConversionResult converted;
  FileOutcome song;  // what the song holds, when the song is written
  {
    // A named file is read into memory that is not zero-filled first; standard input grows
    // as it comes.
    platform::FileBytes ownMemory;
    // Memory handed in by the caller outlives this call and can serve the next file; otherwise the
    // buffer ends with this block.
    platform::FileBytes& file = inputMemory != nullptr ? *inputMemory : ownMemory;
    std::vector<std::uint8_t> standardInput;
    const bool fromStandardInput = item.input == "-";
    const FileResult read = fromStandardInput ? ReadStandardInput(standardInput)
                                              : platform::ReadWholeFile(item.input, file);
    if (!read.ok()) return Failure(FileErrorMessage(read, FileRole::Input));
    // A view of one of the two buffers above, valid only inside this block.
    const std::span<const std::uint8_t> input =
        fromStandardInput ? std::span<const std::uint8_t>(standardInput) : file.span();
    // The song is read strictly first: where it reads cleanly, the conversion starts at the
    // track that holds the dump, and the song is not checked again.
    song::CheckedSong checked;
    if (rules.song) checked = song::CheckSong(input);
    converted = ConvertImage(context, input, checked.conversionStart);
    // The song is the input with the format 0 set-up in place of its dump.
    if (rules.song && converted.outcome == ConversionResult::Outcome::Converted) {
      song::SongOptions options;
      options.memory = &context.blocks.pool;
      options.level = converted.level;
      // The reading made by the check is moved into the song; without one, MakeSong works from the
      // input bytes.
      song::SongResult made =
          checked.reading ? song::MakeSong(std::move(*checked.reading), converted.output,
                                           converted.dumpTrack, options)
                          : song::MakeSong(input, converted.output, converted.dumpTrack, options);
      // Fails before the output is looked at, so an existing file stays as it was.
      if (!made.made) return Failure(SongRefusal(item.input, made.refusal, rules.songAsked));
      converted.output = std::move(made.bytes);
      song.song = true;
      song.format = made.format;
      song.trackCount = static_cast<std::uint16_t>(made.trackCount);
      song.setupEvents = static_cast<std::uint32_t>(made.setupEvents);
      song.facts = song::FactsOf(made);
    }
  }  // the input's own memory is given back before the output is written

  FileOutcome outcome;
  switch (converted.outcome) {
    case ConversionResult::Outcome::OutOfMemory:
      return Failure(
          FileErrorMessage(FileResult::Failure(FileStatus::TooLarge, item.input, converted.failure),
                           FileRole::Input));
    case ConversionResult::Outcome::NoBulkData:
      outcome.kind = FileOutcome::Kind::NoBulkDump;
      outcome.notMidi = !converted.headerChunk;
      return outcome;
    case ConversionResult::Outcome::Converted:
      break;
  }

  // Left until the conversion has succeeded, because OutputRefusal may create folders: an input
  // without a dump leaves none behind.
  if (auto refusal = OutputRefusal(item.output, rules, item.found); !refusal.empty()) {
    return Failure(std::move(refusal));
  }
  const bool staged = batches != nullptr && item.output != "-";
  const FileResult written = item.output == "-" ? WriteStandardOutput(converted.output)
                             : staged ? batches->Stage(index, item.output, converted.output)
                                      : platform::ReplaceFile(item.output, converted.output);
  if (!written.ok()) return Failure(FileErrorMessage(written, FileRole::Output));
  // The song's facts come in first, since the move replaces the whole outcome; the fields set next
  // are common to both kinds. The early return then keeps the set-up's format and counts from
  // overwriting the song's.
  if (song.song) outcome = std::move(song);
  outcome.kind = FileOutcome::Kind::Written;
  outcome.staged = staged;
  outcome.dumpTrack = converted.dumpTrack;
  outcome.ending = converted.dumpEnding;
  if (outcome.song) return outcome;
  outcome.setupEvents = converted.setupEvents;
  outcome.format = converted.format;
  outcome.trackCount = converted.trackCount;
  return outcome;
}

}  // namespace cli
