// The System Exclusive messages of a VQ tone generator's bulk dump, as they travel on a port
// (F0 first, F7 last, no length):
//
//   block    F0 43 0n 4C <count hi7> <count lo7> <ah> <am> <al> <data...> <checksum> F7
//   request  F0 43 2n 4C <ah> <am> <al> F7
//
// n is the device number (0-15); ah am al the address of the block's first byte. The checksum
// brings the sum of the count bytes, address bytes, data bytes and itself to a multiple of 128.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tables/hex_text.h"

namespace midi {

using Message = std::vector<std::uint8_t>;

// What a bulk dump block says about itself.
struct BulkBlockInfo {
  std::uint8_t device = 0;
  std::uint32_t address = 0;  // 24 bits, ah << 16 | am << 8 | al
  std::uint32_t count = 0;    // the data byte count the block states
  bool checksumOk = false;    // the sum above is a multiple of 128
};

// The block's header, or nothing when the message is no bulk dump block (too short, another
// maker or model, no F0 ... F7 frame).
std::optional<BulkBlockInfo> ReadBulkBlock(std::span<const std::uint8_t> message);

// The request for the block at `address` from the tone generator with device number `device`.
Message BulkRequest(std::uint8_t device, std::uint32_t address);

// "02 01 00": an address as the tone generator's documentation writes it.
using tables::AddressText;

}  // namespace midi
