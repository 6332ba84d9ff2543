// Fuzz target: the run's fast path against the reader. The conversion steps over the tracks
// where they lie in the file image (ChunkScanner, EventScanner) and hands the converter only
// the System Exclusive events; the reader of the file layer loads the image into an SmfFile,
// copies each track and gives every event as a block of its own. Both must come to the same
// result on any bytes.
//
// The first byte chooses the level (byte % 3: STANDARD, Level 2, Level 3) and the format
// ((byte / 3) % 2); the rest is the file. The seeds are the conversion target's, which have
// the same form. It checks:
//   - every track chunk, stepped over by EventScanner, gives the events ReadEvent gives (delta
//     time and bytes), ends where ReadEvent gives null, at the same position and with the same
//     running status, also on the calls after that; NextSystemExclusive finds the System
//     Exclusive events that the reader gives before the end-of-track event;
//   - ConvertImage and the conversion as the reader makes it (every event of every track read
//     into a block and passed to PutEvent until the end of the track) give the same outcome,
//     dump track, header verdict, output bytes, event count and header, and tell an observer
//     of the same dump blocks and parameters in the same order;
//   - no block is left in use.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "convert/converter.h"
#include "fuzz/fuzz_support.h"
#include "run/convert_image.h"
#include "run/profile.h"
#include "smf/image_scanner.h"
#include "smf/smf_file.h"

namespace {

constexpr const char* kTarget = "fuzz_fast_path";
using fuzz::Bytes;

// ---- the events of each track ----

Bytes BytesOf(const ScannedEvent& event) {
  Bytes bytes(1 + event.data.size());
  bytes[0] = event.status;
  std::copy(event.data.begin(), event.data.end(), bytes.begin() + 1);
  return bytes;
}

// The track as the run loaded it before: a copy of the chunk, loaded into a fresh TrackChunk.
fuzz::Owned<TrackChunk> LoadedTrack(BlockTable& blocks, std::span<const std::uint8_t> image,
                                    std::int32_t ordinal, std::span<const std::uint8_t> data) {
  const fuzz::OwnedBlock chunk = fuzz::Own(blocks, FindChunk(blocks, image, kTagMTrk, ordinal));
  if (!chunk) fuzz::Fail(kTarget, "FindChunk finds no track where ChunkScanner finds one");
  const Bytes copied = fuzz::BytesOf(blocks, chunk.get());
  if (!std::equal(copied.begin() + 8, copied.end(), data.begin(), data.end())) {
    fuzz::Fail(kTarget, "FindChunk and ChunkScanner give different track data");
  }
  auto track = fuzz::MakeInitialized<TrackChunk>(blocks);
  track->LoadImage(chunk.get());
  track->Rewind();
  track->UpdateLength();
  return track;
}

// Both readers over one track's data, call by call, up to three calls past the first null.
void CheckTrackAgrees(TrackChunk* track, std::span<const std::uint8_t> data) {
  EventScanner scanner(data);
  // What the reader gives before the end of the track: before its end-of-track event and
  // before it first gives null.
  std::vector<Bytes> systemExclusive;
  bool endOfTrack = false;
  for (int after = 0; after < 3;) {
    std::uint32_t delta = 0;
    const fuzz::OwnedBlock block = fuzz::Own(track->blocks, track->ReadEvent(&delta));
    ScannedEvent event;
    const bool scanned = scanner.Next(event);
    if (scanned != (block != nullptr)) fuzz::Fail(kTarget, "the scanner ends a track elsewhere");
    if (block) {
      const Bytes bytes = fuzz::BytesOf(track->blocks, block.get());
      if (BytesOf(event) != bytes || event.delta != delta) {
        fuzz::Fail(kTarget, "the scanner gives another event than the reader");
      }
      if (!endOfTrack && after == 0 && bytes[0] == 0xF0) systemExclusive.push_back(bytes);
      endOfTrack = endOfTrack || IsEndOfTrack(track->blocks, block.get());
    } else {
      ++after;
    }
    if (scanner.Position() + 8 != track->position ||
        scanner.RunningStatus() != track->runningStatus) {
      fuzz::Fail(kTarget, "the scanner stops at another position or running status");
    }
  }

  EventScanner search(data);
  ScannedEvent event;
  std::size_t found = 0;
  for (; search.NextSystemExclusive(event); ++found) {
    if (found >= systemExclusive.size() || BytesOf(event) != systemExclusive[found]) {
      fuzz::Fail(kTarget, "NextSystemExclusive finds another event than the reader gives");
    }
  }
  if (found != systemExclusive.size()) {
    fuzz::Fail(kTarget, "NextSystemExclusive misses a System Exclusive event");
  }
}

void CheckTracksAgree(BlockTable& blocks, std::span<const std::uint8_t> image) {
  ChunkScanner chunks(image);
  std::span<const std::uint8_t> data;
  for (std::int32_t ordinal = 0; chunks.Next(kTagMTrk, data); ++ordinal) {
    const fuzz::Owned<TrackChunk> track = LoadedTrack(blocks, image, ordinal, data);
    CheckTrackAgrees(track.get(), data);
  }
}

// ---- the whole conversion ----

// Everything the conversion tells an observer, field by field.
class DumpLog : public DumpObserver {
 public:
  void BlockRead(const DumpBlock& block) override {
    log.push_back(0xB1);
    Add(block);
  }
  void ParameterRead(const DumpBlock& block, const DumpParameter& parameter) override {
    log.push_back(0xB2);
    Add(block);
    Add(parameter.position);
    Add(parameter.tableIndex);
    Add(static_cast<std::uint32_t>(parameter.value.size()));
    log.insert(log.end(), parameter.value.begin(), parameter.value.end());
    Add(static_cast<std::uint32_t>(parameter.powerOn.size()));
    log.insert(log.end(), parameter.powerOn.begin(), parameter.powerOn.end());
    log.push_back(parameter.lowestLevel);
    log.push_back(parameter.changed ? 1 : 0);
    log.push_back(static_cast<std::uint8_t>(parameter.outcome));
    log.push_back(parameter.bankLsbCleared ? 1 : 0);
  }

  Bytes log;

 private:
  void Add(std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
      log.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  void Add(const DumpBlock& block) {
    log.insert(log.end(), block.address.begin(), block.address.end());
    Add(block.count);
    log.push_back(block.described ? 1 : 0);
    Add(block.tableKey);
    log.push_back(static_cast<std::uint8_t>(block.part));
    log.push_back(static_cast<std::uint8_t>(block.drumSetup));
    log.push_back(block.note);
    log.push_back(static_cast<std::uint8_t>(block.drumPart));
  }
};

// One track as the run converted it before: every event read into a block and passed to the
// converter, up to the end-of-track event.
bool ConvertTrackByReading(ConversionContext& context, TrackChunk* source, TrackChunk* destination,
                           VqLevel level, TrackChunk* conductor) {
  auto* converter = new Converter;
  converter->Init(context);
  source->Rewind();
  std::uint32_t delta = 0;
  while (BlockHandle event = source->ReadEvent(&delta)) {
    const bool end = IsEndOfTrack(context.blocks, event);
    if (!end) converter->PutEvent(event, level);
    BlockFree(context.blocks, event);
    if (end) break;
  }
  const bool found = converter->FoundBulk() == 1;
  if (found) {
    converter->Finish(conductor);
    const fuzz::OwnedBlock image =
        fuzz::Own(context.blocks, converter->GetResultTrack()->CopyImage());
    destination->LoadImage(image.get());
  }
  converter->Destroy();
  return found;
}

// The conversion as the reader makes it: the image loaded into an SmfFile, then each of the
// header's tracks copied and converted until one holds a bulk dump.
ConversionResult ConvertByReading(ConversionContext& context, std::span<const std::uint8_t> input) {
  const Preferences preferences = profile::ClampForConversion(context.preferences, nullptr);
  const VqLevel level = NearestLevel(preferences.outputVQLevel);
  context.StartRun();
  BlockTable& blocks = context.blocks;
  ConversionResult result;

  auto in = fuzz::MakeInitialized<SmfFile>(blocks);
  in->LoadImage(input);
  const HeaderChunk* header = in->GetHeader();
  result.headerChunk = BlockSize(blocks, header->data) >= 8 && header->tag == kTagMThd;
  context.tickStep = 2;  // the built-in time resolution is 480
  auto output = fuzz::MakeInitialized<SmfFile>(blocks);
  SetUpOutput(output.get(), 480, preferences.outputSMFFormat);
  const int destinationPlace = output->format == 0 ? 0 : 1;
  TrackChunk* conductor = destinationPlace == 0 ? nullptr : output->GetTrack(0);

  const int count = in->GetHeader()->GetField(1);
  for (int place = 0; place < count; ++place) {
    TrackChunk* track = in->GetTrack(place);
    if (track == nullptr) break;
    auto source = fuzz::MakeInitialized<TrackChunk>(blocks);
    const fuzz::OwnedBlock image = fuzz::Own(blocks, track->CopyImage());
    source->LoadImage(image.get());
    source->Rewind();
    source->UpdateLength();
    auto* destination = new TrackChunk(blocks);
    destination->Initialize();
    if (ConvertTrackByReading(context, source.get(), destination, level, conductor)) {
      output->ReplaceTrack(destination, destinationPlace);
      result.dumpTrack = place;
      break;
    }
    destination->Destroy();
  }

  if (result.dumpTrack >= 0 && !context.OutOfMemory()) {
    const fuzz::OwnedBlock image = fuzz::Own(blocks, output->BuildImage());
    result.output = fuzz::BytesOf(blocks, image.get());
    result.outcome = ConversionResult::Outcome::Converted;
    result.format = output->format;
    result.trackCount = static_cast<std::uint16_t>(output->trackCount);
    for (const auto& track : fuzz::ParseMidiFile(result.output).tracks) {
      for (const fuzz::TrackEvent& event : track) {
        if (event.bytes != Bytes{0xFF, 0x2F, 0x00}) ++result.setupEvents;
      }
    }
  }
  if (context.OutOfMemory()) result.outcome = ConversionResult::Outcome::OutOfMemory;
  return result;
}

void CheckConversionsAgree(ConversionContext& context, std::span<const std::uint8_t> input) {
  DumpLog fastLog;
  context.observer = &fastLog;
  const ConversionResult fast = ConvertImage(context, input);
  DumpLog readLog;
  context.observer = &readLog;
  const ConversionResult read = ConvertByReading(context, input);
  context.observer = nullptr;

  if (fast.outcome == ConversionResult::Outcome::OutOfMemory ||
      read.outcome == ConversionResult::Outcome::OutOfMemory) {
    fuzz::Fail(kTarget, "out of memory");
  }
  if (fast.outcome != read.outcome) fuzz::Fail(kTarget, "the outcomes differ");
  if (fast.dumpTrack != read.dumpTrack) fuzz::Fail(kTarget, "another track is converted");
  if (fast.headerChunk != read.headerChunk) fuzz::Fail(kTarget, "the header verdicts differ");
  if (fast.output != read.output) fuzz::Fail(kTarget, "the outputs differ");
  if (fast.setupEvents != read.setupEvents || fast.format != read.format ||
      fast.trackCount != read.trackCount) {
    fuzz::Fail(kTarget, "the outputs are described differently");
  }
  if (fastLog.log != readLog.log) fuzz::Fail(kTarget, "the dump blocks found differ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  ConversionContext& context = fuzz::StartInput();
  const std::span<const std::uint8_t> input(data + 1, size - 1);
  CheckTracksAgree(context.blocks, input);
  context.preferences = Preferences{0, static_cast<std::int16_t>(data[0] % 3),
                                    static_cast<std::int16_t>(data[0] / 3 % 2)};
  CheckConversionsAgree(context, input);
  fuzz::FinishInput(kTarget);
  return 0;
}
