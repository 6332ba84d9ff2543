#include "run/conversion_run.h"

#include "convert/converter.h"
#include "convert/shared_values.h"
#include "convert/table_store.h"
#include "run/profile.h"
#include "smf/smf_file.h"

namespace {

// The time resolution of the output: the decimal text behind the length byte of the
// built-in entry ("480").
std::uint32_t TimeResolution() {
  BlockHandle entry = TableStore::LoadTable(kClassString, "VQTimeResolution");
  std::uint32_t resolution = 480;
  if (entry != nullptr) {
    const std::uint8_t* bytes = BlockLock(entry);
    TableStore::ParseDecimal(reinterpret_cast<const char*>(bytes + 1), &resolution);
    BlockUnlock(entry);
    TableStore::ReleaseTable(entry);
  }
  return resolution;
}

// Events in the file's tracks, end-of-track events not counted.
std::uint32_t CountEvents(SmfFile* file) {
  std::uint32_t events = 0;
  for (std::int16_t place = 0; place < file->trackCount && place < kMaxTracks; ++place) {
    TrackChunk* track = file->GetTrack(place);
    if (track == nullptr) continue;
    track->Rewind();
    std::uint32_t delta = 0;
    while (BlockHandle event = track->ReadEvent(&delta)) {
      if (!IsEndOfTrack(event)) ++events;
      BlockFree(event);
    }
    track->Rewind();
  }
  return events;
}

SmfHolder* NewHolder() {
  auto* holder = new SmfHolder;
  holder->Create();
  return holder;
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

RunReport ConversionRun::Run() {
  RunReport report;
  FileChoice choice;
  ui_.ChooseInputFile(choice);
  if (choice.ok == 0) return report;
  report.inputPath = choice.path;

  // Values outside their range can only come from an edited profile.
  bool clamped = false;
  preferences = profile::ClampForConversion(preferences, &clamped);
  heldChorusSend = 0;

  inputHolder = NewHolder();
  const platform::FileResult read = inputHolder->ReadFile(choice.path);
  outputHolder = NewHolder();
  auto cleanUp = [] {
    inputHolder->Delete();
    outputHolder->Delete();
    inputHolder = nullptr;
    outputHolder = nullptr;
  };
  if (!read.ok()) {
    report.outcome = RunReport::Outcome::ReadFailed;
    report.failure = read;
    ui_.ShowFileError(read);
    cleanUp();
    return report;
  }

  const std::string name = DisplayName(choice.path);
  ui_.ShowProgress(name);

  const std::uint32_t resolution = TimeResolution();
  tickStep = resolution == 480 ? 2 : 1;

  SmfFile* output = outputHolder->GetFile();
  HeaderChunk* header = output->GetHeader();
  header->SetField(2, static_cast<std::uint16_t>(resolution & 0xFFFF));
  header->SetField(0, static_cast<std::uint16_t>(preferences.outputSMFFormat));
  if (preferences.outputSMFFormat > 0) {
    output->InsertTrack(1);
    header->SetField(1, 2);
  }
  output->UpdateFromHeader();

  BlockClearRefusals();
  ConvertTracks(inputHolder, outputHolder,
                static_cast<std::uint16_t>(preferences.outputVQLevel + 1));
  ui_.HideProgress();

  // Memory refused on the way leaves the set-up incomplete: nothing is saved then.
  if (BlockRefused()) {
    report.outcome = RunReport::Outcome::ReadFailed;
    report.failure =
        platform::FileResult::Failure(platform::FileStatus::TooLarge, choice.path,
                                      "its set-up is too large to be converted in memory");
    ui_.ShowFileError(report.failure);
    cleanUp();
    return report;
  }

  if (bulkFound == 0) {
    report.outcome = RunReport::Outcome::NoBulkData;
    ui_.ShowMessage(NoBulkMessage(name), kConvertCaption);
    cleanUp();
    return report;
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
    const platform::FileResult written = outputHolder->WriteFile(save.path);
    if (written.ok()) {
      report.outcome = RunReport::Outcome::Written;
      report.failure = {};
      report.format = output->format;
      report.trackCount = static_cast<std::uint16_t>(output->trackCount);
      report.setupEvents = CountEvents(output);
      break;
    }
    report.outcome = RunReport::Outcome::WriteFailed;
    report.failure = written;
    ui_.ShowFileError(written);
    if (!ui_.ChoosesAgainAfterWriteFailure()) break;
  }
  cleanUp();
  return report;
}

void ConversionRun::ConvertTracks(SmfHolder* input, SmfHolder* output, std::uint16_t level) {
  bulkFound = 0;
  SmfFile* file = input->GetFile();
  // The header chunk's own count, signed: 0x8000 and more loads no track.
  const auto count = static_cast<std::int16_t>(file->GetHeader()->GetField(1));
  for (std::int16_t place = 0; place < count && bulkFound == 0 && place < kMaxTracks; ++place) {
    TrackChunk* track = file->GetTrack(place);
    if (track == nullptr) break;
    auto* source = new TrackChunk;
    source->Initialize();
    BlockHandle image = track->CopyImage();
    source->LoadImage(image);
    source->Rewind();
    source->UpdateLength();
    BlockFree(image);

    auto* destination = new TrackChunk;
    destination->Initialize();
    ConvertTrack(source, destination, level);
    if (bulkFound == 1) {
      output->GetFile()->ReplaceTrack(destination, preferences.outputSMFFormat == 0 ? 0 : 1);
    } else {
      destination->Destroy();
    }
    source->Destroy();
  }
}

void ConvertTrack(TrackChunk* source, TrackChunk* destination, std::uint16_t level) {
  auto* converter = new Converter;
  converter->Init();
  source->Rewind();
  std::uint32_t delta = 0;
  while (BlockHandle event = source->ReadEvent(&delta)) {
    // An event block holds at least its status byte, and only a meta event (FF) can be the
    // end of the track: the full check is left for those.
    if ((*event)[0] == 0xFF && IsEndOfTrack(event)) {
      BlockFree(event);
      break;
    }
    converter->PutEvent(event, level);
    BlockFree(event);
  }
  bulkFound = converter->FoundBulk();
  if (bulkFound == 1) {
    converter->Finish();
    BlockHandle image = converter->GetResultTrack()->CopyImage();
    destination->LoadImage(image);
    BlockFree(image);
  }
  converter->Destroy();
}
