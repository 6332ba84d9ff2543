#include "song/song_writer.h"

#include <algorithm>
#include <climits>
#include <new>

#include "smf/block.h"

namespace song {
namespace {

constexpr std::uint64_t kVarLenMax = 0x0FFFFFFF;

// Room for `size` bytes, asked of the memory seam first.
void Reserve(Bytes& bytes, std::size_t size, platform::MemPool* memory) {
  if (memory != nullptr &&
      memory->Refuses(static_cast<std::uint32_t>(std::min<std::size_t>(size, UINT32_MAX)))) {
    throw std::bad_alloc();
  }
  bytes.reserve(size);
}

// Appends a variable-length number of at most kVarLenMax.
void AppendVarLen(Bytes& out, std::uint32_t value) {
  std::uint8_t buffer[4];
  const std::uint16_t size = WriteVarLen(buffer, static_cast<std::int32_t>(value));
  out.insert(out.end(), buffer, buffer + size);
}

void AppendBigEndian32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendRange(Bytes& out, std::span<const std::uint8_t> file, std::uint32_t from,
                 std::uint32_t to) {
  out.insert(out.end(), file.begin() + from, file.begin() + to);
}

// Writes a track chunk at the end of `out`: "MTrk", then its length once `write` has appended
// the data. `write` gives false when the track cannot be written.
template <typename Write>
bool AppendTrackChunk(Bytes& out, Write write) {
  for (char c : {'M', 'T', 'r', 'k'}) out.push_back(static_cast<std::uint8_t>(c));
  const std::size_t lengthAt = out.size();
  AppendBigEndian32(out, 0);
  if (!write()) return false;
  const auto length = static_cast<std::uint32_t>(out.size() - lengthAt - 4);
  for (int i = 0; i < 4; ++i) out[lengthAt + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
  return true;
}

std::string TooLong(int track) {
  return "moving " + TrackName(track) + " would need a delta time longer than a MIDI file can hold";
}

// A track that is not the dump track: its bytes as they stand, the delta time of its first
// moved event made longer by the shift.
bool AppendShiftedTrack(Bytes& out, const Song& song, const SongTrack& track,
                        const SongEvent& moved, std::uint64_t shift) {
  const std::uint64_t delta = moved.delta + shift;
  if (delta > kVarLenMax) return false;
  AppendRange(out, song.file, track.DataAt(), moved.deltaAt);
  AppendVarLen(out, static_cast<std::uint32_t>(delta));
  AppendRange(out, song.file, moved.eventAt, track.dataEnd);
  return true;
}

// The dump track written anew. Each kept event keeps its bytes; its status byte is left out
// only where the file left it out and the event written before it is a channel message of the
// same status, and its delta time keeps its bytes where its value stays.
class DumpTrackWriter {
 public:
  DumpTrackWriter(Bytes& out, std::span<const std::uint8_t> file) : out_(out), file_(file) {}

  bool AddKept(const SongEvent& event, std::uint64_t tick) {
    if (!AddDelta(tick, &event)) return false;
    const bool omitStatus = event.runningStatus && lastStatus_ == event.status;
    if (event.runningStatus && !omitStatus) out_.push_back(event.status);
    AppendRange(out_, file_, event.eventAt, event.end);
    lastStatus_ = event.IsChannel() ? event.status : 0;
    return true;
  }

  bool AddNew(const Bytes& event, std::uint64_t tick) {
    if (!AddDelta(tick, nullptr)) return false;
    out_.insert(out_.end(), event.begin(), event.end());
    lastStatus_ = !event.empty() && event[0] < 0xF0 ? event[0] : 0;
    return true;
  }

  std::uint64_t Now() const { return now_; }

 private:
  bool AddDelta(std::uint64_t tick, const SongEvent* original) {
    const std::uint64_t delta = tick - now_;
    if (delta > kVarLenMax) return false;
    if (original != nullptr && original->delta == delta) {
      AppendRange(out_, file_, original->deltaAt, original->eventAt);
    } else {
      AppendVarLen(out_, static_cast<std::uint32_t>(delta));
    }
    now_ = tick;
    return true;
  }

  Bytes& out_;
  std::span<const std::uint8_t> file_;
  std::uint64_t now_ = 0;
  std::uint8_t lastStatus_ = 0;  // the channel status in force, 0 after other events
};

bool AppendDumpTrack(Bytes& out, const Song& song, const SongPlan& plan,
                     const std::vector<Bytes>& setupEvents) {
  const SongTrack& track = song.tracks[static_cast<std::size_t>(plan.dumpTrack)];
  const SongEvent& firstBlock = *plan.firstFollowing[static_cast<std::size_t>(plan.dumpTrack)];
  DumpTrackWriter writer(out, song.file);
  TrackEvents events(song, track);
  SongEvent event;
  while (events.Next(event) && event.deltaAt < firstBlock.deltaAt) {
    if (!writer.AddKept(event, event.tick)) return false;
  }
  for (std::size_t i = 0; i < setupEvents.size(); ++i) {
    if (!writer.AddNew(setupEvents[i], plan.setupTicks[i])) return false;
  }
  // From the first block on (`event` holds it), every event but the blocks, moved.
  do {
    if (RemovedFromSong(song, event)) continue;
    // The End of Track moves with the events and stays after the last of them.
    const std::uint64_t tick = event.tick + plan.shift;
    const bool end = event.IsEndOfTrack(song.file);
    if (!writer.AddKept(event, end ? std::max(tick, writer.Now()) : tick)) return false;
  } while (events.Next(event));
  return true;
}

// Enough room for the whole song: the input, the set-up events with their delta times, a
// delta time of four bytes more in every track and a status byte more after every removed
// block.
std::size_t SongSizeBound(const Song& song, const SongPlan& plan,
                          const std::vector<Bytes>& setupEvents) {
  std::size_t size = song.file.size() + 4 * song.tracks.size() + plan.removedBlocks + 1;
  for (const Bytes& event : setupEvents) size += event.size() + 4;
  return size;
}

}  // namespace

SongWriting WriteSong(const Song& song, const SongPlan& plan, const std::vector<Bytes>& setupEvents,
                      platform::MemPool* memory) {
  // One image, written in place: the song's memory is the input and the output, no more.
  Bytes out;
  Reserve(out, SongSizeBound(song, plan, setupEvents), memory);
  AppendRange(out, song.file, song.header.at, song.header.at + song.header.size);
  for (const SongChunk& chunk : song.chunks) {
    const auto t = static_cast<std::size_t>(chunk.track);
    if (chunk.track == plan.dumpTrack) {
      const bool written =
          AppendTrackChunk(out, [&] { return AppendDumpTrack(out, song, plan, setupEvents); });
      if (!written) return {std::nullopt, TooLong(chunk.track)};
    } else if (chunk.track >= 0 && plan.firstFollowing[t] && plan.shift > 0) {
      const bool written = AppendTrackChunk(out, [&] {
        return AppendShiftedTrack(out, song, song.tracks[t], *plan.firstFollowing[t], plan.shift);
      });
      if (!written) return {std::nullopt, TooLong(chunk.track)};
    } else {
      AppendRange(out, song.file, chunk.at, chunk.at + chunk.size);
    }
  }
  AppendRange(out, song.file, song.trailingAt, static_cast<std::uint32_t>(song.file.size()));
  return {std::move(out), {}};
}

}  // namespace song
