#include "song/setup_conversion.h"

#include <cstring>

#include "convert/shared_values.h"
#include "run/conversion_run.h"
#include "smf/smf_file.h"

namespace song {
namespace {

SmfHolder* NewHolder() {
  auto* holder = new SmfHolder;
  holder->Create();
  return holder;
}

}  // namespace

// The conversion run's steps for a file that is already in memory: the output prepared as
// format 0 at 480 ticks per quarter note, the tracks converted until one holds a dump.
SetupConversion ConvertSetup(std::span<const std::uint8_t> input, std::int16_t level) {
  SetupConversion result;
  const Preferences saved = preferences;
  preferences.outputSMFFormat = 0;
  preferences.outputVQLevel = level;
  heldChorusSend = 0;
  tickStep = 2;
  BlockClearRefusals();

  inputHolder = NewHolder();
  outputHolder = NewHolder();
  BlockHandle image = BlockAlloc(static_cast<std::int32_t>(input.size()));
  if (image != nullptr) {
    if (!input.empty()) std::memcpy(*image, input.data(), input.size());
    inputHolder->GetFile()->LoadImage(image);
    BlockFree(image);

    SmfFile* file = inputHolder->GetFile();
    const auto count = static_cast<std::int16_t>(file->GetHeader()->GetField(1));
    bulkFound = 0;
    for (std::int16_t place = 0; place < count && place < kMaxTracks; ++place) {
      TrackChunk* track = file->GetTrack(place);
      if (track == nullptr) break;
      auto* source = new TrackChunk;
      source->Initialize();
      BlockHandle copy = track->CopyImage();
      source->LoadImage(copy);
      source->Rewind();
      source->UpdateLength();
      BlockFree(copy);
      auto* destination = new TrackChunk;
      destination->Initialize();
      ConvertTrack(source, destination, static_cast<std::uint16_t>(level + 1));
      source->Destroy();
      if (bulkFound == 1) {
        outputHolder->GetFile()->ReplaceTrack(destination, 0);
        result.dumpTrack = place;
        break;
      }
      destination->Destroy();
    }
    if (result.dumpTrack >= 0) {
      BlockHandle built = outputHolder->GetFile()->BuildImage();
      const auto size = static_cast<std::size_t>(BlockSize(built));
      if (size > 0) result.setupFile.assign(*built, *built + size);
      BlockFree(built);
      result.outcome = SetupConversion::Outcome::Converted;
    }
  }
  if (image == nullptr || BlockRefused()) {
    result = SetupConversion{};
    result.outcome = SetupConversion::Outcome::OutOfMemory;
  }
  inputHolder->Delete();
  outputHolder->Delete();
  inputHolder = nullptr;
  outputHolder = nullptr;
  preferences = saved;
  return result;
}

}  // namespace song
