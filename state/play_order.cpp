/*
 * Merges the tracks of a MIDI file into one stream through a priority queue that holds at most one
 * waiting event per track. The constructor reads one event ahead in each track; Next takes the
 * earliest, lower track first on equal ticks, and refills the queue from that same track.
 */
#include "state/play_order.h"

#include <algorithm>

#include "smf/block.h"

namespace state {
namespace {

constexpr std::uint32_t kHeaderTag = 0x4D546864;  // MThd
constexpr std::uint32_t kTrackTag = 0x4D54726B;   // MTrk

}  // namespace

PlayOrder::PlayOrder(std::span<const std::uint8_t> image) {
  std::span<const std::uint8_t> data;
  if (ChunkScanner(image).Next(kHeaderTag, data) && data.size() >= 6) {
    format_ = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
    division_ = static_cast<std::uint16_t>(data[4] << 8 | data[5]);
  }
  // A fresh scanner starts at the front of the image again, whatever the header search consumed.
  ChunkScanner chunks(image);
  while (chunks.Next(kTrackTag, data)) tracks_.emplace_back(EventScanner(data));
  for (std::uint32_t track = 0; track < tracks_.size(); ++track) ReadAhead(track);
}

void PlayOrder::ReadAhead(std::uint32_t track) {
  Track& t = tracks_[track];
  // A track whose reader stops is not queued again, which ends it.
  if (!t.scanner.Next(t.next)) return;
  t.tick += t.next.delta;
  waiting_.push({t.tick, track});
}

bool PlayOrder::Next(PlayedEvent& event) {
  if (waiting_.empty()) return false;
  const std::uint32_t track = waiting_.top().track;
  waiting_.pop();
  Track& t = tracks_[track];
  // Refers to the slot that ReadAhead overwrites, so bytes and tick must be taken before the call
  // below.
  const ScannedEvent& next = t.next;

  bytes_.clear();
  bytes_.push_back(next.status);
  if (next.status == 0xF0 || next.status == 0xF7) {
    // Behind the status byte: the length, then the data.
    std::uint32_t length = 0;
    const std::uint16_t lengthBytes =
        ReadVarLen(next.data.data(),
                   static_cast<std::uint32_t>(std::min<std::size_t>(next.data.size(), 4)), &length);
    bytes_.insert(bytes_.end(), next.data.begin() + lengthBytes, next.data.end());
  } else {
    bytes_.insert(bytes_.end(), next.data.begin(), next.data.end());
  }
  event.track = track;
  event.tick = t.tick;
  event.index = t.index++;
  event.bytes = bytes_;

  // A track ends at its end-of-track event.
  if (!IsEndOfTrack(next)) ReadAhead(track);
  return true;
}

}  // namespace state
