// Fuzz target: the tone generator's state model on any file and any messages. The input is a
// file image: every event of it, in play order, goes to ToneState::Apply; then the input is cut
// behind every F7 and before every other status byte into messages, and each goes to Apply as
// it stands. The seeds are the conversion target's and the fast path's (MIDI files; the first
// byte, which those targets read as options, is here part of the file). It checks:
//   - the memory never holds a byte of 0x80 or more;
//   - a message the model cannot follow, or one with no effect, leaves the state as it was,
//     and one it cannot follow says why (for the first 256 messages of each pass);
//   - the differences from power-on name parameters that exist, at each level.
#include <cstddef>
#include <cstdint>
#include <span>

#include "state/differences.h"
#include "state/play_order.h"
#include "state/tone_state.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The messages whose effect is checked against a copy of the state before them, of each pass
// (a copy per message would make large inputs slow to fuzz).
constexpr int kCheckedMessages = 256;

void ApplyChecked(state::ToneState& tone, std::span<const std::uint8_t> message, int& checked) {
  if (checked >= kCheckedMessages) {
    tone.Apply(message);
    return;
  }
  ++checked;
  const state::ToneState before = tone;
  const state::ApplyResult result = tone.Apply(message);
  if (result.outcome != state::Outcome::kFollowed) Check(tone == before);
  const bool told = result.outcome == state::Outcome::kCannotFollow ||
                    result.outcome == state::Outcome::kOutsideModel;
  Check(told == !result.reason.empty());
}

void CheckMemory(const state::ToneState& tone) {
  for (std::uint8_t byte : tone.Memory()) Check(byte < 0x80);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  state::ToneState tone;
  state::PlayOrder order(input);
  state::PlayedEvent event;
  int checked = 0;
  while (order.Next(event)) ApplyChecked(tone, event.bytes, checked);
  CheckMemory(tone);

  checked = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= size; ++i) {
    const bool end = i == size;
    const bool cut = !end && ((data[i] >= 0x80 && data[i] != 0xF7 && i > start) ||
                              (i > start && data[i - 1] == 0xF7));
    if (end || cut) {
      if (i > start) ApplyChecked(tone, input.subspan(start, i - start), checked);
      start = i;
    }
  }

  CheckMemory(tone);
  for (VqLevel level : kLevels) {
    for (const state::Difference& difference : state::Differences(state::PowerOn(), tone, level)) {
      Check(difference.channel >= 0 || state::FindParameter(difference.address) != nullptr);
      Check(difference.first != difference.second);
    }
  }
  return 0;
}
