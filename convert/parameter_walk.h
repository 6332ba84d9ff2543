// One described block on its way through the walk over its parameters, and one parameter of
// it; the table indexes and mapping words with rules of their own.
#pragma once

#include <cstdint>

#include "convert/bulk_block.h"
#include "convert/description_table.h"
#include "convert/vq_level.h"
#include "tables/device_layout.h"

namespace bulk_dump {

// Table indexes of the parameters with rules of their own: in the multi-part head block
// (tables/device_layout.h)...
inline constexpr std::uint32_t kElementReserve = tables::part_head::kElementReserve;
inline constexpr std::uint32_t kBankAndProgram = tables::part_head::kBankMsb;  // then LSB, program
inline constexpr std::uint32_t kReceiveChannel = tables::part_head::kReceiveChannel;
inline constexpr std::uint32_t kPartMode = tables::part_head::kPartMode;
inline constexpr std::uint32_t kPan = tables::part_head::kPan;
inline constexpr std::uint32_t kBendPitchControl = tables::part_head::kBendPitch;
// ...in the variation block, the system block and a drum set-up block.
inline constexpr std::uint32_t kVariationConnection = tables::kVariationConnectionOffset;
inline constexpr std::uint32_t kMasterVolume = tables::kMasterVolumeOffset;
inline constexpr std::uint32_t kDrumLastByte = tables::drum_note::kLastByte;

// Mapping words with rules of their own.
inline constexpr std::uint16_t kHoldChorusSend = 0x80DD;
inline constexpr std::uint16_t kReverbSendThenChorus = 0x80DB;
inline constexpr std::uint16_t kVariationSend = 0x80DE;

// One described block on its way through the walk.
struct Walk {
  const BulkBlock& block;
  const BlockKey& key;
  const DescriptionTable& table;
  std::uint32_t start;  // the table index of the block's first data byte
  VqLevel level;
  bool headBlock;       // multi-part head block: the part's offsets 0x00-0x28
  bool variationBlock;  // the variation block
  bool systemBlock;     // the system block
  int drumPart;         // drum set-up blocks: the highest part in the set-up's Part Mode, or -1
};

// One parameter: its s data bytes from block position `position`, its defaults from entry
// `tableIndex`.
struct Parameter {
  std::uint32_t position;
  std::uint32_t tableIndex;
  std::uint32_t size;
  const std::uint8_t* value;
  std::uint8_t first() const { return value[0]; }
};

}  // namespace bulk_dump
