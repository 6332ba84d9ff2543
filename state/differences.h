// The differences between two states, over what a set-up file at a level carries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "convert/vq_level.h"
#include "state/tone_state.h"

namespace state {

struct Difference {
  Address address = 0;  // the parameter's first byte; 0 for a channel's state
  int channel = -1;     // 0-15 for a channel's state (then `address` is 0); -1 for a parameter
  std::string name;     // "Part 1 Volume", "Channel 1 Expression"
  std::vector<std::uint8_t> first;   // the bytes in the first state
  std::vector<std::uint8_t> second;  // the bytes in the second state
};

// Every parameter that a set-up file at `level` carries and whose bytes differ in
// `a` and `b`, in address order, then every channel's state that differs. `a` is the state a
// set-up file would be made from (a dump's), `b` the one to hold against it. Left out, as a
// set-up file made from `a` leaves them out: a Level 3 voice of `a` below Level 3 where `b` has
// bank LSB 0, a part's variation send while `a`'s variation connection is 0, an effect
// parameter whose default for `a`'s type is "never sent", and a drum note's byte 0F that equals
// its byte 0E in `a`. At most `limit` entries.
std::vector<Difference> Differences(const ToneState& a, const ToneState& b, VqLevel level,
                                    std::size_t limit = std::numeric_limits<std::size_t>::max());

// The two parts of Differences: the parameters alone, and the channels' state alone.
std::vector<Difference> ParameterDifferences(
    const ToneState& a, const ToneState& b, VqLevel level,
    std::size_t limit = std::numeric_limits<std::size_t>::max());
std::vector<Difference> ChannelDifferences(
    const ToneState& a, const ToneState& b,
    std::size_t limit = std::numeric_limits<std::size_t>::max());

// Every parameter whose bytes differ in `a` and `b`, at any level and without the set-up file's
// rules: what a message changed, when `a` is the state before it and `b` the state after.
std::vector<const ParameterInfo*> ChangedParameters(const ToneState& a, const ToneState& b);

// The values of a difference as text: "64", "00 04 00 00".
std::string ValueText(const std::vector<std::uint8_t>& bytes);

}  // namespace state
