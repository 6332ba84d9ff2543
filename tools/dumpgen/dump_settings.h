// What a musician changed on the tone generator before asking it for a whole dump, and the
// dump that results.
//
// Every field left empty keeps its power-on value. The changes are made in a fixed order, as
// on the instrument: effect types first (they reset the effect's other parameters), then the
// other effect and system values, the parts' voices and Part Modes (which may give a drum
// set-up a new kit and so reset it), the other part values, the single drum notes, and last
// the raw byte changes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/dumpgen/smf_writer.h"
#include "tools/dumpgen/tone_generator.h"

namespace dumpgen {

struct PartSettings {
  std::optional<Voice> voice;                  // bank select and program; a kit on a drum part
  std::optional<std::uint8_t> partMode;        // 0 normal, 2 drum set-up 1, 3 drum set-up 2
  std::optional<std::uint8_t> receiveChannel;  // 0-15, 0x7F off
  std::optional<std::uint8_t> volume;
  std::optional<std::uint8_t> pan;  // 0x40 centre, 0x01 left, 0x7F right, 0 random
  std::optional<std::uint8_t> reverbSend;
  std::optional<std::uint8_t> chorusSend;
  std::optional<std::uint8_t> variationSend;
  std::optional<std::uint8_t> pitchBendRange;  // semitones, 0-24
};

// One note of drum set-up 1 (`setup` 0) or 2 (`setup` 1).
struct DrumNoteSettings {
  int setup = 0;
  std::uint8_t note = 36;
  std::optional<std::uint8_t> level;
  std::optional<std::uint8_t> pan;
  std::optional<std::uint8_t> reverbSend;
  std::optional<std::uint8_t> chorusSend;
};

// Any byte of any block, by address.
struct ByteChange {
  std::uint32_t address = 0;
  std::uint8_t value = 0;
};

struct DumpSettings {
  std::uint8_t device = 0;  // the device number in every block, 0-15
  std::optional<std::uint8_t> masterVolume;
  // Effect types as MSB * 256 + LSB.
  std::optional<std::uint16_t> reverbType;
  std::optional<std::uint16_t> chorusType;
  std::optional<std::uint16_t> variationType;
  std::optional<std::uint16_t> insertionType;
  std::optional<std::uint8_t> variationConnection;  // the parts' variation sends count unless 0
  std::array<PartSettings, kPartCount> parts;       // parts 0-15 (the first part is 0)
  std::vector<DrumNoteSettings> drumNotes;
  std::vector<ByteChange> bytes;
};

// The tone generator after the changes.
ToneGenerator ApplySettings(const DumpSettings& settings);

// The blocks of the whole dump after the changes, in the order the instrument sends them.
std::vector<Block> DumpBlocks(const DumpSettings& settings);

// The whole dump as System Exclusive events, one per block: the first at delta `firstDelta`,
// each further one `spacing` ticks after the one before.
std::vector<Event> DumpEvents(const DumpSettings& settings, std::uint32_t firstDelta = 0,
                              std::uint32_t spacing = 4);

// The changes of the bundled example (examples/setup-dump.mid; its README lists them).
DumpSettings ExampleSettings();

}  // namespace dumpgen
