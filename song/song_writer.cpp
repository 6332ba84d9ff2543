#include "song/song_writer.h"

#include <algorithm>

#include "smf/block.h"

namespace song {
namespace {

constexpr std::uint64_t kVarLenMax = 0x0FFFFFFF;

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

// Appends "MTrk", the length and the data.
void AppendTrackChunk(Bytes& out, const Bytes& data) {
  for (char c : {'M', 'T', 'r', 'k'}) out.push_back(static_cast<std::uint8_t>(c));
  AppendBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
}

std::string TooLong(int track) {
  return "moving track " + std::to_string(track) +
         " would need a delta time longer than a MIDI file can hold";
}

// A track that is not the dump track: its bytes as they stand, the delta time of its first
// moved event made longer by the shift.
std::optional<Bytes> ShiftedTrack(const Song& song, const SongTrack& track, std::size_t first,
                                  std::uint64_t shift) {
  const std::uint32_t dataAt = track.chunkAt + 8;
  const std::uint32_t dataEnd = track.events.back().end;
  Bytes data;
  data.reserve(dataEnd - dataAt + 4);
  const SongEvent& moved = track.events[first];
  const std::uint64_t delta = moved.delta + shift;
  if (delta > kVarLenMax) return std::nullopt;
  AppendRange(data, song.file, dataAt, moved.deltaAt);
  AppendVarLen(data, static_cast<std::uint32_t>(delta));
  AppendRange(data, song.file, moved.eventAt, dataEnd);
  return data;
}

// The dump track written anew. Each kept event keeps its bytes; its status byte is left out
// only where the file left it out and the event written before it is a channel message of the
// same status, and its delta time keeps its bytes where its value stays.
class DumpTrackWriter {
 public:
  explicit DumpTrackWriter(std::span<const std::uint8_t> file) : file_(file) {}

  bool AddKept(const SongEvent& event, std::uint64_t tick) {
    if (!AddDelta(tick, &event)) return false;
    const bool omitStatus = event.runningStatus && lastStatus_ == event.status;
    if (event.runningStatus && !omitStatus) data_.push_back(event.status);
    AppendRange(data_, file_, event.eventAt, event.end);
    lastStatus_ = event.IsChannel() ? event.status : 0;
    return true;
  }

  bool AddNew(const Bytes& event, std::uint64_t tick) {
    if (!AddDelta(tick, nullptr)) return false;
    data_.insert(data_.end(), event.begin(), event.end());
    lastStatus_ = !event.empty() && event[0] < 0xF0 ? event[0] : 0;
    return true;
  }

  std::uint64_t Now() const { return now_; }
  const Bytes& data() const { return data_; }

 private:
  bool AddDelta(std::uint64_t tick, const SongEvent* original) {
    const std::uint64_t delta = tick - now_;
    if (delta > kVarLenMax) return false;
    if (original != nullptr && original->delta == delta) {
      AppendRange(data_, file_, original->deltaAt, original->eventAt);
    } else {
      AppendVarLen(data_, static_cast<std::uint32_t>(delta));
    }
    now_ = tick;
    return true;
  }

  std::span<const std::uint8_t> file_;
  Bytes data_;
  std::uint64_t now_ = 0;
  std::uint8_t lastStatus_ = 0;  // the channel status in force, 0 after other events
};

std::optional<Bytes> DumpTrack(const Song& song, const SongPlan& plan,
                               const std::vector<Bytes>& setupEvents) {
  const SongTrack& track = song.tracks[static_cast<std::size_t>(plan.dumpTrack)];
  const std::size_t first = plan.firstFollowing[static_cast<std::size_t>(plan.dumpTrack)];
  DumpTrackWriter writer(song.file);
  for (std::size_t i = 0; i < first; ++i) {
    if (!writer.AddKept(track.events[i], track.events[i].tick)) return std::nullopt;
  }
  for (std::size_t i = 0; i < setupEvents.size(); ++i) {
    if (!writer.AddNew(setupEvents[i], plan.setupTicks[i])) return std::nullopt;
  }
  for (std::size_t i = first; i + 1 < track.events.size(); ++i) {
    if (plan.removed[i]) continue;
    if (!writer.AddKept(track.events[i], track.events[i].tick + plan.shift)) return std::nullopt;
  }
  // The End of Track moves with the events and stays after the last of them.
  const SongEvent& end = track.events.back();
  if (!writer.AddKept(end, std::max(end.tick + plan.shift, writer.Now()))) return std::nullopt;
  return writer.data();
}

}  // namespace

SongWriting WriteSong(const Song& song, const SongPlan& plan,
                      const std::vector<Bytes>& setupEvents) {
  Bytes out;
  out.reserve(song.file.size() + setupEvents.size() * 12);
  AppendRange(out, song.file, song.header.at, song.header.at + song.header.size);
  for (const SongChunk& chunk : song.chunks) {
    const bool moves = chunk.track >= 0 &&
                       plan.firstFollowing[static_cast<std::size_t>(chunk.track)] <
                           song.tracks[static_cast<std::size_t>(chunk.track)].events.size() &&
                       plan.shift > 0;
    if (chunk.track == plan.dumpTrack) {
      std::optional<Bytes> data = DumpTrack(song, plan, setupEvents);
      if (!data) return {std::nullopt, TooLong(chunk.track)};
      AppendTrackChunk(out, *data);
    } else if (moves) {
      const auto t = static_cast<std::size_t>(chunk.track);
      std::optional<Bytes> data =
          ShiftedTrack(song, song.tracks[t], plan.firstFollowing[t], plan.shift);
      if (!data) return {std::nullopt, TooLong(chunk.track)};
      AppendTrackChunk(out, *data);
    } else {
      AppendRange(out, song.file, chunk.at, chunk.at + chunk.size);
    }
  }
  AppendRange(out, song.file, song.trailingAt, static_cast<std::uint32_t>(song.file.size()));
  return {std::move(out), {}};
}

}  // namespace song
