// What the model makes of a message that reaches something no table holds: outside the model
// (it can change nothing the tables hold, so the model takes no note of it), or cannot be
// followed (it may change what they hold in a way the model cannot tell). The rule, for each
// kind, is written down once in unheld.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "state/memory_map.h"
#include "state/tone_state.h"

namespace state::unheld {

// Each answer is kOutsideModel or kCannotFollow, with its reason: what the message is and, for
// kCannotFollow, why.

// True when a table holds the byte at `address`: it lies within one of the model's blocks.
bool Held(Address address);

// A VQ parameter change (`kind` kParameterChange) or bulk dump block (kBulkDump) whose `count`
// bytes start at `address`, a byte no table holds.
ApplyResult Write(MessageKind kind, Address address, std::size_t count);

// A control change that no parameter and no channel value of the model answers to.
ApplyResult Controller(std::uint8_t controller);

// A data entry for a non-registered parameter that no table holds.
ApplyResult NonRegistered(std::uint8_t msb, std::uint8_t lsb);

// A System Exclusive message (its body, without F0 and F7) that is none of the model's own: not
// a VQ bulk block, parameter change or request, nor a GM System On or master volume the model
// takes.
// `message` is the classifier's reading of it.
ApplyResult SystemExclusive(const tables::SysExMessage& message,
                            std::span<const std::uint8_t> body);

// True when a universal message's device number is one the tone generator answers to as the
// model takes it: every device number 0-15, as for its own messages, and 7F (all devices).
bool AnswersToDevice(std::uint8_t device);

// A data entry for a registered parameter that no table holds.
ApplyResult Registered(std::uint8_t msb, std::uint8_t lsb);

}  // namespace state::unheld
