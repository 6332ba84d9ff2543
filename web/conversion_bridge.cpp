// The conversion of one file image held in memory, for the page's entry point.
#include "web/conversion_bridge.h"

#include <cstring>

#include "convert/shared_values.h"
#include "run/conversion_run.h"
#include "run/profile.h"
#include "smf/smf_file.h"

namespace web {
namespace {

// A run that never asks for a file: the conversion itself is all the page needs of it.
class NoDialogs : public RunUi {
 public:
  void ChooseInputFile(FileChoice& choice) override { choice.ok = 0; }
  void ChooseOutputFile(FileChoice& choice) override { choice.ok = 0; }
  void ShowProgress(std::string_view) override {}
  void HideProgress() override {}
  void ShowMessage(std::string_view, std::string_view) override {}
  void ShowFileError(const platform::FileResult&) override {}
};

SmfHolder* NewHolder() {
  auto* holder = new SmfHolder;
  holder->Create();
  return holder;
}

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

}  // namespace

MemoryResult ConvertImage(std::span<const std::uint8_t> input, const Preferences& choices) {
  static const bool tableReady = (BlockTableInit(), true);
  (void)tableReady;
  MemoryResult result;
  bool clamped = false;
  preferences = profile::ClampForConversion(choices, &clamped);
  heldChorusSend = 0;
  pendingDelta = 0;
  tickStep = 2;

  BlockClearRefusals();
  inputHolder = NewHolder();
  outputHolder = NewHolder();
  BlockHandle image = BlockAlloc(static_cast<std::int32_t>(input.size()));
  if (image != nullptr) {
    if (!input.empty()) std::memcpy(*image, input.data(), input.size());
    inputHolder->GetFile()->LoadImage(image);
    BlockFree(image);
    // Without an MThd chunk the header's block is left empty.
    const HeaderChunk* inputHeader = inputHolder->GetFile()->GetHeader();
    result.hasHeaderChunk = BlockSize(inputHeader->data) >= 8 && inputHeader->tag == kTagMThd;

    SmfFile* output = outputHolder->GetFile();
    HeaderChunk* header = output->GetHeader();
    header->SetField(2, 480);
    header->SetField(0, static_cast<std::uint16_t>(preferences.outputSMFFormat));
    if (preferences.outputSMFFormat > 0) {
      output->InsertTrack(1);
      header->SetField(1, 2);
    }
    output->UpdateFromHeader();
    NoDialogs ui;
    ConversionRun(ui).ConvertTracks(inputHolder, outputHolder,
                                    static_cast<std::uint16_t>(preferences.outputVQLevel + 1));
    if (!BlockRefused() && bulkFound == 1) {
      BlockHandle built = output->BuildImage();
      if (!BlockRefused()) {
        result.outcome = MemoryOutcome::Written;
        result.bytes.assign(*built, *built + BlockSize(built));
        result.format = output->format;
        result.trackCount = static_cast<std::uint16_t>(output->trackCount);
        result.setupEvents = CountEvents(output);
      }
      BlockFree(built);
    } else if (!BlockRefused()) {
      result.outcome = MemoryOutcome::NoBulkData;
    }
  }
  inputHolder->Delete();
  outputHolder->Delete();
  inputHolder = nullptr;
  outputHolder = nullptr;
  return result;
}

}  // namespace web
