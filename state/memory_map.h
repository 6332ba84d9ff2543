// The layout of the tone generator's parameter memory: one block per description-table range
// as the device addresses it (the system, the effects with both blocks, the equaliser, the 16
// parts with both blocks, the A/D parts, the drum set-ups note by note), each as many bytes as
// its description table has entries, and every parameter start with what the tables say of it.
// Built once from the compiled-in tables, the blocks and the parameters each when first asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tables/names.h"

namespace state {

// A device address: high << 16 | mid << 8 | low.
using Address = std::uint32_t;

constexpr Address MakeAddress(std::uint8_t high, std::uint8_t mid, std::uint8_t low) {
  return Address{high} << 16 | Address{mid} << 8 | low;
}

inline constexpr int kPartCount = 16;
inline constexpr int kTenthPart = 9;  // parts are numbered 0-15
inline constexpr int kAdPartCount = 2;
inline constexpr int kDrumSetupCount = 4;  // Part Modes 2-5, address high 30-33
inline constexpr int kDrumNoteCount = 128;
inline constexpr int kDrumNoteSize = 16;

// system 7; effects 14 + 6 + 15 + 6 + 33 + 6; equaliser 21; insertion 18 + 6; parts 41 + 63
// each; A/D parts 21 + 49 each; 16 bytes per drum note (checked against the tables).
inline constexpr std::size_t kMemorySize =
    132 + kPartCount * 104 + kAdPartCount * 70 + kDrumSetupCount * kDrumNoteCount * kDrumNoteSize;

// The four effects, in the order of tables::Effect.
enum class EffectUnit : std::uint8_t { kReverb, kChorus, kVariation, kInsertion };

enum class BlockGroup : std::uint8_t { kSystem, kEffect, kEqualiser, kPart, kAdPart, kDrumSetup };

// One block of the memory.
struct MemoryBlock {
  Address address = 0;       // its first byte
  std::uint16_t size = 0;    // the entries of its description table
  std::uint32_t offset = 0;  // where it lies in ToneState::Memory()
  Address tableKey = 0;      // the first address of its table's range (080900 for part 10)
  BlockGroup group = BlockGroup::kSystem;
  std::int8_t index = -1;  // the part, A/D part or drum set-up (0-based); -1 otherwise
  std::uint8_t note = 0;   // drum set-up blocks: the note
};

// Every block, in address order.
std::span<const MemoryBlock> MemoryBlocks();
// The block that holds `address`, or null.
const MemoryBlock* FindBlock(Address address);

// The blocks of a part (the second block: from 0x30), an A/D part and a drum note, found
// without a search.
const MemoryBlock& PartBlock(int part, bool secondBlock);
const MemoryBlock& AdPartBlock(int adPart, bool secondBlock);
const MemoryBlock& DrumNoteBlock(int setup, int note);

// One parameter start of the memory, as its description table describes it.
struct ParameterInfo {
  Address address = 0;
  std::uint8_t size = 1;
  std::uint8_t entry = 0;        // its entry in the description table
  std::uint8_t lowestLevel = 1;  // 1, 2 or 3: the lowest output level that carries it
  std::uint8_t category = 0;     // the converter's list selector (1, 3, 5, 7, 9, 11)
  std::uint16_t mapping = 0;     // the channel message word of part and drum tables, or 0
  const MemoryBlock* block = nullptr;
  std::string_view name;  // the names table's, e.g. "Volume"; empty when it has none
  tables::ValueFormat format = tables::ValueFormat::kNumber;
};

// Every parameter start, in address order.
std::span<const ParameterInfo> Parameters();
// The parameter that starts at `address`, or null.
const ParameterInfo* FindParameter(Address address);
// The parameter whose bytes hold `address`, or null.
const ParameterInfo* FindParameterHolding(Address address);
// The size of the parameter that starts at `address` (FindParameter's), 0 where none starts;
// found from the blocks alone, without the list of every parameter.
std::uint8_t SizeOfParameterAt(Address address);

// The parameter whose label (below) is `label`, e.g. "Part 3 Volume" or "Reverb Type"; null
// when none has it.
const ParameterInfo* FindParameterByLabel(std::string_view label);

// A parameter as a person reads it: "Part 1 Volume", "Drum Set-up 1 Note 36 Level", "Reverb
// Type"; the address in hex where the names table has no name.
std::string ParameterLabel(const ParameterInfo& parameter);

}  // namespace state
