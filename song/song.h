// The song with its set-up: the input song, its bulk dump replaced by the set-up events of the
// set-up file, every other event kept, its timing kept.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/vq_level.h"
#include "platform/memory.h"
#include "song/song_reader.h"
#include "state/tone_state.h"

namespace song {

// The set-up events of a format 0 set-up file, without its time signature, tempo and End of
// Track: their ticks in the set-up file and their bytes.
struct SetupEvents {
  std::vector<std::uint32_t> ticks;
  std::vector<Bytes> events;
};
SetupEvents SetupEventsOf(std::span<const std::uint8_t> setupFile);

struct SongResult {
  bool made = false;
  Bytes bytes;               // the written song when made
  std::string refusal;       // why the song cannot be made, when not made
  bool outOfMemory = false;  // not made because memory ran out (the refusal is kOutOfMemory)
  std::uint16_t format = 0;
  std::size_t trackCount = 0;
  std::size_t setupEvents = 0;
  std::size_t removedBlocks = 0;
  // Blocks of the dump that stay in the song: the set-up does not carry their parameters.
  struct KeptBlock {
    std::uint64_t tick = 0;
    std::string reason;  // "a VQ bulk dump block at 05 00 00, an address no table holds"
  };
  std::vector<KeptBlock> keptBlocks;
  // Events before the set-up that lie outside the model of the tone generator: they change
  // nothing the set-up holds and stay where they are. The first, with its place: "track 1,
  // tick 1465, a message for another model (F0 43 10 49 ...)".
  std::size_t outsideEvents = 0;
  std::string firstOutside;
  bool fromPowerOn = true;  // the set-up file's own set-up; else one made against the state at T
  // The set-up's System On messages at the very start of the song (none: they are at T or
  // the set-up has none), and the bars the song moved to make room for them.
  std::size_t startEvents = 0;
  std::uint64_t startBars = 0;
  std::uint64_t startShift = 0;  // the same in ticks
  std::uint64_t setupStart = 0;  // T, in the song's ticks
  std::uint64_t bars = 0;        // how many bars the events after the set-up moved
  std::uint64_t shift = 0;       // the same in ticks
  std::vector<int> otherDumpTracks;
};

// The set-up that brings the state `at` to the state after the dump of `input`: its conversion
// at `level` against that state, without its System On messages, its first event at tick 0.
// `outOfMemory` learns whether the conversion ran out of memory.
// The conversion's search for the dump starts at the track in place `firstTrack`, where the
// caller knows it lies.
SetupEvents SetupAgainst(std::span<const std::uint8_t> input, const state::ToneState& at,
                         VqLevel level, bool* outOfMemory, int firstTrack = 0);

// The System On messages at the head of a set-up file's events with their ticks, and last the
// tick of the event after them: the room they need. None when it starts otherwise.
SetupEvents StartOf(const SetupEvents& setup);

// The refusal of a song that memory ran out for.
inline constexpr std::string_view kOutOfMemory = "out of memory";

struct SongOptions {
  VqLevel level = VqLevel::kStandard;  // of the set-up file
  // Asked for each large buffer of the song before it is made (the memory seam of a
  // conversion's pool, which tests set); a refusal is memory running out. Null: none asked.
  platform::MemPool* memory = nullptr;
  // Tests: changes the set-up's events before the song is written (to break it on purpose).
  std::function<void(std::vector<Bytes>&)> alterSetup;
};

// Makes the song of `input` with the set-up of `setupFile` (the format 0 conversion of the
// same input) in place of the dump of track `dumpTrack`, where the conversion found it. Memory
// running out anywhere on the way is a refusal of its own (`outOfMemory`), never an exception.
SongResult MakeSong(std::span<const std::uint8_t> input, std::span<const std::uint8_t> setupFile,
                    int dumpTrack, const SongOptions& options = {});

// A song read strictly before it is converted: its chunks, and its tracks checked in file
// order up to the first damaged one. Where the chunks and every track read cleanly, the
// conversion's tolerant reading reads each track as the strict one does, so it finds the dump
// in the first track that holds a block and in none before: its search may start there
// (`conversionStart`; the number of tracks when none holds one). Otherwise it starts at 0 and
// MakeSong tells what is wrong, as it does for a song it reads itself.
struct CheckedSong {
  std::optional<SongReading> reading;  // empty when memory ran out: MakeSong reads it again
  int conversionStart = 0;
};
CheckedSong CheckSong(std::span<const std::uint8_t> input);

// The same as MakeSong above for the input of a CheckSong, whose checks are not made again.
SongResult MakeSong(SongReading reading, std::span<const std::uint8_t> setupFile, int dumpTrack,
                    const SongOptions& options = {});

}  // namespace song
