// Reading a file image where it lies: its chunks as FindChunk walks them, and a track's events
// as TrackChunk::ReadEvent gives them, stepped over in place with no block and no copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Steps over the chunks of a file image in order, as FindChunk walks them: a chunk's 8-byte
// header must lie whole within the image, and a declared length that runs past the end of the
// image is cut to the bytes there.
class ChunkScanner {
 public:
  explicit ChunkScanner(std::span<const std::uint8_t> image) : image_(image) {}

  // The data of the next chunk with `tag` (the bytes behind its header); false when the image
  // holds no more.
  bool Next(std::uint32_t tag, std::span<const std::uint8_t>& data);

 private:
  std::span<const std::uint8_t> image_;
  std::size_t offset_ = 0;
};

// One event as the reader gives it: its delta time, its status byte (running status expanded)
// and the bytes that follow the status in the file. The reader's event block is `status`
// followed by `data`.
struct ScannedEvent {
  std::uint32_t delta = 0;
  std::uint8_t status = 0;
  std::span<const std::uint8_t> data;
};

// Steps over the data of one track chunk (the bytes behind its 8-byte header) exactly as
// ReadEvent reads them: the same running status, taken from every status byte, and the same
// rules for damaged data (see TrackChunk::ReadEvent). The bytes stay the caller's and must
// outlive the scanner.
class EventScanner {
 public:
  explicit EventScanner(std::span<const std::uint8_t> data) : data_(data) {}

  // The next event; false where ReadEvent gives null: at the end of the data, at damaged data
  // (which ends the track) and at a data byte with no running status.
  bool Next(ScannedEvent& event);

  // Steps over the events up to the next System Exclusive event (F0) and gives it; false when
  // the track ends first, at its end-of-track event (FF 2F 00) too, and on every call after.
  // These are the events a converter uses of a track.
  bool NextSystemExclusive(ScannedEvent& event);

  // The offset in the data of the next byte to read, as the reader's position less 8.
  std::size_t Position() const { return position_; }
  std::uint8_t RunningStatus() const { return runningStatus_; }

  // Once the track has ended: whether it ended at its end-of-track event (found by Next or
  // NextSystemExclusive), and otherwise the offset in the data where its events stop making
  // sense (damaged data, or the end of the data when it ends before an end-of-track event).
  bool ReachedEndOfTrack() const { return endOfTrack_; }
  std::size_t StoppedAt() const { return stoppedAt_; }

 private:
  bool EndTrack();
  bool Stop();

  std::span<const std::uint8_t> data_;
  std::size_t position_ = 0;
  std::size_t stoppedAt_ = 0;
  std::uint8_t runningStatus_ = 0;
  bool endOfTrack_ = false;
};

// True when the event is the end-of-track event FF 2F 00.
inline bool IsEndOfTrack(const ScannedEvent& event) {
  return event.status == 0xFF && event.data.size() >= 2 && event.data[0] == 0x2F &&
         event.data[1] == 0x00;
}
