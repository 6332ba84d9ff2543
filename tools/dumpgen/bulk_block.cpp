/*
 * Builds a bulk dump message from the inside out: BulkBlock wraps what BulkBody assembles, and
 * BulkBody gets its checksum from BulkChecksum.
 */
#include "tools/dumpgen/bulk_block.h"

#include <cassert>

namespace dumpgen {

std::uint8_t BulkChecksum(std::span<const std::uint8_t> countAddressAndData) {
  unsigned sum = 0;
  for (std::uint8_t byte : countAddressAndData) sum += byte;
  // The outer modulo turns 128 into 0 when the sum is already a multiple of 128; a sum of 13 gives
  // 115.
  return static_cast<std::uint8_t>((128 - sum % 128) % 128);
}

Bytes BulkBody(std::uint8_t device, std::uint32_t address, std::span<const std::uint8_t> data) {
  assert(device <= 0x0F);
  assert(address <= 0xFFFFFF);
  assert(data.size() <= kBulkCountMax);
  const auto count = static_cast<unsigned>(data.size());
  Bytes body = {0x43, device, 0x4C};
  // Marks where the count starts, so that the checksum leaves out the three bytes before it.
  const std::size_t summed = body.size();
  // Seven bits go in each byte: a count of 300 becomes 02 2C.
  body.push_back(static_cast<std::uint8_t>(count >> 7));
  body.push_back(static_cast<std::uint8_t>(count & 0x7F));
  body.push_back(static_cast<std::uint8_t>(address >> 16));
  body.push_back(static_cast<std::uint8_t>(address >> 8));
  body.push_back(static_cast<std::uint8_t>(address));
  body.insert(body.end(), data.begin(), data.end());
  body.push_back(BulkChecksum(std::span(body).subspan(summed)));
  body.push_back(0xF7);
  return body;
}

Bytes BulkBlock(std::uint8_t device, std::uint32_t address, std::span<const std::uint8_t> data) {
  return SysExEvent(BulkBody(device, address, data));
}

}  // namespace dumpgen
