// What a bulk dump block says of itself: recognising the block, and the key address that
// chooses its description table and names the part or drum note it belongs to.
#pragma once

#include <cstdint>
#include <optional>

#include "tables/device_layout.h"

namespace bulk_dump {

// Range starts of the description tables whose blocks have rules of their own.
inline constexpr std::uint32_t kRangeMultiPart = tables::kMultiPartBlock;
inline constexpr std::uint32_t kRangeMultiPartTenth = tables::kTenthPartBlock;
inline constexpr std::uint32_t kRangeVariation = tables::kVariationBlock;

// A bulk dump block of the model: 43 0n 4C, the byte count (two 7-bit bytes), the address
// (high, mid, low), the data; the checksum and F7 are not read.
struct BulkBlock {
  std::uint8_t device = 0;  // n, 0-15
  const std::uint8_t* address = nullptr;
  std::uint32_t blockAddress = 0;  // the three address bytes as one number
  std::uint32_t count = 0;         // as declared
  const std::uint8_t* data = nullptr;
  std::uint32_t walked = 0;  // the data bytes that are walked: the count, within the event
};

enum class Recognition { kNotBulkDump, kWithoutAddress, kBlock };

// Any device number is taken; every other System Exclusive event is left alone. The event's
// own length bounds what is read, the byte count bounds the walk.
Recognition RecogniseBulkDump(const std::uint8_t* event, std::uint32_t eventSize, BulkBlock& block);

// What a block's address says: the key that chooses its description table, and the part or
// the drum set-up and note it belongs to.
struct BlockKey {
  std::uint32_t keyAddress = 0;
  std::uint8_t part = 0;
  bool drumBlock = false;
  std::uint8_t drumSetup = 0;
  std::uint8_t note = 0;
  std::uint8_t lowestLevel = 1;  // of every parameter of the block
};

// Every part but the tenth, every A/D part and every drum set-up share one key per address
// low; the tenth part has tables of its own. Drum set-ups 1 and 2 are sent at every level, the
// others at Level 3 only. Nothing for a block that is rejected: an address byte of 0x80 or more
// (it would reach the output, a drum note as a controller value) or a part above the 16th.
std::optional<BlockKey> KeyAddressOf(const std::uint8_t address[3]);

}  // namespace bulk_dump
