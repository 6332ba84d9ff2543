#include "song/song_writer.h"

#include <algorithm>
#include <climits>
#include <new>

#include "smf/block.h"

namespace song {
namespace {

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
  for (std::size_t i = 0; i < 4; ++i) {
    out[lengthAt + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
  }
  return true;
}

std::string TooLong(int track) {
  return "moving " + TrackName(track) + " would need a delta time longer than a MIDI file can hold";
}

// A delta time of the file, from `from` to `to` (the event's first byte), written anew.
struct DeltaChange {
  std::uint32_t from = 0;
  std::uint32_t to = 0;
  std::uint8_t bytes[4] = {};
  std::uint16_t size = 0;
};

// A track that is not the dump track: its bytes as they stand, the delta time of the first
// event that moves for the start (by `startShift`) and of the first that follows the set-up at
// T (by `shift` more) made longer. Either may be missing; they may be one event. Gives the
// changes in file order, or false when a delta time grows too long to be written.
bool ShiftedDeltas(const std::optional<SongEvent>& startMoved, std::uint64_t startShift,
                   const std::optional<SongEvent>& following, std::uint64_t shift,
                   std::vector<DeltaChange>& changes) {
  struct Change {
    const SongEvent* event;
    std::uint64_t by;
  };
  Change moves[2] = {{nullptr, 0}, {nullptr, 0}};
  std::size_t count = 0;
  if (startMoved && startShift > 0) moves[count++] = {&*startMoved, startShift};
  if (following && shift > 0) {
    // With the set-up at tick 0, the first event that follows it may be one of the meta events
    // at tick 0 before the first that moves for the start: those stay at tick 0, and the first
    // that moves takes both shifts.
    if (count > 0 && moves[0].event->deltaAt >= following->deltaAt) {
      moves[0].by += shift;
    } else {
      moves[count++] = {&*following, shift};
    }
  }
  changes.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t delta = moves[i].event->delta + moves[i].by;
    if (delta > static_cast<std::uint64_t>(kVarLenMax)) return false;
    DeltaChange change;
    change.from = moves[i].event->deltaAt;
    change.to = moves[i].event->eventAt;
    change.size = WriteVarLen(change.bytes, static_cast<std::int32_t>(delta));
    changes.push_back(change);
  }
  return true;
}

// Copies a track's bytes to the image, its changed delta times in place of the old ones: as far
// as the check has come (so that each piece is copied while it is in the cache), or all at once.
class TrackCopy : public CheckedBytes {
 public:
  TrackCopy(Bytes& out, std::span<const std::uint8_t> file, std::uint32_t from,
            const std::vector<DeltaChange>& changes)
      : out_(out), file_(file), at_(from), changes_(changes) {}

  void CheckedUpTo(std::uint32_t upTo) override {
    for (; next_ < changes_.size() && changes_[next_].from < upTo; ++next_) {
      const DeltaChange& change = changes_[next_];
      AppendRange(out_, file_, at_, change.from);
      out_.insert(out_.end(), change.bytes, change.bytes + change.size);
      at_ = change.to;
    }
    if (at_ < upTo) {
      AppendRange(out_, file_, at_, upTo);
      at_ = upTo;
    }
  }

 private:
  Bytes& out_;
  std::span<const std::uint8_t> file_;
  std::uint32_t at_;
  const std::vector<DeltaChange>& changes_;
  std::size_t next_ = 0;
};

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
    if (delta > static_cast<std::uint64_t>(kVarLenMax)) return false;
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
    if (track.checked && index > plan.lastBlockIndex) {
      // Past the last block every event keeps its delta time and its running status (the
      // event written before it is the file's own), so the rest stands as it is.
      AppendRange(out, song.file, event.end, track.dataEnd);
      return true;
    }
  } while (++index, events.Next(event));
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

namespace {

// Writes the song; with `checking` (the same song), each track not checked yet is checked as
// it is written.
SongWriting Write(const Song& song, Song* checking, const SongPlan& plan,
                  const std::vector<Bytes>& startEvents, const std::vector<Bytes>& setupEvents,
                  platform::MemPool* memory) {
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
  std::string tooLong;  // past it the tracks are only checked
  std::vector<DeltaChange> changes;
  for (const SongChunk& chunk : song.chunks) {
    if (chunk.track < 0) {
      if (tooLong.empty()) AppendRange(out, song.file, chunk.at, chunk.at + chunk.size);
      continue;
    }
    // One chunk of the song; a refusal ends the writing.
    const auto one = [&]() -> std::optional<SongWriting> {
      const auto t = static_cast<std::size_t>(chunk.track);
      const SongTrack& track = song.tracks[t];
      const auto check = [&](CheckedBytes* copy) {
        return checking != nullptr ? CheckTrack(*checking, t, copy) : std::string();
      };
      const auto damaged = [](std::string damage) {
        SongWriting writing;
        writing.refusal = std::move(damage);
        writing.damaged = true;
        return writing;
      };
      if (!tooLong.empty()) {
        if (std::string damage = check(nullptr); !damage.empty()) return damaged(std::move(damage));
        return std::nullopt;
      }
      const bool rewritten = chunk.track == plan.dumpTrack || plan.MovesNotes(t);
      if (rewritten) {
        // Written event by event: the track is checked first.
        if (std::string damage = check(nullptr); !damage.empty()) return damaged(std::move(damage));
        const bool written = AppendTrackChunk(out, [&] {
          return chunk.track == plan.dumpTrack
                     ? AppendDumpTrack(out, song, plan, startEvents, setupEvents)
                     : AppendTrackWithNotes(out, song, plan, t);
        });
        if (!written) tooLong = TooLong(chunk.track);
        return std::nullopt;
      }
      const std::optional<SongEvent> none;
      const std::optional<SongEvent>& moved = plan.firstMoved.empty() ? none : plan.firstMoved[t];
      if (!ShiftedDeltas(moved, plan.startShift, plan.firstFollowing[t], plan.shift, changes)) {
        tooLong = TooLong(chunk.track);
        if (std::string damage = check(nullptr); !damage.empty()) return damaged(std::move(damage));
        return std::nullopt;
      }
      // Its bytes as they stand but for those delta times, copied as they are checked.
      std::string damage;
      AppendTrackChunk(out, [&] {
        TrackCopy copy(out, song.file, track.DataAt(), changes);
        if (checking != nullptr && !checking->tracks[t].checked) {
          damage = check(&copy);
        } else {
          copy.CheckedUpTo(track.dataEnd);
        }
        return true;
      });
      if (!damage.empty()) return damaged(std::move(damage));
      return std::nullopt;
    };
    if (std::optional<SongWriting> refused = one()) return std::move(*refused);
    if (tooLong.empty() && chunk.track == lastTrack && !AppendTrackChunk(out, [&] {
          return AppendSetupTrack(out, plan, startEvents, setupEvents);
        })) {
      tooLong = TooLong(plan.dumpTrack);
    }
  }
  if (!tooLong.empty()) return {std::nullopt, std::move(tooLong)};
  AppendRange(out, song.file, song.trailingAt, static_cast<std::uint32_t>(song.file.size()));
  return {std::move(out), {}};
}

}  // namespace

SongWriting WriteSong(const Song& song, const SongPlan& plan, const std::vector<Bytes>& startEvents,
                      const std::vector<Bytes>& setupEvents, platform::MemPool* memory) {
  return Write(song, nullptr, plan, startEvents, setupEvents, memory);
}

SongWriting CheckAndWriteSong(Song& song, const SongPlan& plan,
                              const std::vector<Bytes>& startEvents,
                              const std::vector<Bytes>& setupEvents, platform::MemPool* memory) {
  return Write(song, &song, plan, startEvents, setupEvents, memory);
}

}  // namespace song
