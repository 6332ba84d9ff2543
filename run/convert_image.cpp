#include "run/convert_image.h"

#include <cstring>
#include <new>

#include "convert/converter.h"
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

// A holder made by Create, deleted at the end of the scope.
class ScopedHolder {
 public:
  ScopedHolder() : holder_(new SmfHolder) { holder_->Create(); }
  ~ScopedHolder() { holder_->Delete(); }
  ScopedHolder(const ScopedHolder&) = delete;
  ScopedHolder& operator=(const ScopedHolder&) = delete;
  SmfFile* File() const { return holder_->GetFile(); }

 private:
  SmfHolder* holder_;
};

ConversionResult OutOfMemory() {
  ConversionResult result;
  result.outcome = ConversionResult::Outcome::OutOfMemory;
  result.failure = "its set-up is too large to be converted in memory";
  return result;
}

}  // namespace

void SetUpOutput(SmfFile* output, std::uint16_t resolution, std::int16_t format) {
  HeaderChunk* header = output->GetHeader();
  header->SetField(2, resolution);
  header->SetField(0, static_cast<std::uint16_t>(format));
  if (format > 0) {
    output->InsertTrack(1);
    header->SetField(1, 2);
  }
  output->UpdateFromHeader();
}

namespace {

ConversionResult Convert(ConversionContext& context, std::span<const std::uint8_t> input) {
  const Preferences preferences = profile::ClampForConversion(context.preferences, nullptr);
  ConversionResult result;
  {
    ScopedHolder in;
    ScopedHolder out;
    in.File()->LoadImage(input);
    // Without an MThd chunk the header's block is left empty: the input is no MIDI file.
    const HeaderChunk* header = in.File()->GetHeader();
    result.headerChunk = BlockSize(header->data) >= 8 && header->tag == kTagMThd;
    const std::uint32_t resolution = TimeResolution();
    context.tickStep = resolution == 480 ? 2 : 1;
    SmfFile* output = out.File();
    SetUpOutput(output, static_cast<std::uint16_t>(resolution & 0xFFFF),
                preferences.outputSMFFormat);

    result.dumpTrack = ConvertTracks(context, in.File(), output,
                                     static_cast<std::uint16_t>(preferences.outputVQLevel + 1));
    if (result.dumpTrack >= 0 && !context.OutOfMemory()) {
      result.setupEvents = CountEvents(output);
      BlockHandle image = output->BuildImage();
      if (!context.OutOfMemory()) {
        const auto size = static_cast<std::size_t>(BlockSize(image));
        result.output.assign(*image, *image + size);
        result.outcome = ConversionResult::Outcome::Converted;
        result.format = output->format;
        result.trackCount = static_cast<std::uint16_t>(output->trackCount);
      }
      BlockFree(image);
    }
  }
  return result;
}

}  // namespace

ConversionResult ConvertImage(ConversionContext& context, std::span<const std::uint8_t> input) {
  // Sizes are 32-bit signed in the block table.
  if (input.size() > static_cast<std::size_t>(INT32_MAX)) return OutOfMemory();
  context.StartRun();
  BlockTableScope scope(context.blocks);
  ConversionResult result;
  try {
    result = Convert(context, input);
  } catch (const std::bad_alloc&) {
    // An object of the conversion could not be made. The blocks it left behind go back with
    // the table's; the objects that held them are not reached again.
    context.blocks.Clear();
    context.blocks.refused = true;
  }
  if (context.OutOfMemory()) {
    const std::int16_t place = result.dumpTrack;
    result = OutOfMemory();
    result.dumpTrack = place;
  }
  return result;
}

std::int16_t ConvertTracks(ConversionContext& context, SmfFile* input, SmfFile* output,
                           std::uint16_t level) {
  const std::int16_t destinationPlace = output->format == 0 ? 0 : 1;
  TrackChunk* conductor = destinationPlace == 0 ? nullptr : output->GetTrack(0);
  // The header chunk's own count, signed: 0x8000 and more loads no track.
  const auto count = static_cast<std::int16_t>(input->GetHeader()->GetField(1));
  for (std::int16_t place = 0; place < count && place < kMaxTracks; ++place) {
    TrackChunk* track = input->GetTrack(place);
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
    const bool found = ConvertTrack(context, source, destination, level, conductor) == 1;
    if (found) {
      output->ReplaceTrack(destination, destinationPlace);
    } else {
      destination->Destroy();
    }
    source->Destroy();
    if (found) return place;
  }
  return -1;
}

std::uint16_t ConvertTrack(ConversionContext& context, TrackChunk* source, TrackChunk* destination,
                           std::uint16_t level, TrackChunk* conductor) {
  auto* converter = new Converter;
  converter->Init(context);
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
  const std::uint16_t found = converter->FoundBulk();
  if (found == 1) {
    converter->Finish(conductor);
    BlockHandle image = converter->GetResultTrack()->CopyImage();
    destination->LoadImage(image);
    BlockFree(image);
  }
  converter->Destroy();
  return found;
}
