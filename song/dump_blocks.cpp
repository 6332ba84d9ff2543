#include "song/dump_blocks.h"

namespace song {

bool IsBulkDumpBlock(std::span<const std::uint8_t> event) {
  if (event.size() < 2 || event[0] != 0xF0) return false;
  // The length, then the maker, device and model bytes within what the event holds.
  std::uint32_t length = 0;
  std::size_t at = 1;
  for (; at < event.size() && at <= 4; ++at) {
    length = (length << 7) | (event[at] & 0x7Fu);
    if ((event[at] & 0x80) == 0) break;
  }
  if (at >= event.size() || (event[at] & 0x80) != 0) return false;
  const std::span<const std::uint8_t> body = event.subspan(at + 1);
  if (body.size() < 3 || length < 3) return false;
  return body[0] == 0x43 && (body[1] & 0xF0) == 0 && body[2] == 0x4C;
}

bool IsBulkDumpBlock(const Song& song, const SongEvent& event) {
  if (event.status != 0xF0) return false;
  return IsBulkDumpBlock(song.file.subspan(event.eventAt, event.end - event.eventAt));
}

bool HoldsBulkDump(const Song& song, const SongTrack& track) {
  for (const SongEvent& event : track.events) {
    if (IsBulkDumpBlock(song, event)) return true;
  }
  return false;
}

int FirstDumpTrack(const Song& song) {
  for (std::size_t t = 0; t < song.tracks.size(); ++t) {
    if (HoldsBulkDump(song, song.tracks[t])) return static_cast<int>(t);
  }
  return -1;
}

}  // namespace song
