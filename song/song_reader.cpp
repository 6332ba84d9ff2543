#include "song/song_reader.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>

#include "convert/bulk_dump.h"
#include "smf/block.h"
#include "tables/hex_text.h"

namespace song {
namespace {

// The bytes of a variable-length number at `at`, read from [at, end) and at most five of them:
// 1-4 for a number that can be written back, 5 for a longer one, 0 when it runs to `end`.
std::uint32_t VarLenSize(std::span<const std::uint8_t> file, std::uint32_t at, std::uint32_t end) {
  // The bytes 81 80 00 give 3: the first two have the top bit set and the third ends the number.
  // When `end` comes before such a last byte the result is 0, which callers must tell apart from a
  // size.
  for (std::uint32_t i = 0; i < 5; ++i) {
    if (at + i >= end) return 0;
    if ((file[at + i] & 0x80) == 0) return i + 1;
  }
  return 5;
}

// The data bytes that follow the status of a channel message.
std::uint32_t ChannelDataBytes(std::uint8_t status) {
  const std::uint8_t kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// Checks one track chunk with the scanner, event by event; the scanner itself ends a track at
// damage, so where it stops early the bytes there are looked at once more to say why.
class TrackCheck {
 public:
  TrackCheck(std::span<const std::uint8_t> file, int number, std::uint32_t begin, std::uint32_t end)
      : file_(file), number_(number), begin_(begin), end_(end) {}

  // Fills the track's summary; gives the refusal, or "" when the track reads cleanly.
  // `checkedBytes` (when given) hears every ~64 KB how far the track reads cleanly.
  std::string Check(SongTrack& track, CheckedBytes* checkedBytes) {
    constexpr std::uint32_t kPiece = 64 * 1024;  // well within a core's own cache
    EventScanner scanner(file_.subspan(begin_, end_ - begin_));
    std::uint64_t tick = 0;
    std::uint32_t told = begin_;
    for (;;) {
      // The plain channel messages, most of the track, in the scanner's own loop up to the end
      // of the piece; they pass every check below. Then one event of another kind, checked.
      track.eventCount += scanner.StepChannelMessages(told + kPiece - begin_, tick);
      const auto before = static_cast<std::uint32_t>(begin_ + scanner.Position());
      if (before - told >= kPiece) {
        if (checkedBytes != nullptr) checkedBytes->CheckedUpTo(before);
        told = before;
        continue;
      }
      const std::uint8_t runningStatus = scanner.RunningStatus();
      ScannedEvent scanned;
      if (!scanner.Next(scanned)) return WhyItStops(before, runningStatus);

      const auto dataAt = static_cast<std::uint32_t>(scanned.data.data() - file_.data());
      const bool running = file_[dataAt - 1] < 0x80;  // a delta time's last byte
      const std::uint32_t eventAt = running ? dataAt : dataAt - 1;
      if (eventAt - before > 4) return Where("holds a delta time of more than four bytes", before);
      if (running && scanned.status >= 0xF0) return RunningAfterNonChannel(eventAt);
      if (scanned.status < 0xF0) {
        for (std::uint32_t i = 0; i < scanned.data.size(); ++i) {
          if (scanned.data[i] >= 0x80) {
            return Where("holds a status byte inside a channel message", dataAt + i);
          }
        }
      } else {
        const std::uint32_t lengthAt = scanned.status == 0xFF ? dataAt + 1 : dataAt;
        if (VarLenSize(file_, lengthAt, end_) > 4) {
          return Where("holds a length of more than four bytes", lengthAt);
        }
      }
      tick += scanned.delta;
      if (scanned.status == 0xF0 &&
          ::IsBulkDumpBlock(file_.data() + eventAt,
                            static_cast<std::uint32_t>(dataAt + scanned.data.size() - eventAt))) {
        track.holdsBulkDump = true;
        track.lastBlockIndex = track.eventCount;
      }
      ++track.eventCount;

      if (scanned.status == 0xFF && scanned.data[0] == 0x2F) {
        if (!IsEndOfTrack(scanned) || scanned.data.size() != 2) {
          return Where("holds an End of Track with data", eventAt);
        }
        const auto after = static_cast<std::uint32_t>(begin_ + scanner.Position());
        if (after != end_) return Where("holds bytes after its End of Track", after);
        track.endTick = tick;
        track.dataEnd = end_;
        track.checked = true;
        if (checkedBytes != nullptr) checkedBytes->CheckedUpTo(end_);
        return {};
      }
    }
  }

 private:
  // Why the scanner gave no event at `at`, with `runningStatus` in force before it.
  std::string WhyItStops(std::uint32_t at, std::uint8_t runningStatus) const {
    if (at >= end_) return Where("ends without its End of Track");
    const std::uint32_t deltaSize = VarLenSize(file_, at, end_);
    if (deltaSize == 0) return Where("is cut short in a delta time");
    if (deltaSize > 4) return Where("holds a delta time of more than four bytes", at);
    std::uint32_t p = at + deltaSize;
    if (p >= end_) return Where("is cut short after a delta time");
    std::uint8_t status = file_[p];
    if (status < 0x80) {
      if (runningStatus == 0) return Where("holds a data byte where a status byte belongs", p);
      if (runningStatus >= 0xF0) return RunningAfterNonChannel(p);
      status = runningStatus;
    } else {
      ++p;
    }
    if (status < 0xF0) {
      for (std::uint32_t i = 0; i < ChannelDataBytes(status); ++i, ++p) {
        if (p >= end_) return Where("is cut short in a channel message");
        if (file_[p] >= 0x80) return Where("holds a status byte inside a channel message", p);
      }
    } else if (status == 0xF0 || status == 0xF7) {
      return CutSized(p, "System Exclusive event");
    } else if (status == 0xFF) {
      if (p >= end_) return Where("is cut short in a meta event");
      return CutSized(p + 1, "meta event");
    } else {
      return Where("holds the status byte " + tables::HexByte(status) +
                       ", which has no place in a MIDI file",
                   p - 1);
    }
    return Where("is damaged", at);  // not reached: the scanner reads such an event
  }

  // A length at `lengthAt` whose data runs past the track's end.
  std::string CutSized(std::uint32_t lengthAt, std::string_view what) const {
    // A size of 0 means that the length itself is cut off; it gets the same message as a readable
    // length whose data is missing.
    const std::uint32_t size = VarLenSize(file_, lengthAt, end_);
    if (size > 4) return Where("holds a length of more than four bytes", lengthAt);
    return Where("is cut short in a " + std::string(what));
  }

  std::string RunningAfterNonChannel(std::uint32_t at) const {
    return Where(
               "holds a channel message in running status right after a meta or System Exclusive "
               "event",
               at) +
           ", which readers read differently";
  }

  std::string Where(const std::string& what) const { return TrackName(number_) + " " + what; }
  std::string Where(const std::string& what, std::uint32_t at) const {
    return Where(what) + " (byte " + std::to_string(at) + ")";
  }

  std::span<const std::uint8_t> file_;
  int number_;
  std::uint32_t begin_;
  std::uint32_t end_;
};

SongReading Refuse(std::string reason) { return {std::nullopt, std::move(reason)}; }

}  // namespace

std::string TrackName(int track) { return "track " + std::to_string(track + 1); }

// The size is tested before the two bytes behind the status are read, so a shorter event at the
// end of the file causes no read past it.
bool SongEvent::IsEndOfTrack(std::span<const std::uint8_t> file) const {
  return status == 0xFF && end - eventAt == 3 && file[eventAt + 1] == 0x2F &&
         file[eventAt + 2] == 0x00;
}

// A result of 0 is ambiguous: FF 00 is a meta event of type 0, so a caller that cares has to ask
// IsMeta as well.
std::uint8_t SongEvent::MetaType(std::span<const std::uint8_t> file) const {
  return IsMeta() ? file[eventAt + 1] : 0;
}

// A note stored as 3C 40 under running status 90 comes out as 90 3C 40. The delta time is left
// out, and a System Exclusive or meta event keeps its length bytes.
Bytes SongEvent::Full(std::span<const std::uint8_t> file) const {
  Bytes bytes;
  bytes.reserve(end - eventAt + 1);
  if (runningStatus) bytes.push_back(status);
  bytes.insert(bytes.end(), file.begin() + eventAt, file.begin() + end);
  return bytes;
}

// For FF 51 03 and three data bytes the result starts at the 03; under running status nothing is
// skipped, as the event already begins with data.
std::span<const std::uint8_t> SongEvent::Body(std::span<const std::uint8_t> file) const {
  std::uint32_t from = eventAt + (runningStatus ? 0 : 1);
  if (IsMeta()) ++from;
  return file.subspan(from, end - from);
}

TrackEvents::TrackEvents(const Song& song, const SongTrack& track)
    : file_(song.file),
      dataAt_(track.DataAt()),
      scanner_(song.file.subspan(track.DataAt(), track.dataEnd - track.DataAt())) {}

bool TrackEvents::Next(SongEvent& event) {
  if (ended_) return false;
  const auto before = static_cast<std::uint32_t>(dataAt_ + scanner_.Position());
  ScannedEvent scanned;
  if (!scanner_.Next(scanned)) {
    ended_ = true;  // not in a track that ReadSong took
    return false;
  }
  const auto dataAt = static_cast<std::uint32_t>(scanned.data.data() - file_.data());
  tick_ += scanned.delta;
  event.tick = tick_;
  event.delta = scanned.delta;
  event.deltaAt = before;
  event.runningStatus = file_[dataAt - 1] < 0x80;
  event.eventAt = event.runningStatus ? dataAt : dataAt - 1;
  event.end = static_cast<std::uint32_t>(dataAt + scanned.data.size());
  event.status = scanned.status;
  // Set only after the event is filled in, so the End of Track is still handed out once and the
  // call after it gives false.
  ended_ = IsEndOfTrack(scanned);
  return true;
}

SongReading ReadSongChunks(std::span<const std::uint8_t> file) {
  if (file.size() > 0xFFFFFFFFu) return Refuse("it is larger than 4 GiB");
  const auto size = static_cast<std::uint32_t>(file.size());
  if (size < 14 || LoadBigEndian32(file.data() + 0) != kTagHeader) {
    return Refuse("it does not start with a MIDI file header (MThd)");
  }

  Song song;
  song.file = file;
  std::uint16_t declaredTracks = 0;
  std::uint32_t at = 0;
  // What the chunks or the header say against the file; it holds when no track is damaged.
  const auto refuseAfterTracks = [&](std::string reason) -> SongReading {
    return {std::move(song), std::move(reason)};
  };
  while (at + 8 <= size) {
    const std::uint32_t tag = LoadBigEndian32(file.data() + at);
    const std::uint32_t length = LoadBigEndian32(file.data() + at + 4);
    if (std::uint64_t{at} + 8 + length > size) {
      return refuseAfterTracks("the chunk at byte " + std::to_string(at) +
                               " runs past the end of the file");
    }
    SongChunk chunk{at, length + 8, -1};
    if (at == 0) {
      if (length < 6) return Refuse("its header chunk is shorter than six bytes");
      song.format = LoadBigEndian16(file.data() + 8);
      declaredTracks = LoadBigEndian16(file.data() + 10);
      song.division = LoadBigEndian16(file.data() + 12);
      song.header = chunk;
    } else if (tag == kTagHeader) {
      return refuseAfterTracks("it holds a second header chunk (byte " + std::to_string(at) + ")");
    } else {
      if (tag == kTagTrack) {
        chunk.track = static_cast<int>(song.tracks.size());
        SongTrack track;
        track.chunkAt = at;
        track.dataEnd = at + 8 + length;
        song.tracks.push_back(track);
      }
      song.chunks.push_back(chunk);
    }
    at += chunk.size;
  }
  song.trailingAt = at;

  if (song.format == 2) {
    return refuseAfterTracks(
        "it is of format 2, whose tracks are independent patterns without a common time");
  }
  if (song.format > 2) {
    return refuseAfterTracks("its header names format " + std::to_string(song.format));
  }
  if (song.tracks.size() != declaredTracks) {
    return refuseAfterTracks("its header names " + std::to_string(declaredTracks) +
                             " tracks, but it holds " + std::to_string(song.tracks.size()));
  }
  const bool smpte = (song.division & 0x8000) != 0;
  if ((!smpte && song.division == 0) || (smpte && (song.division & 0xFF) == 0)) {
    return refuseAfterTracks("its division is 0 ticks");
  }
  return {std::move(song), {}};
}

std::string CheckTrack(Song& song, std::size_t track, CheckedBytes* checkedBytes) {
  SongTrack& summary = song.tracks[track];
  if (summary.checked) return {};
  SongTrack checked;
  checked.chunkAt = summary.chunkAt;
  TrackCheck check(song.file, static_cast<int>(track), summary.DataAt(), summary.dataEnd);
  std::string damage = check.Check(checked, checkedBytes);
  if (damage.empty()) summary = checked;
  return damage;
}

std::string CheckTracks(Song& song, unsigned threads) {
  const std::size_t count = song.tracks.size();
  if (threads <= 1 || count <= 1) {
    for (std::size_t t = 0; t < count; ++t) {
      if (std::string damage = CheckTrack(song, t); !damage.empty()) return damage;
    }
    return {};
  }
  // Each thread takes the next track in file order; each writes only its own track's summary
  // and refusal. Past a damaged track none is started: the refusal is that track's or an
  // earlier one's.
  std::vector<std::string> damage(count);
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> firstDamaged{count};
  std::mutex failed;
  std::exception_ptr failure;
  const auto work = [&] {
    try {
      for (std::size_t t = next++; t < count && t < firstDamaged; t = next++) {
        damage[t] = CheckTrack(song, t);
        if (damage[t].empty()) continue;
        for (std::size_t first = firstDamaged; t < first;) {
          if (firstDamaged.compare_exchange_weak(first, t)) break;
        }
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failed);
      if (!failure) failure = std::current_exception();
      firstDamaged = 0;  // the others stop too
    }
  };
  std::vector<std::thread> workers;
  try {
    workers.reserve(threads - 1);
    for (unsigned i = 1; i < threads; ++i) workers.emplace_back(work);
  } catch (...) {
    // No room for another thread: those that started and this one do the work.
  }
  work();
  for (std::thread& worker : workers) worker.join();
  if (failure) std::rethrow_exception(failure);
  for (std::string& reason : damage) {
    if (!reason.empty()) return std::move(reason);
  }
  return {};
}

unsigned CheckThreads(const Song& song) {
  constexpr std::uint64_t kBytesPerThread = 2 << 20;
  constexpr unsigned kMostThreads = 8;
  std::uint64_t bytes = 0;
  for (const SongTrack& track : song.tracks) bytes += track.dataEnd - track.DataAt();
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  const std::uint64_t threads = std::min<std::uint64_t>(
      {bytes / kBytesPerThread, song.tracks.size(), processors, kMostThreads});
  return static_cast<unsigned>(std::max<std::uint64_t>(threads, 1));
}

SongReading ReadSong(std::span<const std::uint8_t> file) {
  SongReading reading = ReadSongChunks(file);
  if (!reading.song) return reading;
  if (std::string damage = CheckTracks(*reading.song); !damage.empty()) {
    return Refuse(std::move(damage));
  }
  if (!reading.refusal.empty()) return Refuse(std::move(reading.refusal));
  return reading;
}

}  // namespace song
