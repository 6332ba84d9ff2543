// The tone generator's parameter memory as a whole bulk dump carries it: every block of the
// dump, starting at its power-on contents, and the changes a musician makes on the panel.
//
// Power-on contents come from the project's tables: a block starts as its description
// table's `defaults`; an effect block then takes the default row of the effect type in force
// (from its first parameter after the type), a drum set-up block the row of its kit and note.
// The markers that the tables use in place of values get real ones:
//   0xFF "always sent", multi-part head block:
//     bank MSB, bank LSB, program   00 00 00 (the first voice), 7F 00 00 for the tenth part
//     receive channel               the part's own number
//     volume 0x64, pan 0x40 (centre), chorus send 0x00, reverb send 0x28, variation send 0x00
//   0xFF or 0xFE elsewhere (effect and drum kit rows): the description table's own default
//     for that byte, e.g. 0x7F for the never-sent tenth reverb parameter and 0x40 for drum
//     set-up byte 0x0F.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "tables/device_layout.h"
#include "tools/dumpgen/smf_writer.h"
#include "tools/dumpgen/tone_tables.h"

namespace dumpgen {

// One block of the dump: the address of its first byte (24 bits) and its data bytes.
struct Block {
  std::uint32_t address = 0;
  Bytes data;
};

using tables::kPartCount;
using tables::kTenthPart;                  // parts are numbered 0-15
inline constexpr int kDrumSetupCount = 2;  // drum set-ups 1 and 2 (address high 30 and 31)

inline constexpr std::uint32_t kMasterVolumeAddress =
    tables::kSystemBlock + tables::kMasterVolumeOffset;
inline constexpr std::uint32_t kVariationConnectionAddress =
    tables::kVariationBlock + tables::kVariationConnectionOffset;

constexpr std::uint32_t PartAddress(int part, std::uint8_t offset) {
  return 0x080000u | static_cast<std::uint32_t>(part) << 8 | offset;
}
// `setup` 0 for drum set-up 1 (address high 30), 1 for drum set-up 2 (31).
constexpr std::uint32_t DrumAddress(int setup, std::uint8_t note, std::uint8_t offset) {
  return static_cast<std::uint32_t>(0x30 + setup) << 16 | static_cast<std::uint32_t>(note) << 8 |
         offset;
}

enum class Effect { Reverb, Chorus, Variation, Insertion };

// A voice or drum kit: bank select MSB and LSB, program.
struct Voice {
  std::uint8_t bankMsb = 0;
  std::uint8_t bankLsb = 0;
  std::uint8_t program = 0;
  Kit AsKit() const { return Kit{bankMsb} << 16 | Kit{bankLsb} << 8 | program; }
};

class ToneGenerator {
 public:
  // Every block of a whole dump at its power-on contents (needs the project's tables).
  ToneGenerator();

  // The blocks in the order the instrument sends them when asked for everything: system,
  // reverb, chorus, variation, equaliser, insertion, the 16 parts (head and second block of
  // each), the two A/D parts, then drum set-up 1 and drum set-up 2 for notes 13-91.
  const std::vector<Block>& blocks() const { return blocks_; }
  // The block that starts at `address`, or null.
  const Block* FindBlock(std::uint32_t address) const;

  // One byte of any block by its address; nothing (or false) outside every block.
  std::optional<std::uint8_t> Get(std::uint32_t address) const;
  bool Set(std::uint32_t address, std::uint8_t value);

  // The panel operations that do more than set one byte.
  // A new effect type brings the effect's other parameters, in both of its blocks, to the
  // defaults of that type (MSB * 256 + LSB); a type without a row of its own keeps the
  // description table's defaults.
  void SetEffectType(Effect effect, std::uint16_t type);
  // A part's voice; for a part in a drum Part Mode this is its kit, and the drum set-up it
  // uses starts again from that kit's defaults.
  void SetVoice(int part, Voice voice);
  // Part Mode 0 normal, 2 drum set-up 1, 3 drum set-up 2; a drum set-up whose kit changes
  // through it starts again from the new kit's defaults.
  void SetPartMode(int part, std::uint8_t mode);

  // The kit that drum set-up `setup` (0 or 1) plays: the voice of the highest-numbered part
  // in Part Mode setup + 2, the standard kit when no part uses it.
  Kit DrumSetupKit(int setup) const;

 private:
  Block* MutableBlock(std::uint32_t address);
  void ResetEffectParameters(Effect effect);
  void ResetDrumSetup(int setup);
  void ResetDrumSetupsWhoseKitChanged();

  std::vector<Block> blocks_;
  std::array<Kit, kDrumSetupCount> setupKit_{};
};

}  // namespace dumpgen
