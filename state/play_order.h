// Plays a Standard MIDI File image in the order a sequencer plays it: by tick, then by track,
// then in the order within the track. Every event comes out with its track, tick and index and
// its complete bytes, as ToneState::Apply takes them. The tracks are read in place with the
// one event reader of the file layer (EventScanner): its rules for damaged data hold here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <queue>
#include <span>
#include <vector>

#include "smf/image_scanner.h"

namespace state {

struct PlayedEvent {
  std::uint32_t track = 0;  // 0 for the first track chunk
  std::uint64_t tick = 0;   // from the start of the track
  std::uint32_t index = 0;  // 0 for the first event of its track
  // The complete message: a channel message with its status byte (running status resolved), a
  // System Exclusive event as F0 and its data (the file's length left out), an escape as F7
  // and its data, a meta event as FF, its type, its length and its data. Valid until the next
  // call of Next.
  std::span<const std::uint8_t> bytes;
};

// A Note On that sounds: status 9n with a velocity above 0.
constexpr bool IsNoteOn(std::span<const std::uint8_t> message) {
  return message.size() == 3 && (message[0] & 0xF0) == 0x90 && message[2] != 0;
}

class PlayOrder {
 public:
  // `image` is the whole file and must outlive the player. The tracks are the MTrk chunks in
  // the order of the file; a track ends at its end-of-track event (which is played) or where
  // the reader stops.
  explicit PlayOrder(std::span<const std::uint8_t> image);

  // The next event in play order; false when every track has ended.
  bool Next(PlayedEvent& event);

  // What the MThd chunk says; zero when there is none or it is short.
  std::uint16_t Format() const { return format_; }
  std::uint16_t Division() const { return division_; }
  // The track chunks found.
  std::size_t TrackCount() const { return tracks_.size(); }

 private:
  struct Track {
    explicit Track(EventScanner events) : scanner(events) {}
    EventScanner scanner;
    std::uint64_t tick = 0;
    std::uint32_t index = 0;
    ScannedEvent next;  // read ahead
  };
  struct Waiting {
    std::uint64_t tick;
    std::uint32_t track;
    bool operator>(const Waiting& other) const {
      return tick != other.tick ? tick > other.tick : track > other.track;
    }
  };

  void ReadAhead(std::uint32_t track);

  std::vector<Track> tracks_;
  std::priority_queue<Waiting, std::vector<Waiting>, std::greater<Waiting>> waiting_;
  std::vector<std::uint8_t> bytes_;
  std::uint16_t format_ = 0;
  std::uint16_t division_ = 0;
};

// Plays `image` in play order, giving every event to `play` up to the first for which
// `stopHere` is true, which is not played: the one loop of every play to a song's first note.
// Gives true and that event in `stoppedAt` (when given; its bytes are not valid any more), or
// false when every event was played.
template <typename StopHere, typename Play>
bool PlayUntil(std::span<const std::uint8_t> image, StopHere stopHere, Play play,
               PlayedEvent* stoppedAt = nullptr) {
  PlayOrder order(image);
  for (PlayedEvent event; order.Next(event);) {
    if (stopHere(event)) {
      if (stoppedAt != nullptr) *stoppedAt = event;
      return true;
    }
    play(event);
  }
  return false;
}

}  // namespace state
