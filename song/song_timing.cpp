/*
 * Converts set-up ticks and meters into the song's ticks, in integers alone. Both conversions
 * multiply first and divide once, rounding up, so that no fraction is dropped on the way. Under
 * SMPTE the ticks per second come from the division word; otherwise the ticks per quarter note and
 * the tempo decide.
 */
#include "song/song_timing.h"

#include <algorithm>

namespace song {
namespace {

std::uint64_t DivideRoundingUp(std::uint64_t numerator, std::uint64_t denominator) {
  return (numerator + denominator - 1) / denominator;
}

constexpr std::uint64_t kMicrosecondsPerSecond = 1000000;

}  // namespace

std::uint32_t SongClock::FramesPerSecond() const {
  // The high byte holds the frame rate negated: 0xE7 in 0xE728 reads as -25 and gives 25.
  const int frames = -static_cast<int>(static_cast<std::int8_t>(division >> 8));
  return frames == 29 ? 30 : static_cast<std::uint32_t>(frames);
}

std::uint64_t SongTicksFor(std::uint32_t setupTicks, const SongClock& clock) {
  // setupTicks last setupTicks * 500000 / 480 microseconds.
  const std::uint64_t micros = std::uint64_t{setupTicks} * kDefaultTempo;  // / 480
  if (clock.Smpte()) {
    const std::uint64_t perSecond = std::uint64_t{clock.FramesPerSecond()} * clock.TicksPerFrame();
    // At 1000 ticks a second, 480 set-up ticks give 240000000 * 1000 / (480 * 1000000) = 500.
    return DivideRoundingUp(micros * perSecond, kSetupDivision * kMicrosecondsPerSecond);
  }
  // A tempo of 0 would make the divisor 0.
  const std::uint64_t tempo = std::max<std::uint32_t>(clock.tempo, 1);
  return DivideRoundingUp(micros * clock.division, kSetupDivision * tempo);
}

std::uint64_t BarTicks(const TimeSignature& meter, const SongClock& clock) {
  // A bar holds numerator * 4 / 2^power quarter notes. Meters that name no length take 4/4.
  TimeSignature used = meter;
  // The bound on the power keeps the shift below within 64 bits.
  if (used.numerator == 0 || used.denominatorPower > 16) used = TimeSignature{};
  const std::uint64_t quartersTimesDenominator = std::uint64_t{used.numerator} * 4;
  const std::uint64_t denominator = std::uint64_t{1} << used.denominatorPower;
  std::uint64_t ticks = 0;
  if (clock.Smpte()) {
    const std::uint64_t perSecond = std::uint64_t{clock.FramesPerSecond()} * clock.TicksPerFrame();
    const std::uint64_t tempo = std::max<std::uint32_t>(clock.tempo, 1);
    ticks = DivideRoundingUp(quartersTimesDenominator * tempo * perSecond,
                             denominator * kMicrosecondsPerSecond);
  } else {
    ticks = DivideRoundingUp(quartersTimesDenominator * clock.division, denominator);
  }
  return std::max<std::uint64_t>(ticks, 1);
}

}  // namespace song
