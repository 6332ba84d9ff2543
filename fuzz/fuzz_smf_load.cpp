// Fuzz target: any bytes as a file image, loaded into an SmfFile; every event of every track
// read (and freed), the image built again.
//
// Besides the sanitizers' findings it checks what a reader of the library relies on:
//   - at most 16 tracks, and the reader ends every track within its bytes;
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

// The events of places 0 to trackCount - 1.
std::vector<Events> ReadTracks(SmfFile* file) {
  std::vector<Events> tracks;
  for (std::int16_t place = 0; place < file->trackCount; ++place) {
    TrackChunk* track = file->GetTrack(place);
    if (track == nullptr) fuzz::Fail(kTarget, "a place below trackCount without a track");
    tracks.push_back(ReadAll(track));
  }
  return tracks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  BlockTable& blocks = fuzz::StartInput().blocks;
  {
    fuzz::OwnedBlock image = fuzz::Own(blocks, fuzz::BlockWith(blocks, {data, size}));
    auto file = fuzz::MakeInitialized<SmfFile>(blocks);
    file->LoadImage(image.get());
    image.reset();
    if (file->trackCount > kMaxTracks) fuzz::Fail(kTarget, "more than 16 tracks");

    const std::vector<Events> tracks = ReadTracks(file.get());
    for (const Events& events : tracks) CheckRewrite(blocks, events);
    // The places beyond the track count hold nothing or an initialised track.
    for (int place = std::max<int>(file->trackCount, 0); place < kMaxTracks; ++place) {
      if (TrackChunk* track = file->GetTrack(static_cast<std::int16_t>(place))) ReadAll(track);
    }
    if (!tracks.empty()) {
      TrackChunk* last = file->GetTrack(static_cast<std::int16_t>(tracks.size() - 1));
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
