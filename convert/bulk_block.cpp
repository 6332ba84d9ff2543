/*
 * Turns the raw bytes of a System Exclusive event into a block to walk, and the block's address
 * into a table key. RecogniseBulkDump comes first and fills the address that KeyAddressOf then
 * takes. Neither keeps any state, and refusals are told by the return value.
 */
#include "convert/bulk_block.h"

#include <algorithm>

#include "smf/byte_cursor.h"
#include "tables/system_exclusive.h"

namespace bulk_dump {

Recognition RecogniseBulkDump(const std::uint8_t* event, std::uint32_t eventSize,
                              BulkBlock& block) {
  if (event == nullptr || eventSize < 2) return Recognition::kNotBulkDump;
  // The first byte is stepped over, so the counted data starts at the event's length.
  const std::optional<std::span<const std::uint8_t>> body =
      CountedData({event + 1, eventSize - 1u});
  if (!body) return Recognition::kNotBulkDump;
  const tables::SysExMessage message = tables::ClassifySystemExclusive(*body);
  if (message.kind != tables::SysExKind::kBulkDump) return Recognition::kNotBulkDump;
  if (!message.hasAddress) return Recognition::kWithoutAddress;
  block.device = message.device;
  block.count = message.count;
  block.address = message.addressBytes.data();
  block.blockAddress = message.address;
  block.data = message.data.data();
  // A declared count of 20 with 12 data bytes present walks 12.
  block.walked =
      std::min<std::uint32_t>(block.count, static_cast<std::uint32_t>(message.data.size()));
  return Recognition::kBlock;
}

std::optional<BlockKey> KeyAddressOf(const std::uint8_t address[3]) {
  // One test covers the top bit of all three bytes.
  if (((address[0] | address[1] | address[2]) & 0x80) != 0) return std::nullopt;
  BlockKey key;
  key.keyAddress =
      (std::uint32_t{address[0]} << 16) | (std::uint32_t{address[1]} << 8) | address[2];
  if (address[0] == 0x08) {
    if (address[1] > 0x0F) return std::nullopt;
    // 08 03 0B gives the multi-part key with low byte 0B and part 3; 08 09 0B gives the tenth
    // part's key and part 9.
    key.keyAddress = (address[1] == 0x09 ? kRangeMultiPartTenth : kRangeMultiPart) | address[2];
    key.part = address[1] & 0x0F;
  } else if (address[0] == 0x10) {
    key.keyAddress = 0x100000 | address[2];
  } else if (address[0] >= 0x30 && address[0] <= 0x3F) {
    // The note is left out of the key: 33 24 05 gives 0x300005, set-up 3, note 36.
    key.keyAddress = 0x300000 | address[2];
    key.drumBlock = true;
    key.drumSetup = address[0] & 0x0F;
    key.note = address[1];
    if (address[0] >= 0x32) key.lowestLevel = 3;
  }
  return key;
}

}  // namespace bulk_dump
