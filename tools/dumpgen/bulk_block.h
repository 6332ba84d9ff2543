// One block of a tone generator bulk dump as a System Exclusive event.
//
//   F0 <length> 43 0n 4C <count hi7> <count lo7> <ah> <am> <al> <data...> <checksum> F7
//
// n is the device number (0-15), count the number of data bytes, ah/am/al the address of the
// first data byte. The checksum makes the count bytes, address bytes, data bytes and checksum
// add up to a multiple of 128.
#pragma once

#include <cstdint>
#include <span>

#include "tools/dumpgen/smf_writer.h"

namespace dumpgen {

// The largest data byte count a block can state (two bytes of seven bits).
inline constexpr std::size_t kBulkCountMax = 0x3FFF;

// The checksum of the given count, address and data bytes: the value in 0-127 that brings
// their sum to a multiple of 128.
std::uint8_t BulkChecksum(std::span<const std::uint8_t> countAddressAndData);

// The message body after F0: 43 0n 4C, count, address, data, checksum, F7.
// `address` is 24 bits, high byte first (0x080930 is 08 09 30); `data` holds at most
// kBulkCountMax bytes.
Bytes BulkBody(std::uint8_t device, std::uint32_t address, std::span<const std::uint8_t> data);

// The whole event as a track holds it: F0, the variable-length length, the body.
Bytes BulkBlock(std::uint8_t device, std::uint32_t address, std::span<const std::uint8_t> data);

}  // namespace dumpgen
