/*
 * Recognises and builds System Exclusive frames byte by byte, keeping no state between calls.
 * Reading checks the frame first and only then decodes it. A wrong checksum or a count that does
 * not match the data is passed on to the caller instead of refused.
 */
#include "midi/bulk_message.h"

#include <cstdio>

namespace midi {
namespace {

constexpr std::uint8_t kSysEx = 0xF0;
constexpr std::uint8_t kEndOfSysEx = 0xF7;
constexpr std::uint8_t kMaker = 0x43;
constexpr std::uint8_t kModel = 0x4C;
constexpr std::uint8_t kBulkDump = 0x00;  // high nibble of the device byte
constexpr std::uint8_t kRequest = 0x20;
// F0 43 0n 4C, count (2), address (3) ... checksum F7.
constexpr std::size_t kHeaderSize = 9;
constexpr std::size_t kFrameSize = kHeaderSize + 2;

}  // namespace

std::optional<BulkBlockInfo> ReadBulkBlock(std::span<const std::uint8_t> message) {
  // The size test comes first, so front(), back() and every fixed index below stay in range.
  if (message.size() < kFrameSize || message.front() != kSysEx || message.back() != kEndOfSysEx ||
      message[1] != kMaker || (message[2] & 0xF0) != kBulkDump || message[3] != kModel) {
    return std::nullopt;
  }
  BulkBlockInfo info;
  info.device = message[2] & 0x0F;
  // The count joins two 7-bit halves, so 01 1F is 128 + 31 = 159, while the address keeps a whole
  // byte for each part.
  info.count = std::uint32_t{message[4]} << 7 | message[5];
  info.address = std::uint32_t{message[6]} << 16 | std::uint32_t{message[7]} << 8 | message[8];
  // Count, address, data and checksum: everything between the model byte and F7.
  unsigned sum = 0;
  // For 00 01, 00 00 04, 64, 17 the sum is 1 + 4 + 100 + 23 = 128, which passes.
  for (std::size_t i = 4; i + 1 < message.size(); ++i) sum += message[i];
  info.checksumOk = sum % 128 == 0;
  return info;
}

Message BulkRequest(std::uint8_t device, std::uint32_t address) {
  return {kSysEx,
          kMaker,
          static_cast<std::uint8_t>(kRequest | (device & 0x0F)),
          kModel,
          static_cast<std::uint8_t>(address >> 16 & 0x7F),
          static_cast<std::uint8_t>(address >> 8 & 0x7F),
          static_cast<std::uint8_t>(address & 0x7F),
          kEndOfSysEx};
}

std::string AddressText(std::uint32_t address) {
  // Eight characters and the terminator: the masks below keep each part to two digits.
  char text[9];
  std::snprintf(text, sizeof text, "%02X %02X %02X", address >> 16 & 0xFF, address >> 8 & 0xFF,
                address & 0xFF);
  return text;
}

}  // namespace midi
