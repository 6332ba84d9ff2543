#include "run/conversion_run.h"

#include "run/convert_image.h"
#include "run/output_maker.h"

namespace {

// An output maker works from the format 0 set-up, whatever format the preferences name.
Preferences FormatZero(Preferences preferences) {
  preferences.outputSMFFormat = 0;
  return preferences;
}

}  // namespace

std::string DisplayName(std::string_view path) {
  // The character at index 0 is never taken as a separator.
  for (std::size_t i = path.size(); i-- > 1;) {
    if (path[i] == '\\' || path[i] == '/') return std::string(path.substr(i + 1));
  }
  return std::string(path);
}

std::string NoBulkMessage(std::string_view displayName) {
  return "No VQ Bulk data found.\n  " + std::string(displayName);
}

ConversionRun::ConversionRun(RunUi& ui, Preferences preferences, OutputMaker& maker)
    : ui_(ui), context_(FormatZero(preferences)), maker_(&maker) {}

RunReport ConversionRun::Run() {
  RunReport report;
  FileChoice choice;
  ui_.ChooseInputFile(choice);
  if (choice.ok == 0) return report;
  report.inputPath = choice.path;

  platform::FileBytes input;
  const platform::FileResult read = platform::ReadWholeFile(choice.path, input);
  if (!read.ok()) {
    report.outcome = RunReport::Outcome::ReadFailed;
    report.failure = read;
    ui_.ShowFileError(read);
    return report;
  }

  const std::string name = DisplayName(choice.path);
  ui_.ShowProgress(name);
  ConversionResult converted = ConvertImage(context_, input.span());
  if (maker_ != nullptr && converted.outcome == ConversionResult::Outcome::Converted) {
    OutputMaker::Made made = maker_->Make(input.span(), converted, name);
    if (!made.refusal.empty()) {
      ui_.HideProgress();
      report.outcome = RunReport::Outcome::Refused;
      report.failure = platform::FileResult::Failure(platform::FileStatus::CannotOpen, choice.path,
                                                     made.refusal);
      ui_.ShowMessage(made.message, kConvertCaption);
      return report;
    }
    converted.output = std::move(made.bytes);
  }
  input = platform::FileBytes{};
  ui_.HideProgress();

  switch (converted.outcome) {
    case ConversionResult::Outcome::OutOfMemory:
      // Memory refused on the way leaves the set-up incomplete: nothing is saved then.
      report.outcome = RunReport::Outcome::ReadFailed;
      report.failure = platform::FileResult::Failure(platform::FileStatus::TooLarge, choice.path,
                                                     converted.failure);
      ui_.ShowFileError(report.failure);
      return report;
    case ConversionResult::Outcome::NoBulkData:
      report.outcome = RunReport::Outcome::NoBulkData;
      ui_.ShowMessage(NoBulkMessage(name), kConvertCaption);
      return report;
    case ConversionResult::Outcome::Converted:
      break;
  }

  // A file error in the save step leaves the set-up in memory: a user interface that can ask
  // again offers the save dialog once more, until a write succeeds or it is cancelled.
  for (;;) {
    FileChoice save;
    ui_.ChooseOutputFile(save);
    if (save.ok == 0) {
      // Cancelled after a failed write: the run still ends as the write did.
      if (report.outcome != RunReport::Outcome::WriteFailed) {
        report.outcome = RunReport::Outcome::OutputCancelled;
      }
      break;
    }
    report.outputPath = save.path;
    const platform::FileResult written = platform::ReplaceFile(save.path, converted.output);
    if (written.ok()) {
      report.outcome = RunReport::Outcome::Written;
      report.failure = {};
      report.format = converted.format;
      report.trackCount = converted.trackCount;
      report.setupEvents = converted.setupEvents;
      report.dumpTrack = converted.dumpTrack;
      report.ending = converted.dumpEnding;
      break;
    }
    report.outcome = RunReport::Outcome::WriteFailed;
    report.failure = written;
    ui_.ShowFileError(written);
    if (!ui_.ChoosesAgainAfterWriteFailure()) break;
  }
  return report;
}
