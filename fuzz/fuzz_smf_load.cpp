// Fuzz target: any bytes as a file image, loaded into an SmfFile; every event of every track
// read (and freed), the image built again.
//
// Besides the sanitizers' findings it checks what a reader of the library relies on:
//   - a track for each track chunk the header counts and no more (none made for a place the
//     file holds no chunk for, however many the header claims), and the reader ends every
//     track within its bytes;
//   - writing the events read into a fresh track and reading that gives the same events, then
//     the end-of-track event (for delta times that a file can hold);
//   - loading the built image again gives the same header fields and the same events;
//   - no block is left in use.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "smf/chunk.h"
#include "smf/image_scanner.h"
#include "smf/smf_file.h"

namespace {

constexpr const char* kTarget = "fuzz_smf_load";
constexpr std::uint32_t kLargestDelta = 0x0FFFFFFF;

using fuzz::TrackEvent;
using Events = std::vector<TrackEvent>;

// Every event the reader gives until it gives null, each block freed at once.
Events ReadAll(TrackChunk* track) {
  Events events;
  track->Rewind();
  const std::uint64_t bytes = BlockSize(track->blocks, track->data);
  std::uint32_t delta = 0;
  while (BlockHandle event = track->ReadEvent(&delta)) {
    events.push_back({delta, fuzz::BytesOf(track->blocks, event)});
    BlockFree(track->blocks, event);
    // Every event takes at least two of the track's bytes (delta time and status or data).
    if (2 * events.size() > bytes) fuzz::Fail(kTarget, "more events than the track has bytes");
  }
  if (delta != 0) fuzz::Fail(kTarget, "the end of a track came with a delta time");
  if (track->eventCount != events.size()) fuzz::Fail(kTarget, "eventCount differs from the events");
  return events;
}

void CheckRewrite(BlockTable& blocks, const Events& events) {
  for (const TrackEvent& event : events) {
    if (event.delta > kLargestDelta) return;
  }
  auto copy = fuzz::MakeInitialized<TrackChunk>(blocks);
  for (const TrackEvent& event : events) {
    const fuzz::OwnedBlock block = fuzz::Own(blocks, fuzz::BlockWith(blocks, event.bytes));
    copy->WriteEvent(event.delta, block.get());
  }
  if (copy->GetWrittenCount() != events.size()) fuzz::Fail(kTarget, "WriteEvent lost an event");
  Events expected = events;
  expected.push_back({0, {0xFF, 0x2F, 0x00}});
  if (ReadAll(copy.get()) != expected) fuzz::Fail(kTarget, "written events read back otherwise");
}

// The events of the tracks held in places 0 to trackCount - 1; they end at the first place
// that holds none.
std::vector<Events> ReadTracks(SmfFile* file) {
  std::vector<Events> tracks;
  int place = 0;
  for (; place < file->trackCount && file->GetTrack(place) != nullptr; ++place) {
    tracks.push_back(ReadAll(file->GetTrack(place)));
  }
  for (; place < file->trackCount; ++place) {
    if (file->GetTrack(place) != nullptr) fuzz::Fail(kTarget, "a track after a missing one");
  }
  return tracks;
}

// The track chunks of an image, as ChunkScanner finds them.
std::size_t TrackChunks(std::span<const std::uint8_t> image) {
  ChunkScanner chunks(image);
  std::size_t count = 0;
  for (std::span<const std::uint8_t> data; chunks.Next(kTagMTrk, data);) ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  BlockTable& blocks = fuzz::StartInput().blocks;
  {
    fuzz::OwnedBlock image = fuzz::Own(blocks, fuzz::BlockWith(blocks, {data, size}));
    auto file = fuzz::MakeInitialized<SmfFile>(blocks);
    file->LoadImage(image.get());
    const std::size_t chunks = TrackChunks({data, size});
    image.reset();

    const std::vector<Events> tracks = ReadTracks(file.get());
    if (tracks.size() != std::min<std::size_t>(file->trackCount, chunks) &&
        !(chunks == 0 && tracks.size() == std::min<std::size_t>(file->trackCount, 1))) {
      fuzz::Fail(kTarget, "not a track for each track chunk the header counts");
    }
    for (const Events& events : tracks) CheckRewrite(blocks, events);
    // A place beyond the track count holds nothing or the fresh track of a file whose header
    // counts none.
    for (int place = file->trackCount; file->GetTrack(place) != nullptr; ++place) {
      if (place > 0) fuzz::Fail(kTarget, "a track beyond the track count");
      ReadAll(file->GetTrack(place));
    }
    if (!tracks.empty()) {
      TrackChunk* last = file->GetTrack(static_cast<int>(tracks.size() - 1));
      last->SkipToEnd();
      const auto count = static_cast<std::int32_t>(tracks.back().size());
      if (last->SeekToEvent(count) != count) fuzz::Fail(kTarget, "SeekToEvent missed an event");
      if (last->SeekToEvent(count + 1) != -1) fuzz::Fail(kTarget, "SeekToEvent beyond the end");
    }

    const fuzz::OwnedBlock built = fuzz::Own(blocks, file->BuildImage());
    auto again = fuzz::MakeInitialized<SmfFile>(blocks);
    again->LoadImage(built.get());
    if (again->format != file->format || again->trackCount != file->trackCount ||
        again->division != file->division ||
        again->GetHeader()->GetField(1) != file->GetHeader()->GetField(1)) {
      fuzz::Fail(kTarget, "the built image has another header");
    }
    if (ReadTracks(again.get()) != tracks) fuzz::Fail(kTarget, "the built image has other events");
  }
  fuzz::FinishInput(kTarget);
  return 0;
}
