// Time in a song: how many of its ticks a stretch of the set-up file takes, and how long a bar
// is. The set-up file counts 480 ticks per quarter note at 120 quarter notes a minute
// (500,000 microseconds per quarter note).
#pragma once

#include <cstdint>

namespace song {

inline constexpr std::uint32_t kSetupDivision = 480;
inline constexpr std::uint32_t kDefaultTempo = 500000;  // microseconds per quarter note

struct TimeSignature {
  std::uint8_t numerator = 4;
  std::uint8_t denominatorPower = 2;  // the denominator as a power of two
};

// The song's ticks against real time: its division word and the tempo in effect.
struct SongClock {
  std::uint16_t division = 480;  // ticks per quarter note, or SMPTE when the top bit is set
  std::uint32_t tempo = kDefaultTempo;

  bool Smpte() const { return (division & 0x8000) != 0; }
  // SMPTE: frames per second (30 for the 29.97 drop-frame rate, so that no gap comes out
  // shorter) and ticks per frame.
  std::uint32_t FramesPerSecond() const;
  std::uint32_t TicksPerFrame() const { return division & 0xFFu; }
};

// The song's ticks that last at least as long as `setupTicks` of the set-up file, rounded up
// to a whole tick.
std::uint64_t SongTicksFor(std::uint32_t setupTicks, const SongClock& clock);

// The length of one bar in the song's ticks (rounded up to a whole tick). With an SMPTE
// division a bar lasts as long as the tempo makes it.
std::uint64_t BarTicks(const TimeSignature& meter, const SongClock& clock);

}  // namespace song
