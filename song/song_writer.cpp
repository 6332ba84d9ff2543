#include "song/song_writer.h"

#include <algorithm>
#include <climits>
#include <new>

#include "smf/block.h"

namespace song {
namespace {

constexpr std::uint64_t kVarLenMax = 0x0FFFFFFF;
// The set-up's own track: its name, as a sequencer shows it, and its end.
const Bytes kSetupTrackName = {0xFF, 0x03, 0x06, 'S', 'e', 't', '-', 'u', 'p'};
const Bytes kEndOfTrack = {0xFF, 0x2F, 0x00};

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

// A track that is not the dump track: its bytes as they stand, the delta time of the first
// event that moves for the start (by `startShift`) and of the first that follows the set-up at
// T (by `shift` more) made longer. Either may be missing; they may be one event.
bool AppendShiftedTrack(Bytes& out, const Song& song, const SongTrack& track,
                        const std::optional<SongEvent>& startMoved, std::uint64_t startShift,
                        const std::optional<SongEvent>& following, std::uint64_t shift) {
  struct Change {
    const SongEvent* event;
    std::uint64_t by;
  };
  Change changes[2] = {{nullptr, 0}, {nullptr, 0}};
  std::size_t count = 0;
  if (startMoved && startShift > 0) changes[count++] = {&*startMoved, startShift};
  if (following && shift > 0) {
    // With the set-up at tick 0, the first event that follows it may be one of the meta events
    // at tick 0 before the first that moves for the start: those stay at tick 0, and the first
    // that moves takes both shifts.
    if (count > 0 && changes[0].event->deltaAt >= following->deltaAt) {
      changes[0].by += shift;
    } else {
      changes[count++] = {&*following, shift};
    }
  }
  std::uint32_t at = track.DataAt();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t delta = changes[i].event->delta + changes[i].by;
    if (delta > kVarLenMax) return false;
    AppendRange(out, song.file, at, changes[i].event->deltaAt);
    AppendVarLen(out, static_cast<std::uint32_t>(delta));
    at = changes[i].event->eventAt;
  }
  AppendRange(out, song.file, at, track.dataEnd);
  return true;
}

// A track written anew, event by event (the dump track, and a track whose notes at T follows
// the set-up). Each kept event keeps its bytes; its status byte is left out only where the
// file left it out and the event written before it is a channel message of the same status,
// and its delta time keeps its bytes where its value stays.
class TrackWriter {
 public:
  TrackWriter(Bytes& out, std::span<const std::uint8_t> file) : out_(out), file_(file) {}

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
                     const std::vector<Bytes>& startEvents, const std::vector<Bytes>& setupEvents) {
  const SongTrack& track = song.tracks[static_cast<std::size_t>(plan.dumpTrack)];
  const auto dump = static_cast<std::size_t>(plan.dumpTrack);
  const SongEvent& firstBlock = *plan.firstFollowing[dump];
  // The events before the first that moves for the start: meta events at tick 0.
  const std::uint32_t movedAt = plan.firstMoved.empty() || !plan.firstMoved[dump]
                                    ? firstBlock.deltaAt
                                    : plan.firstMoved[dump]->deltaAt;
  TrackWriter writer(out, song.file);
  TrackEvents events(song, track);
  SongEvent event;
  bool more = events.Next(event);
  std::uint64_t index = 0;
  std::vector<SongEvent> notes;
  for (; more && event.deltaAt < movedAt; more = events.Next(event), ++index) {
    if (plan.Follows(dump, index)) {
      notes.push_back(event);
    } else if (!writer.AddKept(event, event.tick)) {
      return false;
    }
  }
  for (std::size_t i = 0; i < startEvents.size(); ++i) {
    if (!writer.AddNew(startEvents[i], plan.startTicks[i])) return false;
  }
  // The events before the first block, but for the notes at T: it follows the set-up.
  for (; more && event.deltaAt < firstBlock.deltaAt; more = events.Next(event), ++index) {
    if (plan.Follows(dump, index)) {
      notes.push_back(event);
    } else if (!writer.AddKept(event, event.tick + plan.startShift)) {
      return false;
    }
  }
  for (std::size_t i = 0; i < setupEvents.size(); ++i) {
    if (!writer.AddNew(setupEvents[i], plan.setupTicks[i] + plan.startShift)) return false;
  }
  for (const SongEvent& played : notes) {
    if (!writer.AddKept(played, played.tick + plan.startShift + plan.shift)) return false;
  }
  // From the first block on (`event` holds it), every event but the blocks, moved.
  do {
    if (RemovedFromSong(song, plan, event)) continue;
    // The End of Track moves with the events and stays after the last of them.
    const std::uint64_t tick = event.tick + plan.startShift + plan.shift;
    const bool end = event.IsEndOfTrack(song.file);
    if (!writer.AddKept(event, end ? std::max(tick, writer.Now()) : tick)) return false;
  } while (events.Next(event));
  return true;
}

// A track but the dump track whose notes at T follows the set-up: written event by event, the
// events that stay first, then those notes, then the events from its first following one on
// (its End of Track last in any case), each moved as the plan moves it.
bool AppendTrackWithNotes(Bytes& out, const Song& song, const SongPlan& plan, std::size_t t) {
  const SongEvent* startMoved =
      plan.firstMoved.empty() || !plan.firstMoved[t] ? nullptr : &*plan.firstMoved[t];
  TrackWriter writer(out, song.file);
  TrackEvents events(song, song.tracks[t]);
  std::vector<SongEvent> notes;
  bool notesWritten = false;
  std::uint64_t index = 0;
  for (SongEvent event; events.Next(event); ++index) {
    const bool following = index >= plan.followingIndex[t];
    if (!following && plan.Follows(t, index)) {
      notes.push_back(event);
      continue;
    }
    const bool end = event.IsEndOfTrack(song.file);
    if ((following || end) && !notesWritten) {
      for (const SongEvent& played : notes) {
        if (!writer.AddKept(played, played.tick + plan.startShift + plan.shift)) return false;
      }
      notesWritten = true;
    }
    const bool movedForStart = startMoved != nullptr && event.deltaAt >= startMoved->deltaAt;
    std::uint64_t tick =
        event.tick + (movedForStart ? plan.startShift : 0) + (following ? plan.shift : 0);
    if (end) tick = std::max(tick, writer.Now());
    if (!writer.AddKept(event, tick)) return false;
  }
  return true;
}

// The track of its own that the set-up goes into after the song's tracks: its name, the
// System On messages for the start, the set-up, its End of Track after the last of them.
bool AppendSetupTrack(Bytes& out, const SongPlan& plan, const std::vector<Bytes>& startEvents,
                      const std::vector<Bytes>& setupEvents) {
  TrackWriter writer(out, {});
  if (!writer.AddNew(kSetupTrackName, 0)) return false;
  for (std::size_t i = 0; i < startEvents.size(); ++i) {
    if (!writer.AddNew(startEvents[i], plan.startTicks[i])) return false;
  }
  for (std::size_t i = 0; i < setupEvents.size(); ++i) {
    if (!writer.AddNew(setupEvents[i], plan.setupTicks[i] + plan.startShift)) return false;
  }
  return writer.AddNew(kEndOfTrack, writer.Now());
}

// Enough room for the whole song: the input, the set-up events with their delta times, a
// delta time of four bytes more in every track, a status byte more after every removed
// block and two more for every event of the notes at T that moves.
std::size_t SongSizeBound(const Song& song, const SongPlan& plan,
                          const std::vector<Bytes>& startEvents,
                          const std::vector<Bytes>& setupEvents) {
  std::size_t size = song.file.size() + 8 * song.tracks.size() + plan.removedBlocks + 2;
  for (const std::vector<std::uint64_t>& notes : plan.notesAtStart) size += 2 * notes.size();
  for (const Bytes& event : startEvents) size += event.size() + 4;
  for (const Bytes& event : setupEvents) size += event.size() + 4;
  if (plan.ownTrack) size += 8 + kSetupTrackName.size() + kEndOfTrack.size() + 8;
  return size;
}

}  // namespace

SongWriting WriteSong(const Song& song, const SongPlan& plan, const std::vector<Bytes>& startEvents,
                      const std::vector<Bytes>& setupEvents, platform::MemPool* memory) {
  // One image, written in place: the song's memory is the input and the output, no more.
  Bytes out;
  Reserve(out, SongSizeBound(song, plan, startEvents, setupEvents), memory);
  AppendRange(out, song.file, song.header.at, song.header.at + song.header.size);
  // A track of its own counts in the header, and goes after the song's last track.
  int lastTrack = -1;
  if (plan.ownTrack) {
    const std::size_t count = song.tracks.size() + 1;
    out[song.header.at + 10] = static_cast<std::uint8_t>(count >> 8);
    out[song.header.at + 11] = static_cast<std::uint8_t>(count);
    lastTrack = static_cast<int>(song.tracks.size()) - 1;
    if (lastTrack < 0 && !AppendTrackChunk(out, [&] {
          return AppendSetupTrack(out, plan, startEvents, setupEvents);
        })) {
      return {std::nullopt, TooLong(plan.dumpTrack)};
    }
  }
  for (const SongChunk& chunk : song.chunks) {
    const auto t = static_cast<std::size_t>(chunk.track);
    if (chunk.track == plan.dumpTrack) {
      const bool written = AppendTrackChunk(
          out, [&] { return AppendDumpTrack(out, song, plan, startEvents, setupEvents); });
      if (!written) return {std::nullopt, TooLong(chunk.track)};
    } else if (chunk.track >= 0 && plan.MovesNotes(t)) {
      const bool written =
          AppendTrackChunk(out, [&] { return AppendTrackWithNotes(out, song, plan, t); });
      if (!written) return {std::nullopt, TooLong(chunk.track)};
    } else if (chunk.track >= 0 &&
               ((plan.firstFollowing[t] && plan.shift > 0) ||
                (!plan.firstMoved.empty() && plan.firstMoved[t] && plan.startShift > 0))) {
      const std::optional<SongEvent> none;
      const std::optional<SongEvent>& moved = plan.firstMoved.empty() ? none : plan.firstMoved[t];
      const bool written = AppendTrackChunk(out, [&] {
        return AppendShiftedTrack(out, song, song.tracks[t], moved, plan.startShift,
                                  plan.firstFollowing[t], plan.shift);
      });
      if (!written) return {std::nullopt, TooLong(chunk.track)};
    } else {
      AppendRange(out, song.file, chunk.at, chunk.at + chunk.size);
    }
    if (chunk.track >= 0 && chunk.track == lastTrack && !AppendTrackChunk(out, [&] {
          return AppendSetupTrack(out, plan, startEvents, setupEvents);
        })) {
      return {std::nullopt, TooLong(plan.dumpTrack)};
    }
  }
  AppendRange(out, song.file, song.trailingAt, static_cast<std::uint32_t>(song.file.size()));
  return {std::move(out), {}};
}

}  // namespace song
