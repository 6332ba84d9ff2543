// The state of the tone generator that a set-up starts from when it is not power-on: the song
// whose set-up is made against the state its dump finds. With a baseline the conversion sends
// a parameter when the dump holds it otherwise than that state does (or, in an effect whose
// type the set-up changes and in a drum set-up whose kit it changes, otherwise than the
// defaults the new type or kit loads), not when it differs from its power-on value. A drum
// set-up holds the kit chosen last: once the set-up gives one a kit (a part's voice or Part
// Mode into it), every later part in its Part Mode sends its voice again, and where the kit
// stays the one the state had, a note goes out where it differs from what the kit loads or
// from what the state holds. Its rules stay: a 0xFE default is never sent, a Level 3 voice
// goes out with bank LSB 0 below Level 3, the variation send only while the variation
// connection is not 0.
#pragma once

#include <cstdint>

class SetupBaseline {
 public:
  virtual ~SetupBaseline() = default;

  // The `size` bytes the state holds from `address` on (high << 16 | mid << 8 | low); false
  // where it holds none.
  virtual bool Read(std::uint32_t address, std::uint8_t* bytes, std::uint32_t size) const = 0;

  // What the conversion keeps of the device as it walks a dump, as this state holds it.
  struct Start {
    std::uint16_t effectType[4] = {};    // reverb, chorus, variation, insertion: MSB * 256 + LSB
    std::uint32_t partProgram[16] = {};  // bank MSB << 16 | bank LSB << 8 | program
    std::uint8_t partMode[16] = {};
    std::uint32_t drumKit[4] = {};     // the kit each drum set-up holds
    std::uint8_t channelMap[16] = {};  // each part's receive channel
    // Each part's Element Reserve: the closing messages give it back to the parts the dump
    // does not hold.
    std::uint8_t elementReserve[16] = {};
    std::uint8_t variationConnection = 0;
  };
  virtual Start Starting() const = 0;
};
