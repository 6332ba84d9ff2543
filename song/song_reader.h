// The strict reader of a whole song: every chunk in its order, and every track checked event by
// event where it lies in the file, with the run's own event scanner (smf/image_scanner.h). No
// record is kept of an event: a TrackEvents steps over a checked track again whenever it is
// needed, giving each event its absolute tick and its place in the file.
//
// A song is rewritten, so nothing of it may be guessed at. Where the tolerant reading of the
// conversion ends a track at the first damage, this one refuses the file and says why:
// - a track that is cut short or ends without its End of Track (FF 2F 00), or holds bytes
//   after it;
// - a delta time or a length of more than four bytes (they cannot be written back);
// - a data byte where a status byte belongs, a status byte inside a channel message, a status
//   byte F1-F6 or F8-FE, an End of Track meta event with data;
// - a channel message in running status right after a meta or System Exclusive event, which
//   the standard forbids and readers read differently (the conversion's scanner reads it as
//   another event of the same kind);
// - a file that does not start with its header chunk, a header shorter than six bytes, a
//   header whose track count is not the number of track chunks, a chunk running past the end
//   of the file, format 2 (independent patterns, which have no common time), a division of 0.
// Chunks of other kinds and the bytes after the last chunk are kept as they stand, and any
// number of tracks is read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "smf/image_scanner.h"

namespace song {

using Bytes = std::vector<std::uint8_t>;

// One event of a track. Offsets count from the start of the file.
struct SongEvent {
  std::uint64_t tick = 0;      // absolute
  std::uint32_t delta = 0;     // as read
  std::uint32_t deltaAt = 0;   // the delta time's first byte
  std::uint32_t eventAt = 0;   // the event's first byte in the file (a data byte when
                               // running status is in force)
  std::uint32_t end = 0;       // one past the event's last byte
  std::uint8_t status = 0;     // the status in force, also when it is not in the file
  bool runningStatus = false;  // the status byte is not in the file

  bool IsMeta() const { return status == 0xFF; }
  bool IsChannel() const { return status < 0xF0; }
  bool IsEndOfTrack(std::span<const std::uint8_t> file) const;
  // The meta event's type, or 0 for other events.
  std::uint8_t MetaType(std::span<const std::uint8_t> file) const;
  // The event's bytes with the status byte always present.
  Bytes Full(std::span<const std::uint8_t> file) const;
  // The bytes behind the status byte (for meta events behind the type: the length and data).
  std::span<const std::uint8_t> Body(std::span<const std::uint8_t> file) const;
};

struct SongTrack {
  std::uint32_t chunkAt = 0;         // the chunk's tag
  std::uint32_t dataEnd = 0;         // one past its last byte, the End of Track's
  std::uint64_t endTick = 0;         // the tick of its End of Track
  std::uint64_t eventCount = 0;      // its events, the End of Track included
  bool holdsBulkDump = false;        // it holds a block of a VQ bulk dump (song/dump_blocks.h)
  std::uint64_t lastBlockIndex = 0;  // the index of the last of them, when it holds one
  bool checked = false;              // its events were checked (all of the above is known)

  std::uint32_t DataAt() const { return chunkAt + 8; }
};

// One chunk of the file, in the file's order.
struct SongChunk {
  std::uint32_t at = 0;    // the tag's first byte
  std::uint32_t size = 0;  // tag, length and data
  int track = -1;          // the track's number for an "MTrk" chunk, else -1
};

struct Song {
  std::span<const std::uint8_t> file;  // the bytes read; the song refers to them
  std::uint16_t format = 0;
  std::uint16_t division = 0;
  SongChunk header;
  std::vector<SongChunk> chunks;  // after the header, in order; foreign chunks too
  std::vector<SongTrack> tracks;
  std::uint32_t trailingAt = 0;  // bytes after the last chunk, kept as they stand
};

struct SongReading {
  std::optional<Song> song;
  std::string refusal;  // why the file cannot be rewritten, when `song` is empty
};

// Reads the whole file. The song refers to `file`, which must outlive it.
SongReading ReadSong(std::span<const std::uint8_t> file);

// Reads the file's chunks as ReadSong does, but checks no track's events yet: each track is
// not `checked`, its `dataEnd` the end of its chunk. The song is given whenever its tracks could
// be found; a refusal given with it holds only when no track is damaged (ReadSong refuses the
// first damaged track in file order before what the chunks or the header say), and the song
// may then not be planned or written. CheckTrack checks the tracks one at a time, so that a
// song is read as it is written, once.
SongReading ReadSongChunks(std::span<const std::uint8_t> file);

// Told, while a track is checked, how far it reads cleanly: every ~64 KB and at its end.
class CheckedBytes {
 public:
  virtual ~CheckedBytes() = default;
  // The bytes of the file before `at` are checked (they lie within the track's data).
  virtual void CheckedUpTo(std::uint32_t at) = 0;
};

// Checks the events of one track of a song that ReadSongChunks took, as ReadSong does, and
// fills in its summary (`checked` then). Gives the refusal, or "" when the track reads cleanly
// (or was checked before). `checkedBytes`, when given, hears how far the check has come.
std::string CheckTrack(Song& song, std::size_t track, CheckedBytes* checkedBytes = nullptr);
// Checks every track not checked yet: the first refusal in file order, or "". With more than
// one thread the tracks are checked at once, each on one of them (the calling thread among
// them), and a track after a damaged one may be left unchecked; the refusal is the same.
std::string CheckTracks(Song& song, unsigned threads = 1);

// The threads worth checking a song's tracks on: about one for every 2 MB of its tracks, no
// more than the tracks, the processors and 8, and 1 for a song of ordinary size.
unsigned CheckThreads(const Song& song);

// Steps over the events of one track of a song that ReadSong took, in their order, its End of
// Track last. A copy goes on from where the original stands.
class TrackEvents {
 public:
  TrackEvents(const Song& song, const SongTrack& track);

  // The next event; false after the End of Track.
  bool Next(SongEvent& event);

 private:
  std::span<const std::uint8_t> file_;
  std::uint32_t dataAt_;
  EventScanner scanner_;
  std::uint64_t tick_ = 0;
  bool ended_ = false;
};

// The tags of the two chunk kinds a Standard MIDI File defines.
inline constexpr std::uint32_t kTagHeader = 0x4D546864;  // "MThd"
inline constexpr std::uint32_t kTagTrack = 0x4D54726B;   // "MTrk"

// "track 3": tracks are numbered for people from 1, as sequencers show them.
std::string TrackName(int track);

}  // namespace song
