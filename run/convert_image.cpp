#include "run/convert_image.h"

#include <cstring>
#include <new>

#include "convert/bulk_block.h"
#include "convert/converter.h"
#include "convert/table_store.h"
#include "run/profile.h"
#include "smf/image_scanner.h"
#include "smf/smf_file.h"

namespace {

// The time resolution of the output: the decimal text behind the length byte of the
// built-in entry ("480").
std::uint32_t TimeResolution(BlockTable& blocks) {
  BlockHandle entry = TableStore::LoadTable(blocks, kClassString, "VQTimeResolution");
  std::uint32_t resolution = 480;
  if (entry != nullptr) {
    const std::uint8_t* bytes = BlockLock(blocks, entry);
    TableStore::ParseDecimal(reinterpret_cast<const char*>(bytes + 1), &resolution);
    BlockUnlock(blocks, entry);
    TableStore::ReleaseTable(blocks, entry);
  }
  return resolution;
}

// What the run takes from the input's header chunk, read where it lies in the image: whether
// there is one (without it the input is no MIDI file) and its own track count, unsigned (up to
// 65535). Where there is no header chunk, or it ends before the count, the bytes of a fresh
// header stand in (one track), as when the header chunk is loaded.
struct InputHeader {
  bool found = false;
  std::uint16_t trackCount = 1;
};

InputHeader ReadInputHeader(std::span<const std::uint8_t> input) {
  std::span<const std::uint8_t> data;
  if (!ChunkScanner(input).Next(kTagMThd, data)) return {};
  std::uint8_t count[2] = {0x00, 0x01};  // a fresh header's track count
  for (std::size_t i = 0; i < 2; ++i) {
    if (2 + i < data.size()) count[i] = data[2 + i];
  }
  return {true, LoadBigEndian16(count)};
}

// A new event block as the reader makes it: the status byte, then the event's bytes.
BlockHandle EventBlock(BlockTable& blocks, const ScannedEvent& event) {
  BlockHandle block = BlockAlloc(blocks, static_cast<std::int32_t>(1 + event.data.size()));
  if (block == nullptr) return nullptr;
  (*block)[0] = event.status;
  if (!event.data.empty()) std::memcpy(*block + 1, event.data.data(), event.data.size());
  return block;
}

// A bulk dump block among the events of a track, as the converter takes one (F0 first):
// counted, and its address kept as the last.
void CountBlock(const std::uint8_t* event, std::int32_t size, TrackEnding& ending) {
  if (size < 1 || event[0] != 0xF0) return;
  bulk_dump::BulkBlock block;
  const bulk_dump::Recognition recognition =
      bulk_dump::RecogniseBulkDump(event, static_cast<std::uint32_t>(size), block);
  if (recognition == bulk_dump::Recognition::kNotBulkDump) return;
  ++ending.blocks;
  if (recognition != bulk_dump::Recognition::kBlock) return;
  ending.lastBlock = {block.address[0], block.address[1], block.address[2]};
}

// Events in the file's tracks, end-of-track events not counted.
std::uint32_t CountEvents(SmfFile* file) {
  std::uint32_t events = 0;
  for (int place = 0; place < file->trackCount; ++place) {
    TrackChunk* track = file->GetTrack(place);
    if (track == nullptr) continue;
    track->Rewind();
    std::uint32_t delta = 0;
    while (BlockHandle event = track->ReadEvent(&delta)) {
      if (!IsEndOfTrack(file->blocks, event)) ++events;
      BlockFree(file->blocks, event);
    }
    track->Rewind();
  }
  return events;
}

// A holder made by Create, deleted at the end of the scope.
class ScopedHolder {
 public:
  explicit ScopedHolder(BlockTable& blocks) : holder_(new SmfHolder) { holder_->Create(blocks); }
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

ConversionResult Convert(ConversionContext& context, std::span<const std::uint8_t> input,
                         int firstTrack) {
  const Preferences preferences = profile::ClampForConversion(context.preferences, nullptr);
  ConversionResult result;
  {
    ScopedHolder out(context.blocks);
    result.headerChunk = ReadInputHeader(input).found;
    result.level = NearestLevel(preferences.outputVQLevel);
    const std::uint32_t resolution = TimeResolution(context.blocks);
    context.tickStep = resolution == 480 ? 2 : 1;
    SmfFile* output = out.File();
    SetUpOutput(output, static_cast<std::uint16_t>(resolution & 0xFFFF),
                preferences.outputSMFFormat);

    result.dumpTrack =
        ConvertTracks(context, input, output, result.level, &result.dumpEnding, firstTrack);
    if (result.dumpTrack >= 0 && !context.OutOfMemory()) {
      result.setupEvents = CountEvents(output);
      BlockHandle image = output->BuildImage();
      if (!context.OutOfMemory()) {
        const auto size = static_cast<std::size_t>(BlockSize(context.blocks, image));
        result.output.assign(*image, *image + size);
        result.outcome = ConversionResult::Outcome::Converted;
        result.format = output->format;
        result.trackCount = static_cast<std::uint16_t>(output->trackCount);
      }
      BlockFree(context.blocks, image);
    }
  }
  return result;
}

}  // namespace

ConversionResult ConvertImage(ConversionContext& context, std::span<const std::uint8_t> input,
                              int firstTrack) {
  // Sizes are 32-bit signed in the block table.
  if (input.size() > static_cast<std::size_t>(INT32_MAX)) return OutOfMemory();
  context.StartRun();
  ConversionResult result;
  try {
    result = Convert(context, input, firstTrack);
  } catch (const std::bad_alloc&) {
    // An object of the conversion could not be made. The blocks it left behind go back with
    // the table's; the objects that held them are not reached again.
    context.blocks.Clear();
    context.blocks.refused = true;
  }
  if (context.OutOfMemory()) {
    const int place = result.dumpTrack;
    result = OutOfMemory();
    result.dumpTrack = place;
  }
  return result;
}

int ConvertTracks(ConversionContext& context, std::span<const std::uint8_t> input, SmfFile* output,
                  VqLevel level, TrackEnding* ending, int firstTrack) {
  const int destinationPlace = output->format == 0 ? 0 : 1;
  TrackChunk* conductor = destinationPlace == 0 ? nullptr : output->GetTrack(0);
  const int count = ReadInputHeader(input).trackCount;
  ChunkScanner chunks(input);
  std::span<const std::uint8_t> track;
  // Every track the header counts that the file holds: a count beyond the last track chunk
  // costs nothing, as the walk ends there.
  for (int place = 0; place < count; ++place) {
    if (!chunks.Next(kTagMTrk, track)) break;
    if (place < firstTrack) continue;
    auto* destination = new TrackChunk(context.blocks);
    destination->Initialize();
    TrackEnding trackEnding;
    if (ConvertTrack(context, track, destination, level, conductor, &trackEnding) == 1) {
      output->ReplaceTrack(destination, destinationPlace);
      if (ending != nullptr) {
        // The chunk's own length, in the 4 bytes before its data, against what the file holds.
        const auto start = static_cast<std::size_t>(track.data() - input.data());
        trackEnding.fileEnds = LoadBigEndian32(input.data() + start - 4) > track.size();
        trackEnding.chunkEnds = !trackEnding.fileEnds && trackEnding.at == track.size();
        trackEnding.at += start;
        *ending = trackEnding;
      }
      return place;
    }
    destination->Destroy();
  }
  return -1;
}

std::uint16_t ConvertTrack(ConversionContext& context, std::span<const std::uint8_t> source,
                           TrackChunk* destination, VqLevel level, TrackChunk* conductor,
                           TrackEnding* ending) {
  auto* converter = new Converter;
  converter->Init(context);
  // The converter uses only the System Exclusive events (PutEvent ignores every other): the
  // scanner steps over the rest where they lie and stops at the end-of-track event. Each one
  // it finds reaches the converter as the reader's event block.
  EventScanner events(source);
  ScannedEvent event;
  while (events.NextSystemExclusive(event)) {
    BlockHandle block = EventBlock(context.blocks, event);
    if (block == nullptr) break;  // refused: the conversion reports it
    converter->PutEvent(block, level);
    if (ending != nullptr) CountBlock(*block, BlockSize(context.blocks, block), *ending);
    BlockFree(context.blocks, block);
  }
  if (ending != nullptr && !events.ReachedEndOfTrack()) {
    ending->beforeEndOfTrack = true;
    ending->at = events.StoppedAt();
  }
  const std::uint16_t found = converter->FoundBulk();
  if (found == 1) {
    converter->Finish(conductor);
    BlockHandle image = converter->GetResultTrack()->CopyImage();
    destination->LoadImage(image);
    BlockFree(context.blocks, image);
  }
  converter->Destroy();
  return found;
}
