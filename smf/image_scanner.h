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

  // Steps over the plain channel messages from the position on, as Next would one by one: those
  // whose delta time is one or two bytes, whose status byte is a channel message's or is left
  // out under a channel message's running status, and whose data bytes are all below 80. They
  // are most of a song's events, and every reader reads them alike. Stops before the first
  // event of another kind, before the first that starts at or past `limit` (an offset in the
  // data), or where fewer than five bytes are left. Gives how many it stepped over and adds
  // their delta times to `ticks`.
  std::size_t StepChannelMessages(std::size_t limit, std::uint64_t& ticks);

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

// Inline: this loop is the inner loop of every reading of a song.
inline std::size_t EventScanner::StepChannelMessages(std::size_t limit, std::uint64_t& ticks) {
  const std::uint8_t* bytes = data_.data();
  const std::size_t end = data_.size();
  const std::size_t stop = limit < end ? limit : end;
  std::size_t at = position_;
  std::uint8_t running = runningStatus_;
  std::size_t count = 0;
  std::uint64_t sum = 0;
  // The longest such message: a delta time of two bytes, the status and two data bytes. The
  // branches are the predictor's to guess: a loop that chose by arithmetic would wait for each
  // byte read before it could find the next event.
  while (at < stop && end - at >= 5) {
    std::uint32_t delta = bytes[at];
    std::size_t p = at + 1;
    if (delta >= 0x80) {
      if (bytes[p] >= 0x80) break;
      delta = ((delta & 0x7F) << 7) | bytes[p];
      ++p;
    }
    std::uint8_t status = bytes[p];
    if (status >= 0x80) {
      if (status >= 0xF0) break;
      ++p;
    } else {
      if (running < 0x80 || running >= 0xF0) break;
      status = running;
    }
    // C0-DF carry one data byte, the other channel messages two.
    if ((status & 0xE0) == 0xC0) {
      if (bytes[p] >= 0x80) break;
      p += 1;
    } else {
      if ((bytes[p] | bytes[p + 1]) >= 0x80) break;
      p += 2;
    }
    running = status;
    sum += delta;
    ++count;
    at = p;
  }
  position_ = at;
  runningStatus_ = running;
  ticks += sum;
  return count;
}

// True when the event is the end-of-track event FF 2F 00.
inline bool IsEndOfTrack(const ScannedEvent& event) {
  return event.status == 0xFF && event.data.size() >= 2 && event.data[0] == 0x2F &&
         event.data[1] == 0x00;
}
