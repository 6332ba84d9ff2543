#include "song/dump_blocks.h"

#include "convert/bulk_dump.h"

namespace song {

bool IsBulkDumpBlock(std::span<const std::uint8_t> event) {
  // The converter hands only events that start with F0 to its recognition.
  if (event.empty() || event[0] != 0xF0) return false;
  return ::IsBulkDumpBlock(event.data(), static_cast<std::uint32_t>(event.size()));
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
