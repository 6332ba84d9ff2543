// The tone generator's state: its parameter memory, laid out as the description tables describe
// it and addressed like the device, and per MIDI channel what no parameter holds. One door in,
// Apply, takes one complete MIDI message and hands it by kind to a small update; System On
// messages bring everything back to power-on. A ToneState is a plain value: copy it, compare
// it, hold two side by side and list their differences.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/memory_map.h"
#include "tables/system_exclusive.h"

namespace state {

// What no parameter of the memory holds, per MIDI channel; a System On brings it back to this.
struct ChannelState {
  static constexpr std::uint8_t kNone = 0xFF;

  // Bank select received and held for the next program change; kNone: none since the reset,
  // and a program change keeps the part's bank.
  std::uint8_t heldBankMsb = kNone;
  std::uint8_t heldBankLsb = kNone;
  // The registered and non-registered parameter numbers (127/127: none) and which of the two
  // the last selection chose, for the next data entry.
  enum class Selected : std::uint8_t { kNone, kRegistered, kNonRegistered };
  Selected selected = Selected::kNone;
  std::uint8_t rpnMsb = 0x7F;
  std::uint8_t rpnLsb = 0x7F;
  std::uint8_t nrpnMsb = 0x7F;
  std::uint8_t nrpnLsb = 0x7F;
  std::uint8_t modulation = 0;     // control change 1
  std::uint8_t expression = 127;   // control change 11
  std::uint8_t sustain = 0;        // control change 64
  std::uint16_t pitchBend = 8192;  // 14 bits, 8192 centre

  bool operator==(const ChannelState&) const = default;
};

// What Apply did with a message.
enum class Outcome : std::uint8_t {
  kFollowed,      // the state took it (it may have held the value already)
  kNoEffect,      // a message that changes nothing the model holds: notes, meta events...
  kOutsideModel,  // the device acts on it, but on nothing the model holds: display text,
                  // another model's message, a parameter of later models (state/unheld.cpp)
  kCannotFollow,  // the device would act on it, but the model cannot say how: never guessed
};

// The kind of a message, as Apply dispatched it.
enum class MessageKind : std::uint8_t {
  kBulkDump,         // VQ bulk dump block
  kParameterChange,  // VQ parameter change
  kGmSystemOn,       // F0 7E 7F 09 01 F7
  kVqSystemOn,       // the parameter change to 00 00 7E
  kMasterVolume,     // F0 7F 7F 04 01 ll mm F7
  kOtherSystemExclusive,
  kControlChange,
  kProgramChange,
  kPitchBend,
  kNote,   // note off, note on, key pressure, channel pressure
  kMeta,   // a file's meta event (FF type length data)
  kOther,  // anything else: real-time bytes, escapes, damaged messages
};

struct ApplyResult {
  Outcome outcome = Outcome::kNoEffect;
  MessageKind kind = MessageKind::kOther;
  std::string reason;  // for kCannotFollow: what it is and why, e.g. "another maker's System
                       // Exclusive (F0 41 10 42 ...)"; for kOutsideModel what it is, e.g. "a
                       // message for another model (F0 43 10 49 ...)"; empty otherwise
};

class ToneState {
 public:
  // The state at power-on.
  ToneState();

  // Back to power-on, every channel too: what a GM or VQ System On does.
  void Reset();

  // One complete MIDI message: a channel message with its status byte (running status
  // resolved by the caller), a System Exclusive message as F0 ... F7, or a file's meta event as
  // FF type length data.
  ApplyResult Apply(std::span<const std::uint8_t> message);

  // ---- queries by address ----

  // One byte of the memory; false when no block holds the address.
  bool ReadByte(Address address, std::uint8_t& value) const;
  // The bytes of the parameter that starts at `address` (its size); empty when no parameter
  // starts there.
  std::span<const std::uint8_t> Parameter(Address address) const;
  // The bytes of a parameter of Parameters(), found without a search.
  std::span<const std::uint8_t> Value(const ParameterInfo& parameter) const {
    return std::span<const std::uint8_t>(memory_).subspan(
        parameter.block->offset + (parameter.address - parameter.block->address), parameter.size);
  }
  // The bytes of the block that starts at `address`; empty when no block starts there.
  std::span<const std::uint8_t> Block(Address address) const;
  // The whole memory, laid out as MemoryBlocks() describes.
  std::span<const std::uint8_t, kMemorySize> Memory() const { return memory_; }

  // ---- queries by meaning ----

  const ChannelState& Channel(int channel) const { return channels_[channel & 0x0F]; }
  // An effect's type, MSB * 256 + LSB.
  std::uint16_t EffectType(EffectUnit effect) const;
  // The kit whose rows drum set-up `setup` holds: bank MSB << 16 | bank LSB << 8 | program;
  // the voice chosen last for a part in its Part Mode, or of the part put into it last.
  std::uint32_t DrumSetupKit(int setup) const { return drumKits_[setup & 3]; }

  bool operator==(const ToneState&) const = default;

 private:
  struct Uninitialised {};
  explicit ToneState(Uninitialised) {}
  friend class Updates;  // the small updates Apply dispatches to (tone_state.cpp)

  std::array<std::uint8_t, kMemorySize> memory_{};
  std::array<ChannelState, 16> channels_{};
  std::array<std::uint32_t, kDrumSetupCount> drumKits_{};
};

// True when the model takes a System Exclusive message (as the classifier reads it) as a
// System On, which brings everything back to power-on: a VQ System On of any device number,
// or a GM System On for a device ID the tone generator answers to (00-0F, 7F).
bool TakesAsSystemOn(const tables::SysExMessage& message);

// The state at power-on, made once.
const ToneState& PowerOn();

// The power-on bytes of the parameter that starts at `address` (real values where a table
// marks a byte "always sent"), as PowerOn() holds them; empty when no parameter starts there.
std::vector<std::uint8_t> PowerOnValue(Address address);

// What the settings of `state` are compared with, as a dump's are: the state at power-on, but
// each effect's parameters at the row of the type `state` has, and each drum set-up's notes at
// the row of the kit `state` has (DrumSetupKit tells it). A value that its effect type or kit
// loads is no change. The types themselves, and the parts' voices, stay at power-on.
ToneState LoadedBaseline(const ToneState& state);

}  // namespace state
