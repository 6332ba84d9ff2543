#include "convert/bulk_block.h"

#include <algorithm>

#include "smf/block.h"

namespace bulk_dump {

Recognition RecogniseBulkDump(const std::uint8_t* event, std::uint32_t eventSize,
                              BulkBlock& block) {
  if (event == nullptr || eventSize < 2) return Recognition::kNotBulkDump;
  std::uint32_t declared = 0;
  const std::uint16_t lengthBytes = ReadVarLen(event + 1, eventSize - 1, &declared);
  if (lengthBytes == 0) return Recognition::kNotBulkDump;
  const std::uint8_t* body = event + 1 + lengthBytes;
  const std::uint32_t bodySize = std::min(declared, eventSize - 1 - lengthBytes);
  if (bodySize < 3 || body[0] != 0x43 || (body[1] & 0xF0) != 0 || body[2] != 0x4C) {
    return Recognition::kNotBulkDump;
  }
  if (bodySize < 8) return Recognition::kWithoutAddress;
  block.device = body[1] & 0x0F;
  block.count = std::uint32_t{body[3]} * 128 + body[4];
  block.address = body + 5;
  block.blockAddress =
      (std::uint32_t{block.address[0]} << 16) | (block.address[1] << 8) | block.address[2];
  block.data = body + 8;
  block.walked = std::min(block.count, bodySize - 8);
  return Recognition::kBlock;
}

std::optional<BlockKey> KeyAddressOf(const std::uint8_t address[3]) {
  if (((address[0] | address[1] | address[2]) & 0x80) != 0) return std::nullopt;
  BlockKey key;
  key.keyAddress = (std::uint32_t{address[0]} << 16) | (address[1] << 8) | address[2];
  if (address[0] == 0x08) {
    if (address[1] > 0x0F) return std::nullopt;
    key.keyAddress = (address[1] == 0x09 ? kRangeMultiPartTenth : kRangeMultiPart) | address[2];
    key.part = address[1] & 0x0F;
  } else if (address[0] == 0x10) {
    key.keyAddress = 0x100000 | address[2];
  } else if (address[0] >= 0x30 && address[0] <= 0x3F) {
    key.keyAddress = 0x300000 | address[2];
    key.drumBlock = true;
    key.drumSetup = address[0] & 0x0F;
    key.note = address[1];
    if (address[0] >= 0x32) key.lowestLevel = 3;
  }
  return key;
}

}  // namespace bulk_dump
