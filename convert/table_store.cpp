#include "convert/table_store.h"

#include <cstring>
#include <string_view>

#include "platform/resource.h"
#include "tables/resources.h"

namespace {

struct StartEventTable {
  const char* key;
  const char* name;
  // Becomes the slot's size in place of the stored size, so that the event has its exact length in
  // bytes.
  std::uint32_t fixedLength;
};

constexpr StartEventTable kStartEvents[] = {
    {"MetaEv_TimeSig", "VQEX_METAEV_TIMESIG", 7},
    {"MetaEv_Tempo", "VQEX_METAEV_TEMPO", 6},
    {"SysEx_GMSystemOn", "VQEX_SYSEX_GMSYSTEMON", 7},
    {"SysEx_VQSystemOn", "VQEX_SYSEX_VQSYSTEMON", 10},
    {"SysEx_ResetVQRsvNote", "VQEX_SYSEX_RESETVQRSVNOTE", 10},
};

struct KeyedTable {
  const char* key;  // six characters
  const char* name;
};

// Each key is the first address of a range and is matched exactly: 020100 finds a table, 020105
// finds none, so an address inside a range must first be taken back to its start.
constexpr KeyedTable kDescriptionTables[] = {
    {"000000", "EX4C_SYSTEM"},          {"020100", "EX4C_EFFECT1"},
    {"020110", "EX4C_EFFECT12"},        {"020120", "EX4C_EFFECT13"},
    {"020130", "EX4C_EFFECT14"},        {"020140", "EX4C_EFFECT15"},
    {"020170", "EX4C_EFFECT16"},        {"024000", "EX4C_MULTI_EQ"},
    {"030000", "EX4C_EFFECT2"},         {"030020", "EX4C_EFFECT22"},
    {"080000", "EX4C_MULTI_PART"},      {"080030", "EX4C_MULTI_PART2"},
    {"080900", "EX4C_MULTI_PART_TR10"}, {"080930", "EX4C_MULTI_PART2_TR10"},
    {"100000", "EX4C_AD_PART"},         {"100030", "EX4C_AD_PART2"},
    {"300000", "EX4C_DRUM_SETUP"},
};

constexpr KeyedTable kDrumKitTables[] = {
    {"7F0000", "DRDF_STANDARD"}, {"7F0001", "DRDF_STANDARD2"}, {"7F0008", "DRDF_ROOM"},
    {"7F0010", "DRDF_ROCK"},     {"7F0018", "DRDF_ELECTRO"},   {"7F0019", "DRDF_ANALOG"},
    {"7F0020", "DRDF_JAZZ"},     {"7F0028", "DRDF_BRUSH"},     {"7F0030", "DRDF_CLASSIC"},
    {"7E0000", "DRDF_SFX1"},     {"7E0001", "DRDF_SFX2"},
};

// The position is the table number less 128, so 130 loads EFDF_DEFTABLE_CHORUS; reordering the
// entries would change what the numbers mean.
constexpr const char* kEffectDefaultTables[] = {
    "EFDF_DEFTABLE_REVERB",     "EFDF_DEFTABLE_REVERB2",     "EFDF_DEFTABLE_CHORUS",
    "EFDF_DEFTABLE_CHORUS2",    "EFDF_DEFTABLE_VARIATION",   "EFDF_DEFTABLE_VARIATION2",
    "EFDF_DEFTABLE_DISTORTION", "EFDF_DEFTABLE_DISTORTION2",
};

// Characters 1 to 6 of an address key (behind its length byte) against a six-character key.
// A key has no zero byte, so the first mismatch ends the comparison before the end of a
// shorter text; by hand rather than strncmp, as it runs for every table of every bulk block.
bool AddressKeyMatches(const char* addressKey, const char* key) {
  for (int i = 0; i < 6; ++i) {
    if (addressKey[1 + i] != key[i]) return false;
  }
  return true;
}

template <std::size_t N>
const char* FindKeyed(const KeyedTable (&tables)[N], const char* addressKey) {
  for (const KeyedTable& table : tables) {
    if (AddressKeyMatches(addressKey, table.key)) return table.name;
  }
  return nullptr;
}

// The name of the table of that class and key or number, or null; sets fixedLength (0 but
// for class "VQEx").
const char* FoundTableName(std::uint32_t tableClass, const char* key, std::uint16_t number,
                           std::uint32_t* fixedLength) {
  *fixedLength = 0;
  const char* found = nullptr;
  if (tableClass == kClassStartEvents) {
    for (const StartEventTable& table : kStartEvents) {
      if (key != nullptr && std::strcmp(key, table.key) == 0) {
        found = table.name;
        *fixedLength = table.fixedLength;
        break;
      }
    }
  } else if (tableClass == kClassDescription) {
    if (key != nullptr) found = FindKeyed(kDescriptionTables, key);
  } else if (tableClass == kClassDrumDefaults) {
    if (key != nullptr) found = FindKeyed(kDrumKitTables, key);
  } else if (tableClass == kClassEffectDefaults) {
    if (number >= 128 && number < 128 + std::size(kEffectDefaultTables)) {
      found = kEffectDefaultTables[number - 128];
    }
  } else if (tableClass == kClassLevel3Programs) {
    found = "L3PR_LEVEL3_PROGLIST";
  } else if (tableClass == kClassTableList) {
    found = "_4CTB_LEVEL3_PROGLIST";
  } else if (tableClass == kClassString) {
    found = "STR_VQTIMERESOLUTION";
  }
  return found;
}

// A loaded copy of a table in its used form: every pair of its stored form exchanged.
void ExchangeStoredPairs(platform::MemHandle copy, std::uint32_t size) {
  TableStore::SwapBytePairs(copy, size);
}

}  // namespace

void TableStore::FindTableName(std::uint32_t tableClass, const char* key, std::uint16_t number,
                               std::string& name, std::uint32_t* fixedLength) {
  if (const char* found = FoundTableName(tableClass, key, number, fixedLength)) name = found;
}

BlockHandle TableStore::Load(BlockTable& blocks, std::uint32_t tableClass, const char* key,
                             std::uint16_t number) {
  std::uint32_t fixedLength = 0;
  const char* name = FoundTableName(tableClass, key, number, &fixedLength);
  // A table that does not exist could be loaded into no slot at all.
  const platform::ResourceEntry* entry = name == nullptr ? nullptr : tables::FindResource(name);
  if (entry == nullptr) return nullptr;
  for (std::int32_t index = BlockFirstFreeSlot(blocks, 0); index >= 0;
       index = BlockFirstFreeSlot(blocks, index + 1)) {
    // In its used form at once: the pool exchanges each table's pairs the first time only.
    platform::MemHandle resource =
        platform::LoadPreparedResource(*entry, blocks.pool, ExchangeStoredPairs);
    if (resource == nullptr) continue;
    BlockSlot& slot = *BlockSlotAt(blocks, index);
    slot.inUse = 1;
    slot.isResource = 1;
    slot.memHandle = resource;
    slot.size = static_cast<std::int32_t>(entry->stored.size());
    slot.address = platform::MemLock(resource);  // locked for as long as it is loaded
    BlockSlotTaken(blocks, index);
    if (fixedLength != 0) slot.size = static_cast<std::int32_t>(fixedLength);
    return &slot.address;
  }
  // The table exists, so only memory or slots were missing: the conversion cannot be whole.
  BlockNoteRefusal(blocks);
  return nullptr;
}

BlockHandle TableStore::LoadTable(BlockTable& blocks, std::uint32_t tableClass, const char* key) {
  return Load(blocks, tableClass, key, 0);
}

BlockHandle TableStore::LoadTableByIndex(BlockTable& blocks, std::uint32_t tableClass,
                                         std::uint16_t number) {
  return Load(blocks, tableClass, nullptr, number);
}

// Load leaves the memory locked, so the locks are undone until none is left before it is freed.
// The slot is cleared only after that, because it holds the memory handle.
void TableStore::ReleaseTable(BlockTable& blocks, BlockHandle table) {
  const std::int32_t index = BlockFindSlot(blocks, table);
  if (index < 0) return;
  BlockSlot& slot = *BlockSlotAt(blocks, index);
  // The loaded copy is the table's own and is given back whole, so it needs no exchange back
  // into the stored form: the next load copies the stored bytes again.
  while (platform::MemUnlock(slot.memHandle) > 0) {
  }
  platform::MemFree(slot.memHandle, blocks.pool);
  slot = BlockSlot{};
  BlockSlotFreed(blocks, index);
}

void TableStore::SwapBytePairs(platform::MemHandle resource, std::uint32_t count) {
  std::uint8_t* bytes = platform::MemLock(resource);
  const std::uint32_t limit = platform::MemSize(resource);
  // Every table is loaded and released around each bulk block, so the pairs are exchanged
  // eight bytes at a time; the last few one pair at a time.
  std::uint32_t i = 0;
  // The second test means that the last pair start, i + 6, is below count. With limit 8, a count
  // of 7 takes all eight bytes here, while a count of 6 leaves three pairs to the loop below.
  for (; i + 8 <= limit && i + 7 < count + 1; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    // Exchanges the two bytes of each 16-bit group: 0x1122334455667788 becomes 0x2211443366558877.
    // Pairs stay in place, so the result is the same in either byte order.
    word = ((word & 0x00FF00FF00FF00FFull) << 8) | ((word >> 8) & 0x00FF00FF00FF00FFull);
    std::memcpy(bytes + i, &word, 8);
  }
  // A last byte without a partner inside the memory block stays as it is.
  for (; i < count && i + 1 < limit; i += 2) {
    const std::uint8_t first = bytes[i];
    bytes[i] = bytes[i + 1];
    bytes[i + 1] = first;
  }
  platform::MemUnlock(resource);
}

// The lookup compares the first six digits, so a 24-bit address has to sit in the upper bits:
// 0x02010000 gives 02010000 and matches 020100, while 0x00020100 gives 00020100 and would be
// compared as 000201.
void TableStore::MakeAddressKey(std::uint32_t value, AddressKey& key) {
  // Made for every bulk block, so by hand rather than through the formatted output.
  constexpr char kDigits[] = "0123456789ABCDEF";
  key.text[0] = 8;
  for (int i = 0; i < 8; ++i) key.text[1 + i] = kDigits[(value >> (28 - 4 * i)) & 0xF];
  key.text[9] = 0;
}

// Stops at the first character that is not a digit, so "480 x" gives 480, and a leading blank or
// sign gives 0. Values past 32 bits wrap around.
void TableStore::ParseDecimal(const char* text, std::uint32_t* value) {
  std::uint32_t result = 0;
  for (const char* c = text; *c >= '0' && *c <= '9'; ++c) {
    result = result * 10 + static_cast<std::uint32_t>(*c - '0');
  }
  *value = result;
}
