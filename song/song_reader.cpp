#include "song/song_reader.h"

#include <string_view>

namespace song {
namespace {

std::uint32_t LoadBigEndian32(std::span<const std::uint8_t> file, std::uint64_t at) {
  return (std::uint32_t{file[at]} << 24) | (std::uint32_t{file[at + 1]} << 16) |
         (std::uint32_t{file[at + 2]} << 8) | std::uint32_t{file[at + 3]};
}

std::uint16_t LoadBigEndian16(std::span<const std::uint8_t> file, std::uint64_t at) {
  return static_cast<std::uint16_t>((file[at] << 8) | file[at + 1]);
}

// A variable-length number of at most four bytes, read from [at, end).
struct VarLen {
  enum class Status { Ok, CutShort, TooLong };
  Status status = Status::Ok;
  std::uint32_t value = 0;
  std::uint32_t size = 0;
};

VarLen ReadVarLen(std::span<const std::uint8_t> file, std::uint32_t at, std::uint32_t end) {
  VarLen number;
  for (std::uint32_t i = 0; i < 4; ++i) {
    if (at + i >= end) {
      number.status = VarLen::Status::CutShort;
      return number;
    }
    const std::uint8_t byte = file[at + i];
    number.value = (number.value << 7) | (byte & 0x7Fu);
    if ((byte & 0x80) == 0) {
      number.size = i + 1;
      return number;
    }
  }
  number.status = VarLen::Status::TooLong;
  return number;
}

// Data bytes that follow the status of a channel message.
std::uint32_t ChannelDataBytes(std::uint8_t status) {
  const std::uint8_t kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

class TrackReader {
 public:
  TrackReader(std::span<const std::uint8_t> file, int number, std::uint32_t begin,
              std::uint32_t end)
      : file_(file), number_(number), at_(begin), end_(end) {}

  // Reads the track into `track`; gives the refusal, or "" when the track read cleanly.
  std::string Read(SongTrack& track) {
    std::uint64_t tick = 0;
    std::uint8_t channelStatus = 0;  // the running status in force, 0 for none
    bool lastNonChannel = false;     // the event before was a meta or System Exclusive event
    while (true) {
      if (at_ >= end_) return Where("ends without its End of Track");
      SongEvent event;
      event.deltaAt = at_;
      const VarLen delta = ReadVarLen(file_, at_, end_);
      if (delta.status == VarLen::Status::CutShort) return Where("is cut short in a delta time");
      if (delta.status == VarLen::Status::TooLong) {
        return Where("holds a delta time of more than four bytes", at_);
      }
      at_ += delta.size;
      if (at_ >= end_) return Where("is cut short after a delta time");
      tick += delta.value;
      event.tick = tick;
      event.delta = delta.value;
      event.eventAt = at_;

      const std::uint8_t first = file_[at_];
      if ((first & 0x80) == 0) {
        if (channelStatus == 0) return Where("holds a data byte where a status byte belongs", at_);
        event.status = channelStatus;
        event.runningStatus = true;
        event.afterNonChannel = lastNonChannel;
      } else {
        event.status = first;
        ++at_;
      }

      std::string damage;
      if (event.IsChannel()) {
        damage = ReadChannelData(event.status);
        channelStatus = event.status;
        lastNonChannel = false;
      } else if (event.status == 0xF0 || event.status == 0xF7) {
        damage = ReadSized(at_, "System Exclusive event");
        lastNonChannel = true;
      } else if (event.status == 0xFF) {
        if (at_ >= end_) return Where("is cut short in a meta event");
        ++at_;  // the type
        damage = ReadSized(at_, "meta event");
        lastNonChannel = true;
      } else {
        return Where("holds the status byte " + HexByte(event.status) +
                         ", which has no place in a MIDI file",
                     event.eventAt);
      }
      if (!damage.empty()) return damage;
      event.end = at_;
      track.events.push_back(event);

      if (event.IsMeta() && file_[event.eventAt + 1] == 0x2F) {
        if (!event.IsEndOfTrack(file_))
          return Where("holds an End of Track with data", event.eventAt);
        if (at_ != end_) return Where("holds bytes after its End of Track", at_);
        return {};
      }
    }
  }

 private:
  std::string ReadChannelData(std::uint8_t status) {
    const std::uint32_t count = ChannelDataBytes(status);
    for (std::uint32_t i = 0; i < count; ++i) {
      if (at_ >= end_) return Where("is cut short in a channel message");
      if ((file_[at_] & 0x80) != 0) {
        return Where("holds a status byte inside a channel message", at_);
      }
      ++at_;
    }
    return {};
  }

  // A variable-length length, then that many bytes.
  std::string ReadSized(std::uint32_t lengthAt, std::string_view what) {
    const VarLen length = ReadVarLen(file_, lengthAt, end_);
    if (length.status == VarLen::Status::CutShort) {
      return Where("is cut short in a " + std::string(what));
    }
    if (length.status == VarLen::Status::TooLong) {
      return Where("holds a length of more than four bytes", lengthAt);
    }
    const std::uint64_t dataEnd = std::uint64_t{lengthAt} + length.size + length.value;
    if (dataEnd > end_) return Where("is cut short in a " + std::string(what));
    at_ = static_cast<std::uint32_t>(dataEnd);
    return {};
  }

  static std::string HexByte(std::uint8_t byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[byte >> 4], kDigits[byte & 0x0F]};
  }

  // Tracks are numbered for people from 1, as sequencers show them.
  std::string Where(const std::string& what) const {
    return "track " + std::to_string(number_ + 1) + " " + what;
  }
  std::string Where(const std::string& what, std::uint32_t at) const {
    return Where(what) + " (byte " + std::to_string(at) + ")";
  }

  std::span<const std::uint8_t> file_;
  int number_;
  std::uint32_t at_;
  std::uint32_t end_;
};

SongReading Refuse(std::string reason) { return {std::nullopt, std::move(reason)}; }

}  // namespace

bool SongEvent::IsEndOfTrack(std::span<const std::uint8_t> file) const {
  return status == 0xFF && end - eventAt == 3 && file[eventAt + 1] == 0x2F &&
         file[eventAt + 2] == 0x00;
}

Bytes SongEvent::Full(std::span<const std::uint8_t> file) const {
  Bytes bytes;
  bytes.reserve(end - eventAt + 1);
  if (runningStatus) bytes.push_back(status);
  bytes.insert(bytes.end(), file.begin() + eventAt, file.begin() + end);
  return bytes;
}

std::span<const std::uint8_t> SongEvent::Body(std::span<const std::uint8_t> file) const {
  std::uint32_t from = eventAt + (runningStatus ? 0 : 1);
  if (IsMeta()) ++from;
  return file.subspan(from, end - from);
}

SongReading ReadSong(std::span<const std::uint8_t> file) {
  if (file.size() > 0xFFFFFFFFu) return Refuse("it is larger than 4 GiB");
  const auto size = static_cast<std::uint32_t>(file.size());
  if (size < 14 || LoadBigEndian32(file, 0) != kTagHeader) {
    return Refuse("it does not start with a MIDI file header (MThd)");
  }

  Song song;
  song.file = file;
  std::uint16_t declaredTracks = 0;
  std::uint32_t at = 0;
  while (at + 8 <= size) {
    const std::uint32_t tag = LoadBigEndian32(file, at);
    const std::uint32_t length = LoadBigEndian32(file, at + 4);
    if (std::uint64_t{at} + 8 + length > size) {
      return Refuse("the chunk at byte " + std::to_string(at) + " runs past the end of the file");
    }
    SongChunk chunk{at, length + 8, -1};
    if (at == 0) {
      if (length < 6) return Refuse("its header chunk is shorter than six bytes");
      song.format = LoadBigEndian16(file, 8);
      declaredTracks = LoadBigEndian16(file, 10);
      song.division = LoadBigEndian16(file, 12);
      song.header = chunk;
    } else if (tag == kTagHeader) {
      return Refuse("it holds a second header chunk (byte " + std::to_string(at) + ")");
    } else {
      if (tag == kTagTrack) {
        chunk.track = static_cast<int>(song.tracks.size());
        SongTrack track;
        track.chunkAt = at;
        TrackReader reader(file, chunk.track, at + 8, at + 8 + length);
        std::string damage = reader.Read(track);
        if (!damage.empty()) return Refuse(std::move(damage));
        song.tracks.push_back(std::move(track));
      }
      song.chunks.push_back(chunk);
    }
    at += chunk.size;
  }
  song.trailingAt = at;

  if (song.format == 2) {
    return Refuse("it is of format 2, whose tracks are independent patterns without a common time");
  }
  if (song.format > 2) return Refuse("its header names format " + std::to_string(song.format));
  if (song.tracks.size() != declaredTracks) {
    return Refuse("its header names " + std::to_string(declaredTracks) + " tracks, but it holds " +
                  std::to_string(song.tracks.size()));
  }
  const bool smpte = (song.division & 0x8000) != 0;
  if ((!smpte && song.division == 0) || (smpte && (song.division & 0xFF) == 0)) {
    return Refuse("its division is 0 ticks");
  }
  return {std::move(song), {}};
}

}  // namespace song
