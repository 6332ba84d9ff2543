/*
 * Keeps tables loaded and locked between bulk dump blocks, so that a run of blocks with the same
 * key or kit loads them once. Each slot changes through Hold, which pairs every lock with an
 * unlock and release. Blocks patch the buffer from WorkingDefaults instead of the held table, and
 * Release empties everything.
 */
#include "convert/held_tables.h"

#include <cstring>

#include "convert/description_table.h"
#include "convert/loaded_defaults.h"
#include "convert/table_store.h"

namespace {

// Gives the table held in `held` back, then holds `loaded` (which may be null) in its place.
void Hold(BlockTable& blocks, BlockHandle& held, BlockHandle loaded) {
  if (held != nullptr) {
    BlockUnlock(blocks, held);
    TableStore::ReleaseTable(blocks, held);
  }
  held = loaded;
  if (held != nullptr) BlockLock(blocks, held);
}

}  // namespace

BlockHandle HeldTables::TableList(BlockTable& blocks) {
  if (tableList_ == nullptr) {
    Hold(blocks, tableList_, TableStore::LoadTable(blocks, kClassTableList, "DefaultTableList"));
  }
  return tableList_;
}

BlockHandle HeldTables::Description(BlockTable& blocks, std::uint32_t tableKey) {
  if (description_ != nullptr && descriptionOf_ == tableKey) return description_;
  // The old table goes back before the new one is loaded. If that load fails the slot stays null,
  // so the next call tries again whatever key is recorded.
  Hold(blocks, description_, nullptr);
  Hold(blocks, description_, LoadByAddress(blocks, kClassDescription, tableKey));
  descriptionOf_ = tableKey;
  return description_;
}

BlockHandle HeldTables::DrumKit(BlockTable& blocks, std::uint32_t kit) {
  if (drumKit_ != nullptr && drumKitOf_ == kit) return drumKit_;
  Hold(blocks, drumKit_, nullptr);
  BlockHandle loaded = LoadByAddress(blocks, kClassDrumDefaults, kit);
  if (loaded == nullptr)
    loaded = LoadByAddress(blocks, kClassDrumDefaults, bulk_dump::kStandardKit);
  Hold(blocks, drumKit_, loaded);
  // Records the kit asked for, even when the standard kit's table stands in, so the next block of
  // that kit finds it without repeating the failed load.
  drumKitOf_ = kit;
  return drumKit_;
}

std::uint8_t* HeldTables::WorkingDefaults(BlockTable& blocks, const std::uint8_t* own,
                                          std::uint32_t count) {
  // The buffer grows but does not shrink; a smaller table reuses it and overwrites only its first
  // count bytes.
  if (defaults_ == nullptr || platform::MemSize(defaults_) < count) {
    platform::MemHandle grown = defaults_ == nullptr
                                    ? platform::MemAlloc(count, blocks.pool)
                                    : platform::MemReAlloc(defaults_, count, blocks.pool);
    // On refusal defaults_ keeps its earlier handle, which Release still frees.
    if (grown == nullptr) {
      BlockNoteRefusal(blocks);
      return nullptr;
    }
    defaults_ = grown;
  }
  std::uint8_t* copy = platform::MemAddress(defaults_);
  if (count != 0) std::memcpy(copy, own, count);
  return copy;
}

// Leaves each handle null, so a second call does nothing and a later request loads afresh.
void HeldTables::Release(BlockTable& blocks) {
  Hold(blocks, tableList_, nullptr);
  Hold(blocks, description_, nullptr);
  Hold(blocks, drumKit_, nullptr);
  if (defaults_ != nullptr) platform::MemFree(defaults_, blocks.pool);
  defaults_ = nullptr;
}
