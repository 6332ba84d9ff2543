// A converter set up as the conversion run sets it up, with helpers that feed it bulk dump
// blocks and read back what each list received.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "convert/bulk_dump.h"
#include "convert/conversion_context.h"
#include "convert/converter.h"
#include "convert/table_store.h"
#include "smf/smf_file.h"
#include "tests/support/hex.h"

namespace converter_testing {

using testing_support::Hex;
using testing_support::ToHex;
using Bytes = std::vector<std::uint8_t>;

// One System Exclusive event block: F0, length, 43 0n 4C, count, address, data, checksum, F7.
inline Bytes BulkEvent(std::uint8_t device, std::uint32_t address, const Bytes& data,
                       int countOverride = -1) {
  // A non-negative override goes into the header as it stands and need not match the data, while
  // the data that follows is still written in full. The default of -1 takes the real size.
  const std::uint32_t count = countOverride >= 0 ? static_cast<std::uint32_t>(countOverride)
                                                 : static_cast<std::uint32_t>(data.size());
  Bytes body = {0x43,
                device,
                0x4C,
                static_cast<std::uint8_t>((count >> 7) & 0x7F),
                static_cast<std::uint8_t>(count & 0x7F),
                static_cast<std::uint8_t>(address >> 16),
                static_cast<std::uint8_t>(address >> 8),
                static_cast<std::uint8_t>(address)};
  body.insert(body.end(), data.begin(), data.end());
  unsigned sum = 0;
  // The sum starts at index 3, so count, address and data are covered and 43 0n 4C are not. For
  // address 08 04 0B with the single byte 50 it is 1 + 8 + 4 + 11 + 80 = 104, which gives the
  // checksum 24, or 18 in hex. The outer mask turns 128 into 0 when the sum is a multiple of 128.
  for (std::size_t i = 3; i < body.size(); ++i) sum += body[i];
  body.push_back(static_cast<std::uint8_t>((128 - (sum & 0x7F)) & 0x7F));
  body.push_back(0xF7);
  Bytes event = {0xF0};
  std::uint8_t length[4];
  // The length counts everything after itself, F7 included, so the body has to be complete before
  // this point.
  const std::uint16_t n = WriteVarLen(length, static_cast<std::int32_t>(body.size()));
  event.insert(event.end(), length, length + n);
  event.insert(event.end(), body.begin(), body.end());
  return event;
}

inline std::vector<std::string> Events(TrackChunk* list, bool withDeltas = false) {
  std::vector<std::string> events;
  // Rewinding here makes the result independent of earlier reads, and the rewind at the end leaves
  // the list at its start for the next reader.
  list->Rewind();
  std::uint32_t delta = 0;
  while (BlockHandle event = list->ReadEvent(&delta)) {
    const bool end = IsEndOfTrack(list->blocks, event);
    if (!end) {
      std::string text = ToHex(Bytes(*event, *event + BlockSize(list->blocks, event)));
      events.push_back(withDeltas ? std::to_string(delta) + ": " + text : text);
    }
    // Each event read is a block that belongs to the caller. The End of Track is freed too, though
    // it is not listed, or the slot count in TearDown would not reach 0.
    BlockFree(list->blocks, event);
    if (end) break;
  }
  list->Rewind();
  return events;
}

// The power-on defaults of a description table, as stored (markers 0xFE and 0xFF included).
inline Bytes StoredDefaults(const char* key) {
  AddressKey address;
  std::snprintf(address.text, sizeof address.text, "%c%s", 6, key);
  BlockTable blocks;
  BlockHandle loaded = TableStore::LoadTable(blocks, kClassDescription, address.c_str());
  DescriptionTable table;
  EXPECT_TRUE(table.Attach(blocks, loaded)) << key;
  // The bytes are copied out while the table is still loaded, because the description table is
  // attached to the loaded block.
  Bytes defaults(table.defaults, table.defaults + table.entryCount);
  TableStore::ReleaseTable(blocks, loaded);
  return defaults;
}

class ConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    converter = new Converter;
    converter->Init(context);
  }
  void TearDown() override {
    converter->Destroy();
    EXPECT_EQ(BlockSlotsInUse(context.blocks), 0) << "every block and table is given back";
  }

  // `level` as the tables count it: 1 STANDARD, 2 Level 2, 3 Level 3.
  void Put(const Bytes& event, std::uint16_t level = 3) {
    BlockHandle block = BlockAlloc(context.blocks, static_cast<std::int32_t>(event.size()));
    std::memcpy(*block, event.data(), event.size());
    converter->PutEvent(block, LevelOfNumber(level));
    BlockFree(context.blocks, block);
  }
  void Bulk(std::uint32_t address, const Bytes& data, std::uint16_t level = 3,
            std::uint8_t device = 0) {
    Put(BulkEvent(device, address, data), level);
  }

  // Every event of every list but the start lists, in merge order, as "list: bytes".
  std::vector<std::string> Produced() {
    // Deltas are left out, so comparisons with this list depend on order and bytes alone.
    std::vector<std::string> all;
    auto add = [&all](const char* name, TrackChunk* list) {
      for (const std::string& event : Events(list)) all.push_back(std::string(name) + ": " + event);
    };
    add("system", converter->systemList);
    add("part", converter->partList);
    for (int channel = 0; channel < 16; ++channel) {
      add(("channel " + std::to_string(channel)).c_str(), converter->channelLists[channel]);
      add(("rpn " + std::to_string(channel)).c_str(), converter->rpnLists[channel]);
    }
    add("late part", converter->latePartList);
    add("drum", converter->drumList);
    return all;
  }

  ConversionContext context;  // tickStep 2: 480 ticks per quarter note
  BlockTable& blocks = context.blocks;
  Converter* converter = nullptr;
};

}  // namespace converter_testing
