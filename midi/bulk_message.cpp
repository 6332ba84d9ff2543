/*
 * Checks the frame and checksum of a bulk dump block, leaves the decoding of its fields to the
 * tables classifier, and builds the request that asks for a block.
 */
#include "midi/bulk_message.h"

#include <cstdio>

#include "tables/device_layout.h"
#include "tables/system_exclusive.h"

namespace midi {
namespace {

constexpr std::uint8_t kSysEx = 0xF0;
constexpr std::uint8_t kEndOfSysEx = 0xF7;
constexpr std::uint8_t kMaker = tables::kMakerId;
constexpr std::uint8_t kModel = tables::kModelId;
constexpr std::uint8_t kRequest = tables::kDumpRequestNibble << 4;
// F0 43 0n 4C, count (2), address (3) ... checksum F7.
constexpr std::size_t kHeaderSize = 9;
constexpr std::size_t kFrameSize = kHeaderSize + 2;

}  // namespace

std::optional<BulkBlockInfo> ReadBulkBlock(std::span<const std::uint8_t> message) {
  // The size test comes first so that front() and back() never see an empty span; 9 + 2 bytes
  // admits a block without data.
  if (message.size() < kFrameSize || message.front() != kSysEx || message.back() != kEndOfSysEx) {
    return std::nullopt;
  }
  const tables::SysExMessage block = tables::ClassifySystemExclusive(message.subspan(1));
  if (block.kind != tables::SysExKind::kBulkDump || !block.hasAddress) return std::nullopt;
  BulkBlockInfo info;
  info.device = block.device;
  info.count = block.count;
  info.address = block.address;
  // Count, address, data and checksum: everything between the model byte and F7.
  unsigned sum = 0;
  // Index 4 is the first count byte. Count 00 01, address 02 01 00, data 00 and checksum 7C add up
  // to 128. A wrong sum still returns the block, with checksumOk false.
  for (std::size_t i = 4; i + 1 < message.size(); ++i) sum += message[i];
  info.checksumOk = sum % 128 == 0;
  return info;
}

Message BulkRequest(std::uint8_t device, std::uint32_t address) {
  // The masks keep every byte between F0 and F7 below 0x80; device 16 would wrap to 0.
  return {kSysEx,
          kMaker,
          static_cast<std::uint8_t>(kRequest | (device & 0x0F)),
          kModel,
          static_cast<std::uint8_t>(address >> 16 & 0x7F),
          static_cast<std::uint8_t>(address >> 8 & 0x7F),
          static_cast<std::uint8_t>(address & 0x7F),
          kEndOfSysEx};
}

}  // namespace midi
