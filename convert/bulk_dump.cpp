#include "convert/bulk_dump.h"

#include <algorithm>
#include <cstring>

#include "convert/converter.h"
#include "convert/shared_values.h"
#include "convert/table_store.h"

// ---- table readers ----

bool DescriptionTable::Attach(BlockHandle loaded) {
  table = loaded;
  const auto size = static_cast<std::uint32_t>(BlockSize(loaded));
  if (size < 9) return false;
  std::uint8_t* bytes = *loaded;
  arrayCount = bytes[0];
  const std::uint16_t defaultsAt = LoadBigEndian16(bytes + 1);
  const std::uint16_t sizesAt = LoadBigEndian16(bytes + 3);
  const std::uint16_t levelCategoryAt = LoadBigEndian16(bytes + 5);
  const std::uint16_t mappingAt = LoadBigEndian16(bytes + 7);
  if (sizesAt < defaultsAt) return false;
  entryCount = sizesAt - defaultsAt;
  const std::uint32_t arraysEnd = std::uint32_t{levelCategoryAt} + entryCount;
  if (std::uint32_t{sizesAt} + entryCount > size || arraysEnd > size) return false;
  defaults = bytes + defaultsAt;
  sizes = bytes + sizesAt;
  levelCategory = bytes + levelCategoryAt;
  mapping = nullptr;
  if (arrayCount == 4) {
    if (std::uint32_t{mappingAt} + 2 * entryCount > size) return false;
    mapping = bytes + mappingAt;
  }
  return true;
}

bool RowTable::Attach(BlockHandle loaded) {
  const auto size = static_cast<std::uint32_t>(BlockSize(loaded));
  if (size < 4) return false;
  const std::uint8_t* bytes = *loaded;
  rowCount = LoadBigEndian16(bytes);
  rowSize = LoadBigEndian16(bytes + 2);
  rows = bytes + 4;
  // Only the rows that lie within the table count.
  const std::uint32_t room = rowSize == 0 ? 0 : (size - 4) / rowSize;
  if (rowCount > room) rowCount = static_cast<std::uint16_t>(room);
  return true;
}

TableRange FindTableRange(BlockHandle tableList, std::uint32_t keyAddress) {
  const auto size = static_cast<std::uint32_t>(BlockSize(tableList));
  if (size < 2) return {};
  const std::uint8_t* bytes = *tableList;
  std::uint32_t count = LoadBigEndian16(bytes);
  count = std::min(count, (size - 2) / 4 - 1);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t first = LoadBigEndian32(bytes + 2 + 4 * i);
    const std::uint32_t next = LoadBigEndian32(bytes + 2 + 4 * (i + 1));
    if (first <= keyAddress && keyAddress < next) return {static_cast<int>(i), first};
  }
  return {};
}

bool IsLevel3Program(std::uint8_t bankMsb, std::uint8_t bankLsb, std::uint8_t program) {
  BlockHandle list = TableStore::LoadTable(kClassLevel3Programs, "Level3ProgList");
  bool found = false;
  if (list != nullptr) {
    const std::uint8_t* bytes = BlockLock(list);
    const auto size = static_cast<std::uint32_t>(BlockSize(list));
    const std::uint32_t count =
        size < 2 ? 0 : std::min<std::uint32_t>(LoadBigEndian16(bytes), (size - 2) / 4);
    for (std::uint32_t i = 0; i < count && !found; ++i) {
      const std::uint8_t* entry = bytes + 2 + 4 * i;
      found = entry[0] == bankMsb && entry[1] == bankLsb && entry[2] == program && entry[3] == 0;
    }
    BlockUnlock(list);
    TableStore::ReleaseTable(list);
  }
  return found;
}

// ---- the conversion ----

namespace {

// Range starts of the description tables whose blocks have rules of their own.
constexpr std::uint32_t kRangeMultiPart = 0x080000;
constexpr std::uint32_t kRangeMultiPartTenth = 0x080900;
constexpr std::uint32_t kRangeVariation = 0x020140;

// Multi-part head block table indexes with fixed rules.
constexpr std::uint32_t kElementReserve = 0x00;
constexpr std::uint32_t kBankAndProgram = 0x01;
constexpr std::uint32_t kReceiveChannel = 0x04;
constexpr std::uint32_t kPartMode = 0x07;
constexpr std::uint32_t kPan = 0x0E;
constexpr std::uint32_t kBendPitchControl = 0x23;
constexpr std::uint32_t kVariationConnection = 0x1A;
constexpr std::uint32_t kMasterVolume = 0x04;
constexpr std::uint32_t kDrumLastByte = 0x0F;

// Which effect default table serves a block, by keyAddress & 0xFFFFF0.
struct EffectCase {
  std::uint32_t keyBase;
  std::uint16_t tableNumber;  // class "EfDf"
  int effect;                 // index into effectType
  std::uint32_t typeAddress;  // a block starting here records the type; 0 = none
  std::uint32_t firstEntry;   // first defaults entry replaced
};

constexpr EffectCase kEffectCases[] = {
    {0x020100, 128, 0, 0x020100, 2}, {0x020110, 129, 0, 0, 0},
    {0x020120, 130, 1, 0x020120, 2}, {0x020130, 131, 1, 0, 0},
    {0x020140, 132, 2, 0x020140, 2}, {0x020150, 132, 2, 0x020140, 2},
    {0x020160, 132, 2, 0x020140, 2}, {0x020170, 133, 2, 0, 0},
    {0x030000, 134, 3, 0x030000, 2}, {0x030010, 134, 3, 0x030000, 2},
    {0x030020, 135, 3, 0, 0},
};

constexpr std::uint32_t kStandardKit = 0x7F0000;
constexpr std::uint8_t kFirstDrumNote = 13;

// Builds one message block, hands it to AddSetupEvent and frees it.
class MessageSender {
 public:
  MessageSender(Converter& converter, std::int16_t category)
      : converter_(converter), category_(category) {}

  void Control(std::uint8_t channel, std::uint8_t controller, std::uint8_t value) {
    BlockHandle message = BlockAlloc(3);
    std::uint8_t* bytes = *message;
    bytes[0] = static_cast<std::uint8_t>(0xB0 + (channel & 0x0F));
    bytes[1] = controller;
    bytes[2] = value;
    Send(message);
  }

  void Program(std::uint8_t channel, std::uint8_t program) {
    BlockHandle message = BlockAlloc(3);
    (*message)[0] = static_cast<std::uint8_t>(0xC0 + (channel & 0x0F));
    (*message)[1] = program;
    BlockResize(message, 2);
    Send(message);
  }

  // F0, s + 7, 43, 10 + device, 4C, address high, mid, low + position, the data, F7.
  void ParameterChange(std::uint8_t device, const std::uint8_t address[3], std::uint32_t position,
                       const std::uint8_t* data, std::uint32_t size) {
    BlockHandle message = BlockAlloc(static_cast<std::int32_t>(size + 9));
    std::uint8_t* bytes = *message;
    bytes[0] = 0xF0;
    bytes[1] = static_cast<std::uint8_t>(size + 7);
    bytes[2] = 0x43;
    bytes[3] = static_cast<std::uint8_t>(0x10 + device);
    bytes[4] = 0x4C;
    bytes[5] = address[0];
    bytes[6] = address[1];
    bytes[7] = static_cast<std::uint8_t>((address[2] + position) & 0xFF);
    std::memcpy(bytes + 8, data, size);
    bytes[8 + size] = 0xF7;
    Send(message);
  }

  // The universal master volume message, v as both LSB and MSB.
  void MasterVolume(std::uint8_t volume) {
    static constexpr std::uint8_t kMessage[9] = {0xF0, 0x07, 0x7F, 0x7F, 0x04, 0x01, 0, 0, 0xF7};
    BlockHandle message = BlockAlloc(sizeof kMessage);
    std::memcpy(*message, kMessage, sizeof kMessage);
    (*message)[6] = volume;
    (*message)[7] = volume;
    Send(message);
  }

 private:
  void Send(BlockHandle message) {
    converter_.AddSetupEvent(tickStep, message, category_);
    BlockFree(message);
  }

  Converter& converter_;
  std::int16_t category_;
};

// Loads a table for the time of one block and gives it back at the end of the scope.
class LoadedTable {
 public:
  explicit LoadedTable(BlockHandle table) : table_(table) {
    if (table_ != nullptr) BlockLock(table_);
  }
  LoadedTable(const LoadedTable&) = delete;
  LoadedTable& operator=(const LoadedTable&) = delete;
  ~LoadedTable() {
    if (table_ == nullptr) return;
    BlockUnlock(table_);
    TableStore::ReleaseTable(table_);
  }
  BlockHandle get() const { return table_; }

 private:
  BlockHandle table_;
};

BlockHandle LoadByAddress(std::uint32_t tableClass, std::uint32_t value) {
  AddressKey key;
  TableStore::MakeAddressKey(value << 8, key);
  key.text[0] = 6;
  return TableStore::LoadTable(tableClass, key.c_str());
}

}  // namespace

// The walk over a block's data covers the positions i < count that lie inside the event
// (8 + i below the event's own length); a byte whose table index is past the description
// table's last entry, whose parameter does not fit in the walked data, or whose parameter holds
// a byte of 0x80 or more, is skipped.
void Converter::ConvertBulkDump(BlockHandle event, std::uint16_t level) {
  const std::uint8_t* bytes = BlockLock(event);
  const auto eventSize = static_cast<std::uint32_t>(BlockSize(event));
  struct Unlock {
    BlockHandle event;
    ~Unlock() { BlockUnlock(event); }
  } unlock{event};
  if (bytes == nullptr || eventSize < 2) return;

  // Step 1: recognition.
  std::uint32_t declared = 0;
  const std::uint16_t lengthBytes = ReadVarLen(bytes + 1, eventSize - 1, &declared);
  if (lengthBytes == 0) return;
  const std::uint8_t* body = bytes + 1 + lengthBytes;
  const std::uint32_t bodySize = std::min(declared, eventSize - 1 - lengthBytes);
  if (bodySize < 3 || body[0] != 0x43 || (body[1] & 0xF0) != 0 || body[2] != 0x4C) return;
  foundBulk = 1;
  if (bodySize < 8) return;
  const std::uint8_t device = body[1] & 0x0F;
  const std::uint32_t count = std::uint32_t{body[3]} * 128 + body[4];
  const std::uint8_t* address = body + 5;
  const std::uint32_t blockAddress =
      (std::uint32_t{address[0]} << 16) | (address[1] << 8) | address[2];
  const std::uint8_t* data = body + 8;
  const std::uint32_t walked = std::min(count, bodySize - 8);
  // An address byte of 0x80 or more has no place in a dump and would reach the output (a drum
  // note as a controller value, the address of a parameter change): the block is rejected.
  if (((address[0] | address[1] | address[2]) & 0x80) != 0) return;

  // Step 2: the key address.
  std::uint32_t keyAddress = blockAddress;
  std::uint8_t part = 0;
  bool drumBlock = false;
  std::uint8_t drumSetup = 0;
  std::uint8_t note = 0;
  if (address[0] == 0x08) {
    if (address[1] > 0x0F) return;
    keyAddress = (address[1] == 0x09 ? 0x080900 : 0x080000) | address[2];
    part = address[1] & 0x0F;
  } else if (address[0] == 0x10) {
    keyAddress = 0x100000 | address[2];
  } else if (address[0] >= 0x30 && address[0] <= 0x3F) {
    if (address[0] >= 0x32 && level < 3) return;
    keyAddress = 0x300000 | address[2];
    drumBlock = true;
    drumSetup = address[0] & 0x0F;
    note = address[1];
  }

  // Step 3: the description table.
  LoadedTable tableList(TableStore::LoadTable(kClassTableList, "DefaultTableList"));
  if (tableList.get() == nullptr) return;
  const TableRange range = FindTableRange(tableList.get(), keyAddress);
  if (range.index < 0) return;
  LoadedTable loaded(LoadByAddress(kClassDescription, range.first));
  DescriptionTable table;
  if (loaded.get() == nullptr || !table.Attach(loaded.get())) return;
  const std::uint32_t start = keyAddress - range.first;
  const bool headBlock = range.first == kRangeMultiPart || range.first == kRangeMultiPartTenth;
  const bool variationBlock = range.first == kRangeVariation;
  const bool systemBlock = (keyAddress & 0xFFFF00) == 0;

  // Step 4: effect type and effect defaults.
  for (const EffectCase& effect : kEffectCases) {
    if ((keyAddress & 0xFFFFF0) != effect.keyBase) continue;
    if (blockAddress == effect.typeAddress && walked >= 2) {
      effectType[effect.effect] = static_cast<std::uint16_t>(data[0] * 256 + data[1]);
    }
    LoadedTable defaults(TableStore::LoadTableByIndex(kClassEffectDefaults, effect.tableNumber));
    RowTable rows;
    if (defaults.get() != nullptr && rows.Attach(defaults.get()) && rows.rowSize >= 2) {
      for (std::uint32_t r = 0; r < rows.rowCount; ++r) {
        const std::uint8_t* row = rows.Row(r);
        if (LoadBigEndian16(row) != effectType[effect.effect]) continue;
        const std::uint32_t room = table.entryCount - std::min(effect.firstEntry, table.entryCount);
        std::memcpy(table.defaults + effect.firstEntry, row + 2,
                    std::min<std::uint32_t>(rows.rowSize - 2, room));
        break;
      }
    }
    break;
  }

  // Step 5: drum kit defaults. A kit without a table, and drum set-ups past the fourth, take
  // the standard kit's; a note without a row keeps the description table's own defaults.
  if (drumBlock) {
    const std::uint32_t kit = drumSetup < 4 ? drumKit[drumSetup] : kStandardKit;
    BlockHandle kitTable = LoadByAddress(kClassDrumDefaults, kit);
    if (kitTable == nullptr) kitTable = LoadByAddress(kClassDrumDefaults, kStandardKit);
    LoadedTable defaults(kitTable);
    RowTable rows;
    if (defaults.get() != nullptr && rows.Attach(defaults.get()) && note >= kFirstDrumNote) {
      if (const std::uint8_t* row = rows.Row(note - kFirstDrumNote)) {
        std::memcpy(table.defaults, row, std::min<std::uint32_t>(rows.rowSize, table.entryCount));
      }
    }
  }

  // Steps 6 and 7: the walk.
  for (std::uint32_t i = 0; i < walked; ++i) {
    const std::uint32_t t = start + i;
    if (t >= table.entryCount) continue;
    const std::uint8_t d = data[i];
    const std::uint8_t levelCategory = table.levelCategory[t];

    // a. level, b. size.
    if ((levelCategory & 0x0F) > level) continue;
    const auto s = static_cast<std::int8_t>(table.sizes[t]);
    if (s <= 0) continue;
    const auto size = static_cast<std::uint32_t>(s);
    if (i + size > walked || t + size > table.entryCount) continue;
    // A parameter byte with its top bit set has no place in a dump and would turn into a
    // status byte in the output: such a parameter is skipped like one outside the data.
    bool sevenBit = true;
    for (std::uint32_t k = 0; k < size; ++k) sevenBit = sevenBit && data[i + k] < 0x80;
    if (!sevenBit) continue;

    // c. changed or not.
    bool changed = false;
    for (std::uint32_t k = 0; k < size; ++k) {
      const std::uint8_t fallback = table.defaults[t + k];
      if (data[i + k] == fallback) continue;
      changed = fallback != 0xFE;
      break;
    }

    // d. Element Reserve: recorded, never sent.
    if (headBlock && t == kElementReserve) {
      elementReserve[part] = d;
      if (changed) reserveChanged = 1;
      continue;
    }
    // The Part Mode is recorded whether or not it changed.
    if (headBlock && t == kPartMode) {
      partMode[part] = d;
      if (d >= 2 && d <= 5) drumKit[d - 2] = partProgram[part];
    }

    // e. unchanged.
    if (!changed) continue;

    // f. category and channel.
    std::int16_t category = static_cast<std::int16_t>(levelCategory >> 4);
    std::uint8_t channel = part;
    bool withoutPart = false;
    if (drumBlock) {
      withoutPart = true;
      for (int p = 15; p >= 0; --p) {
        if (partMode[p] == drumSetup + 2) {
          channel = static_cast<std::uint8_t>(p);
          withoutPart = false;
          break;
        }
      }
      if (withoutPart) category = kCategoryDrum;
    }
    MessageSender send(*this, category);

    // g. bank and program.
    if (headBlock && t == kBankAndProgram) {
      const std::uint8_t bankMsb = data[i];
      const std::uint8_t bankLsb = data[i + 1];
      const std::uint8_t program = data[i + 2];
      const bool level3Only = level <= 2 && IsLevel3Program(bankMsb, bankLsb, program);
      send.Control(channel, 0, bankMsb);
      send.Control(channel, 32, level3Only ? 0 : bankLsb);
      send.Program(channel, program);
      partProgram[part] = (std::uint32_t{bankMsb} << 16) | (std::uint32_t{bankLsb} << 8) | program;
      continue;
    }

    // h. pitch bend range, as a registered parameter.
    if (headBlock && t == kBendPitchControl && d >= 0x40) {
      MessageSender channelMessages(*this, kCategoryChannel);
      channelMessages.Control(channel, 101, 0);
      channelMessages.Control(channel, 100, 0);
      channelMessages.Control(channel, 6, static_cast<std::uint8_t>(d - 0x40));
      continue;
    }

    // i. receive channel.
    if (headBlock && t == kReceiveChannel) {
      channelMap[part] = d;
      if (d != part) send.ParameterChange(device, address, i, data + i, size);
      continue;
    }

    // j. channel-message mapping.
    const std::uint16_t w = table.Mapping(t);
    if (w != 0 && !withoutPart && !(headBlock && t == kPan && d == 0)) {
      if ((w & 0x8080) == 0x8080) {
        const auto controller = static_cast<std::uint8_t>(w & 0x7F);
        if (w == 0x80DD) {
          heldChorusSend = d;
        } else if (w == 0x80DE && variationConnection == 0) {
          // the variation send counts only with a variation connection
        } else {
          send.Control(channel, controller, controller == 0x7E ? 1 : d);
          if (controller == 0x0A) send.Control(channel, 11, 127);
          if (w == 0x80DB) send.Control(channel, 93, heldChorusSend);
        }
      } else if ((w & 0x8000) != 0) {
        rpnUsed[channel & 0x0F] = 1;
        send.Control(channel, 101, static_cast<std::uint8_t>((w >> 8) & 0x7F));
        send.Control(channel, 100, static_cast<std::uint8_t>(w & 0x7F));
        send.Control(channel, 6, d);
      } else if ((w & 0x0080) != 0) {
        rpnUsed[channel & 0x0F] = 1;
        send.Control(channel, 99, static_cast<std::uint8_t>((w >> 8) & 0x7F));
        send.Control(channel, 98, drumBlock ? note : static_cast<std::uint8_t>(w & 0x7F));
        send.Control(channel, 6, d);
      }
      continue;
    }

    // k. System Exclusive forms.
    if (variationBlock && t == kVariationConnection) variationConnection = d;
    if (drumBlock && t == kDrumLastByte) {
      const std::uint8_t before = i > 0 ? data[i - 1] : address[2];
      if (d == before) continue;
    }
    if (systemBlock && t == kMasterVolume) {
      send.MasterVolume(d);
      continue;
    }
    send.ParameterChange(device, address, i, data + i, size);
  }
}
