// Helpers for tests of the chunk and file objects: blocks from bytes and back.
#pragma once

#include <cstring>
#include <vector>

#include "smf/block.h"
#include "smf/chunk.h"
#include "tests/support/hex.h"

namespace smf_testing {

using testing_support::Hex;

inline BlockHandle BlockOf(BlockTable& blocks, const std::vector<std::uint8_t>& bytes) {
  BlockHandle block = BlockAlloc(blocks, static_cast<std::int32_t>(bytes.size()));
  if (!bytes.empty()) std::memcpy(*block, bytes.data(), bytes.size());
  return block;
}

inline std::vector<std::uint8_t> BytesOf(const BlockTable& blocks, BlockHandle block) {
  const std::int32_t size = BlockSize(blocks, block);
  if (size == 0) return {};
  return std::vector<std::uint8_t>(*block, *block + size);
}

// A track chunk loaded the way the conversion run loads one.
inline TrackChunk* TrackFromData(BlockTable& blocks, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> chunk = Hex("4D 54 72 6B");
  const auto n = static_cast<std::uint32_t>(data.size());
  chunk.push_back(static_cast<std::uint8_t>(n >> 24));
  chunk.push_back(static_cast<std::uint8_t>(n >> 16));
  chunk.push_back(static_cast<std::uint8_t>(n >> 8));
  chunk.push_back(static_cast<std::uint8_t>(n));
  chunk.insert(chunk.end(), data.begin(), data.end());
  auto* track = new TrackChunk(blocks);
  track->Initialize();
  BlockHandle image = BlockOf(blocks, chunk);
  track->LoadImage(image);
  track->Rewind();
  track->UpdateLength();
  BlockFree(blocks, image);
  return track;
}

struct ReadResult {
  std::vector<std::uint8_t> bytes;
  std::uint32_t delta;
};

// Every event the reader gives, until it gives null.
inline std::vector<ReadResult> ReadAll(TrackChunk* track) {
  std::vector<ReadResult> events;
  std::uint32_t delta = 0;
  while (BlockHandle event = track->ReadEvent(&delta)) {
    events.push_back({BytesOf(track->blocks, event), delta});
    BlockFree(track->blocks, event);
    if (events.size() > 100000) break;
  }
  return events;
}

}  // namespace smf_testing
