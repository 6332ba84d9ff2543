/*
 * Answers which events of a song are blocks of its bulk dump and which are System On messages.
 * Song events are cut out of the file's bytes and handed to the converter's own recognition or the
 * tone generator model, so the song code and the conversion agree.
 */
#include "song/dump_blocks.h"

#include "convert/bulk_block.h"
#include "convert/bulk_dump.h"
#include "smf/byte_cursor.h"
#include "state/tone_state.h"
#include "tables/system_exclusive.h"

namespace song {

bool IsBulkDumpBlock(std::span<const std::uint8_t> event) {
  // The converter hands only events that start with F0 to its recognition.
  if (event.empty() || event[0] != 0xF0) return false;
  // The leading :: reaches the converter's function, which this namespace's overloads of the same
  // name would hide.
  return ::IsBulkDumpBlock(event.data(), static_cast<std::uint32_t>(event.size()));
}

bool IsBulkDumpBlock(const Song& song, const SongEvent& event) {
  if (event.status != 0xF0) return false;
  return IsBulkDumpBlock(song.file.subspan(event.eventAt, event.end - event.eventAt));
}

bool HasAddress(const Song& song, const SongEvent& event) {
  const std::span<const std::uint8_t> bytes =
      song.file.subspan(event.eventAt, event.end - event.eventAt);
  bulk_dump::BulkBlock block;
  return bulk_dump::RecogniseBulkDump(bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                      block) == bulk_dump::Recognition::kBlock;
}

// The flag is filled in when the track is checked, so ask after CheckTrack or CheckTracks.
bool HoldsBulkDump(const Song&, const SongTrack& track) { return track.holdsBulkDump; }

int FirstDumpTrack(const Song& song) {
  for (std::size_t t = 0; t < song.tracks.size(); ++t) {
    if (HoldsBulkDump(song, song.tracks[t])) return static_cast<int>(t);
  }
  return -1;
}

bool IsSystemOn(const Song& song, const SongEvent& event) {
  if (event.status != 0xF0 || event.runningStatus) return false;
  return IsSystemOnMessage(song.file.subspan(event.eventAt, event.end - event.eventAt));
}

bool IsSystemOnMessage(std::span<const std::uint8_t> event) {
  if (event.empty() || event[0] != 0xF0) return false;
  // Behind F0 comes the length; without a body it can count out, the event is no System On.
  const std::optional<std::span<const std::uint8_t>> body = CountedData(event.subspan(1));
  return body && state::TakesAsSystemOn(tables::ClassifySystemExclusive(*body));
}

}  // namespace song
