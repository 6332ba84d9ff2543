// The embedded table store: tables found by a four-character class and a key or number,
// loaded into a block slot in the order in which they are used, and released again.
#pragma once

#include <cstdint>
#include <string>

#include "platform/memory.h"
#include "smf/block.h"

// A table class: four characters, the first in the most significant byte.
constexpr std::uint32_t TableClass(const char (&code)[5]) {
  return (std::uint32_t(std::uint8_t(code[0])) << 24) |
         (std::uint32_t(std::uint8_t(code[1])) << 16) |
         (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

inline constexpr std::uint32_t kClassStartEvents = TableClass("VQEx");
inline constexpr std::uint32_t kClassDescription = TableClass("Ex4C");
inline constexpr std::uint32_t kClassDrumDefaults = TableClass("DrDf");
inline constexpr std::uint32_t kClassEffectDefaults = TableClass("EfDf");
inline constexpr std::uint32_t kClassLevel3Programs = TableClass("L3Pr");
inline constexpr std::uint32_t kClassTableList = TableClass("4CTb");
inline constexpr std::uint32_t kClassString = TableClass("STR ");

// An address key: a length byte, eight characters, a zero byte.
struct AddressKey {
  char text[10] = {};
  const char* c_str() const { return text; }
};

class TableStore {
 public:
  // Sets fixedLength to 0, then fills name (and fixedLength for class "VQEx") from the class
  // and the key or number. Leaves name as it was when nothing matches.
  static void FindTableName(std::uint32_t tableClass, const char* key, std::uint16_t number,
                            std::string& name, std::uint32_t* fixedLength);
  // The table in its used form in a slot of `blocks`, or null.
  static BlockHandle LoadTable(BlockTable& blocks, std::uint32_t tableClass, const char* key);
  static BlockHandle LoadTableByIndex(BlockTable& blocks, std::uint32_t tableClass,
                                      std::uint16_t number);
  // Gives a loaded table back and frees its slot; a handle that names no slot does nothing.
  static void ReleaseTable(BlockTable& blocks, BlockHandle table);
  // Exchanges bytes 0 and 1, 2 and 3, ... for pair starts below count.
  static void SwapBytePairs(platform::MemHandle resource, std::uint32_t count);
  // Eight upper-case hex digits of value behind the length byte 8, then a zero byte.
  static void MakeAddressKey(std::uint32_t value, AddressKey& key);
  // The decimal number at the start of a zero-terminated text (0 when it starts otherwise).
  static void ParseDecimal(const char* text, std::uint32_t* value);

 private:
  static BlockHandle Load(BlockTable& blocks, std::uint32_t tableClass, const char* key,
                          std::uint16_t number);
};
