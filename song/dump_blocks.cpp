#include "song/dump_blocks.h"

#include <algorithm>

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

bool HasAddress(const Song& song, const SongEvent& event) {
  // Behind F0: the length, then 43 0n 4C, two count bytes and three address bytes, within the
  // event's own length.
  const std::span<const std::uint8_t> body = event.Body(song.file);
  std::uint32_t length = 0;
  std::uint32_t lengthBytes = 0;
  while (lengthBytes < body.size() && lengthBytes < 4) {
    length = (length << 7) | (body[lengthBytes] & 0x7Fu);
    if ((body[lengthBytes++] & 0x80) == 0) break;
  }
  return std::min<std::size_t>(length, body.size() - lengthBytes) >= 8;
}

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
  const std::span<const std::uint8_t> body = event.subspan(1);  // length, then the data
  static constexpr std::uint8_t kGm[] = {0x05, 0x7E, 0x00, 0x09, 0x01, 0xF7};
  static constexpr std::uint8_t kVq[] = {0x08, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
  const auto matches = [&](std::span<const std::uint8_t> form, std::size_t device, int mask) {
    if (body.size() != form.size()) return false;
    for (std::size_t i = 0; i < form.size(); ++i) {
      if ((i == device ? (body[i] & mask) : body[i]) != form[i]) return false;
    }
    return true;
  };
  // Any device number: 00-7F in the universal message, 1n in the parameter change.
  return matches(kGm, 2, 0x00) || matches(kVq, 2, 0xF0);
}

}  // namespace song
