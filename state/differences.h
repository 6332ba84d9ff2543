// The differences between two states, over what a set-up file at a level carries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "state/tone_state.h"

namespace state {

struct Difference {
  Address address = 0;  // the parameter's first byte; 0 for a channel's state
  int channel = -1;     // 0-15 for a channel's state (then `address` is 0); -1 for a parameter
  std::string name;     // "Part 1 Volume", "Channel 1 Expression"
  std::vector<std::uint8_t> first;   // the bytes in the first state
  std::vector<std::uint8_t> second;  // the bytes in the second state
};

// Every parameter that a set-up file at `level` (1, 2 or 3) carries and whose bytes differ in
// `a` and `b`, in address order, then every channel's state that differs. Left out, as a set-up
// file leaves them out: a Level 3 voice's bank LSB below Level 3 (sent as 0), a part's
// variation send while the variation connection is 0, an effect parameter whose type's default
// is "never sent", and a drum note's byte 0F that equals its byte 0E. At most `limit` entries.
std::vector<Difference> Differences(const ToneState& a, const ToneState& b, int level,
                                    std::size_t limit = std::numeric_limits<std::size_t>::max());

// The values of a difference as text: "64", "00 04 00 00".
std::string ValueText(const std::vector<std::uint8_t>& bytes);

}  // namespace state
