// The tables a converter reads for block after block: the table list, held from the first bulk
// block to the end, and the description table and drum-kit defaults of the last block, kept
// while the blocks that follow use the same. A held table is never changed: each block patches
// its own copy of the defaults (WorkingDefaults).
#pragma once

#include <cstdint>

#include "platform/memory.h"
#include "smf/block.h"

class HeldTables {
 public:
  // The table list, loaded at the first call; null when it cannot be loaded (tried again).
  BlockHandle TableList(BlockTable& blocks);
  // The description table of the range starting at `tableKey`; null when it cannot be loaded.
  BlockHandle Description(BlockTable& blocks, std::uint32_t tableKey);
  // The drum-kit defaults of `kit`, or the standard kit's for a kit without a table; null when
  // neither can be loaded.
  BlockHandle DrumKit(BlockTable& blocks, std::uint32_t kit);
  // A copy of `count` defaults for one block to patch, valid until the next call; null when
  // memory is refused (the refusal is noted in `blocks`).
  std::uint8_t* WorkingDefaults(BlockTable& blocks, const std::uint8_t* own, std::uint32_t count);
  // Gives every held table and the copy back.
  void Release(BlockTable& blocks);

 private:
  BlockHandle tableList_ = nullptr;
  BlockHandle description_ = nullptr;
  std::uint32_t descriptionOf_ = 0;  // the table key, when description_ is set
  BlockHandle drumKit_ = nullptr;
  std::uint32_t drumKitOf_ = 0;  // the kit asked for, when drumKit_ is set
  platform::MemHandle defaults_ = nullptr;
};
