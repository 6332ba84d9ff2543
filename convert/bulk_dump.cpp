#include "convert/bulk_dump.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "convert/converter.h"
#include "convert/table_store.h"
#include "tables/description_layout.h"

// ---- table readers ----

bool DescriptionTable::Attach(const BlockTable& blocks, BlockHandle loaded) {
  table = loaded;
  const auto size = static_cast<std::size_t>(BlockSize(blocks, loaded));
  if (size < tables::kDescriptionHeaderSize) return false;
  std::uint8_t* bytes = *loaded;
  const std::optional<tables::DescriptionLayout> layout =
      tables::ReadDescriptionLayout({bytes, size});
  if (!layout) return false;
  arrayCount = layout->arrayCount;
  entryCount = layout->entryCount;
  defaults = bytes + layout->defaultsAt;
  sizes = bytes + layout->sizesAt;
  levelCategory = bytes + layout->levelCategoryAt;
  mapping = layout->HasMapping() ? bytes + layout->mappingAt : nullptr;
  return true;
}

bool RowTable::Attach(const BlockTable& blocks, BlockHandle loaded) {
  const auto size = static_cast<std::uint32_t>(BlockSize(blocks, loaded));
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

TableRange FindTableRange(const BlockTable& blocks, BlockHandle tableList,
                          std::uint32_t keyAddress) {
  const auto size = static_cast<std::uint32_t>(BlockSize(blocks, tableList));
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

bool IsLevel3Program(BlockTable& blocks, std::uint8_t bankMsb, std::uint8_t bankLsb,
                     std::uint8_t program) {
  BlockHandle list = TableStore::LoadTable(blocks, kClassLevel3Programs, "Level3ProgList");
  bool found = false;
  if (list != nullptr) {
    const std::uint8_t* bytes = BlockLock(blocks, list);
    const auto size = static_cast<std::uint32_t>(BlockSize(blocks, list));
    const std::uint32_t count =
        size < 2 ? 0 : std::min<std::uint32_t>(LoadBigEndian16(bytes), (size - 2) / 4);
    for (std::uint32_t i = 0; i < count && !found; ++i) {
      const std::uint8_t* entry = bytes + 2 + 4 * i;
      found = entry[0] == bankMsb && entry[1] == bankLsb && entry[2] == program && entry[3] == 0;
    }
    BlockUnlock(blocks, list);
    TableStore::ReleaseTable(blocks, list);
  }
  return found;
}

// ---- the conversion ----

namespace {

// Range starts of the description tables whose blocks have rules of their own.
constexpr std::uint32_t kRangeMultiPart = 0x080000;
constexpr std::uint32_t kRangeMultiPartTenth = 0x080900;
constexpr std::uint32_t kRangeVariation = 0x020140;

// Table indexes of the parameters with rules of their own: in the multi-part head block...
constexpr std::uint32_t kElementReserve = 0x00;
constexpr std::uint32_t kBankAndProgram = 0x01;  // bank MSB, bank LSB, program
constexpr std::uint32_t kReceiveChannel = 0x04;
constexpr std::uint32_t kPartMode = 0x07;
constexpr std::uint32_t kPan = 0x0E;
constexpr std::uint32_t kBendPitchControl = 0x23;
// ...in the variation block, the system block and a drum set-up block.
constexpr std::uint32_t kVariationConnection = 0x1A;
constexpr std::uint32_t kMasterVolume = 0x04;
constexpr std::uint32_t kDrumLastByte = 0x0F;

// Mapping words with rules of their own.
constexpr std::uint16_t kHoldChorusSend = 0x80DD;
constexpr std::uint16_t kReverbSendThenChorus = 0x80DB;
constexpr std::uint16_t kVariationSend = 0x80DE;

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

// Builds one message block, hands it to AddSetupEvent and frees it. A block that cannot be had
// sends nothing (the refusal is on the conversion's context, which then reports it).
class MessageSender {
 public:
  MessageSender(Converter& converter, std::int16_t category)
      : converter_(converter), blocks_(converter.context->blocks), category_(category) {}

  void Control(std::uint8_t channel, std::uint8_t controller, std::uint8_t value) {
    BlockHandle message = BlockAlloc(blocks_, 3);
    if (message == nullptr) return;
    std::uint8_t* bytes = *message;
    bytes[0] = static_cast<std::uint8_t>(0xB0 + (channel & 0x0F));
    bytes[1] = controller;
    bytes[2] = value;
    Send(message);
  }

  void Program(std::uint8_t channel, std::uint8_t program) {
    BlockHandle message = BlockAlloc(blocks_, 3);
    if (message == nullptr) return;
    (*message)[0] = static_cast<std::uint8_t>(0xC0 + (channel & 0x0F));
    (*message)[1] = program;
    BlockResize(blocks_, message, 2);
    Send(message);
  }

  // F0, s + 7, 43, 10 + device, 4C, address high, mid, low + position, the data, F7.
  void ParameterChange(std::uint8_t device, const std::uint8_t address[3], std::uint32_t position,
                       const std::uint8_t* data, std::uint32_t size) {
    // The length is one byte of a variable-length number: at most 0x7F.
    if (size + 7 > 0x7F) {
      BlockNoteRefusal(blocks_);
      return;
    }
    BlockHandle message = BlockAlloc(blocks_, static_cast<std::int32_t>(size + 9));
    if (message == nullptr) return;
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
    BlockHandle message = BlockAlloc(blocks_, sizeof kMessage);
    if (message == nullptr) return;
    std::memcpy(*message, kMessage, sizeof kMessage);
    (*message)[6] = volume;
    (*message)[7] = volume;
    Send(message);
  }

 private:
  void Send(BlockHandle message) {
    converter_.AddSetupEvent(converter_.context->tickStep, message, category_);
    BlockFree(blocks_, message);
  }

  Converter& converter_;
  BlockTable& blocks_;
  std::int16_t category_;
};

// Loads a table for the time of one block and gives it back at the end of the scope.
class LoadedTable {
 public:
  LoadedTable(BlockTable& blocks, BlockHandle table) : blocks_(blocks), table_(table) {
    if (table_ != nullptr) BlockLock(blocks_, table_);
  }
  LoadedTable(const LoadedTable&) = delete;
  LoadedTable& operator=(const LoadedTable&) = delete;
  ~LoadedTable() {
    if (table_ == nullptr) return;
    BlockUnlock(blocks_, table_);
    TableStore::ReleaseTable(blocks_, table_);
  }
  BlockHandle get() const { return table_; }

 private:
  BlockTable& blocks_;
  BlockHandle table_;
};

BlockHandle LoadByAddress(BlockTable& blocks, std::uint32_t tableClass, std::uint32_t value) {
  AddressKey key;
  TableStore::MakeAddressKey(value << 8, key);
  key.text[0] = 6;
  return TableStore::LoadTable(blocks, tableClass, key.c_str());
}

// ---- recognising the block ----

// A bulk dump block of the model: 43 0n 4C, the byte count (two 7-bit bytes), the address
// (high, mid, low), the data; the checksum and F7 are not read.
struct BulkBlock {
  std::uint8_t device = 0;  // n, 0-15
  const std::uint8_t* address = nullptr;
  std::uint32_t blockAddress = 0;  // the three address bytes as one number
  std::uint32_t count = 0;         // as declared
  const std::uint8_t* data = nullptr;
  std::uint32_t walked = 0;  // the data bytes that are walked: the count, within the event
};

enum class Recognition { kNotBulkDump, kWithoutAddress, kBlock };

// Any device number is taken; every other System Exclusive event is left alone. The event's
// own length bounds what is read, the byte count bounds the walk.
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

// ---- the key address ----

// What a block's address says: the key that chooses its description table, and the part or
// the drum set-up and note it belongs to.
struct BlockKey {
  std::uint32_t keyAddress = 0;
  std::uint8_t part = 0;
  bool drumBlock = false;
  std::uint8_t drumSetup = 0;
  std::uint8_t note = 0;
  std::uint8_t lowestLevel = 1;  // of every parameter of the block
};

// Every part but the tenth, every A/D part and every drum set-up share one key per address
// low; the tenth part has tables of its own. Drum set-ups 1 and 2 are sent at every level, the
// others at Level 3 only. Nothing for a block that is rejected: an address byte of 0x80 or more
// (it would reach the output, a drum note as a controller value) or a part above the 16th.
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

// ---- the effect and drum defaults ----

// An effect block that starts at its effect's type address records the type, before any
// parameter is tested and at every level; then the default row of the type in force replaces
// the defaults of the effect's parameters. A type without a row keeps the table's own. Gives the
// effect's index into effectType, or -1 for a block of no effect.
int ApplyEffectDefaults(BlockTable& blocks, std::uint16_t effectType[4], const BulkBlock& block,
                        std::uint32_t keyAddress, DescriptionTable& table) {
  for (const EffectCase& effect : kEffectCases) {
    if ((keyAddress & 0xFFFFF0) != effect.keyBase) continue;
    if (block.blockAddress == effect.typeAddress && block.walked >= 2) {
      effectType[effect.effect] = static_cast<std::uint16_t>(block.data[0] * 256 + block.data[1]);
    }
    LoadedTable defaults(
        blocks, TableStore::LoadTableByIndex(blocks, kClassEffectDefaults, effect.tableNumber));
    RowTable rows;
    if (defaults.get() != nullptr && rows.Attach(blocks, defaults.get()) && rows.rowSize >= 2) {
      for (std::uint32_t r = 0; r < rows.rowCount; ++r) {
        const std::uint8_t* row = rows.Row(r);
        if (LoadBigEndian16(row) != effectType[effect.effect]) continue;
        const std::uint32_t room = table.entryCount - std::min(effect.firstEntry, table.entryCount);
        std::memcpy(table.defaults + effect.firstEntry, row + 2,
                    std::min<std::uint32_t>(rows.rowSize - 2, room));
        break;
      }
    }
    return effect.effect;
  }
  return -1;
}

// A drum set-up block takes the defaults of its kit's row for its note. A kit without a table
// takes the standard kit's; a note without a row keeps the description table's own defaults.
void ApplyDrumKitDefaults(BlockTable& blocks, std::uint32_t kit, std::uint8_t note,
                          DescriptionTable& table) {
  BlockHandle kitTable = LoadByAddress(blocks, kClassDrumDefaults, kit);
  if (kitTable == nullptr) kitTable = LoadByAddress(blocks, kClassDrumDefaults, kStandardKit);
  LoadedTable defaults(blocks, kitTable);
  RowTable rows;
  if (defaults.get() != nullptr && rows.Attach(blocks, defaults.get()) && note >= kFirstDrumNote) {
    if (const std::uint8_t* row = rows.Row(note - kFirstDrumNote)) {
      std::memcpy(table.defaults, row, std::min<std::uint32_t>(rows.rowSize, table.entryCount));
    }
  }
}

// ---- the walk ----

// One described block on its way through the walk.
struct Walk {
  const BulkBlock& block;
  const BlockKey& key;
  const DescriptionTable& table;
  std::uint32_t start;  // the table index of the block's first data byte
  VqLevel level;
  bool headBlock;       // multi-part head block: the part's offsets 0x00-0x28
  bool variationBlock;  // the variation block
  bool systemBlock;     // the system block
  int drumPart;         // drum set-up blocks: the highest part in the set-up's Part Mode, or -1
};

// One parameter: its s data bytes from block position `position`, its defaults from entry
// `tableIndex`.
struct Parameter {
  std::uint32_t position;
  std::uint32_t tableIndex;
  std::uint32_t size;
  const std::uint8_t* value;
  std::uint8_t first() const { return value[0]; }
};

// Changed when a byte differs from its default; a default of 0xFE at the first differing byte
// marks a parameter that is never sent, a default of 0xFF (which no data byte equals) one that
// is always sent.
bool DiffersFromPowerOn(const Parameter& parameter, const DescriptionTable& table) {
  for (std::uint32_t k = 0; k < parameter.size; ++k) {
    const std::uint8_t powerOn = table.defaults[parameter.tableIndex + k];
    if (parameter.value[k] == powerOn) continue;
    return powerOn != 0xFE;
  }
  return false;
}

// With a baseline: an effect parameter whose effect the set-up gives a new type, and a drum
// set-up parameter whose set-up it gives a new kit, are compared with the defaults that the
// type or kit loads, which the table holds as at power-on. The type itself is not.
bool LoadsDefaults(const Converter& converter, const Parameter& parameter, const Walk& walk,
                   const SetupBaseline::Start& start) {
  if (walk.key.drumBlock) {
    const std::uint8_t setup = walk.key.drumSetup;
    return setup < 4 && converter.drumKit[setup] != start.drumKit[setup];
  }
  for (const EffectCase& effect : kEffectCases) {
    if ((walk.key.keyAddress & 0xFFFFF0) != effect.keyBase) continue;
    if (walk.block.blockAddress == effect.typeAddress && parameter.position < 2) return false;
    return converter.effectType[effect.effect] != start.effectType[effect.effect];
  }
  return false;
}

// Changed against the baseline: a byte differs from what the state holds there. A default of
// 0xFE at the first differing byte still marks a parameter that is never sent.
bool DiffersFromBaseline(const Converter& converter, const Parameter& parameter, const Walk& walk,
                         const SetupBaseline::Start& start) {
  const SetupBaseline& baseline = *converter.context->baseline;
  if (LoadsDefaults(converter, parameter, walk, start)) {
    return DiffersFromPowerOn(parameter, walk.table);
  }
  std::uint8_t held[16];
  const std::uint32_t address = (std::uint32_t{walk.block.address[0]} << 16) |
                                (std::uint32_t{walk.block.address[1]} << 8) |
                                ((walk.block.address[2] + parameter.position) & 0xFF);
  if (parameter.size > sizeof held || !baseline.Read(address, held, parameter.size)) {
    return DiffersFromPowerOn(parameter, walk.table);
  }
  for (std::uint32_t k = 0; k < parameter.size; ++k) {
    if (parameter.value[k] == held[k]) continue;
    return walk.table.defaults[parameter.tableIndex + k] != 0xFE;
  }
  // The chorus send goes out with the reverb send that follows it: the two change together.
  const std::uint16_t word = walk.table.Mapping(parameter.tableIndex);
  if (walk.headBlock && (word == kHoldChorusSend || word == kReverbSendThenChorus)) {
    const std::uint32_t other =
        word == kHoldChorusSend ? parameter.position + 1 : parameter.position - 1;
    std::uint8_t otherHeld = 0;
    const std::uint32_t otherAddress =
        (address & 0xFFFF00) | ((address + other - parameter.position) & 0xFF);
    if (other < walk.block.walked && baseline.Read(otherAddress, &otherHeld, 1)) {
      return walk.block.data[other] != otherHeld;
    }
  }
  return false;
}

// ---- the special parameters ----

// The voice: control changes 0 and 32 and a program change. Below Level 3 a voice that only
// Level 3 has is sent with bank LSB 0; the part's program keeps the LSB received.
ParameterOutcome SendBankAndProgram(Converter& converter, MessageSender& send,
                                    const Parameter& parameter, const Walk& walk,
                                    std::uint8_t channel, bool& bankLsbCleared) {
  const std::uint8_t bankMsb = parameter.value[0];
  const std::uint8_t bankLsb = parameter.value[1];
  const std::uint8_t program = parameter.value[2];
  const bool level3Only = walk.level != VqLevel::kLevel3 &&
                          IsLevel3Program(converter.context->blocks, bankMsb, bankLsb, program);
  send.Control(channel, 0, bankMsb);
  send.Control(channel, 32, level3Only ? 0 : bankLsb);
  send.Program(channel, program);
  bankLsbCleared = level3Only && bankLsb != 0;
  converter.partProgram[walk.key.part] =
      (std::uint32_t{bankMsb} << 16) | (std::uint32_t{bankLsb} << 8) | program;
  return ParameterOutcome::kSent;
}

// A bend pitch control of 0x40 and up is the pitch bend range: registered parameter 0/0 with
// the semitones as data entry, among the channel messages whatever the table says.
void SendPitchBendRange(Converter& converter, std::uint8_t channel, std::uint8_t value) {
  MessageSender channelMessages(converter, kCategoryChannel);
  channelMessages.Control(channel, 101, 0);
  channelMessages.Control(channel, 100, 0);
  channelMessages.Control(channel, 6, static_cast<std::uint8_t>(value - 0x40));
}

// The receive channel is recorded for the channel remapping, and sent only when it is not the
// part's own.
ParameterOutcome SendReceiveChannel(Converter& converter, MessageSender& send,
                                    const Parameter& parameter, const Walk& walk) {
  const std::uint8_t part = walk.key.part;
  converter.channelMap[part] = parameter.first();
  // Against a baseline it is sent whenever it changed: the state may hold another channel.
  if (parameter.first() == part && converter.context->baseline == nullptr) {
    return ParameterOutcome::kNotSent;
  }
  send.ParameterChange(walk.block.device, walk.block.address, parameter.position, parameter.value,
                       parameter.size);
  return ParameterOutcome::kSent;
}

// ---- the channel-message mapping ----

// A mapping word with bits 15 and 7 set is a control change (with the chorus send held for the
// reverb send, and the variation send only with a variation connection); bit 15 alone a
// registered, bit 7 alone a non-registered parameter (the note as its LSB in a drum set-up).
ParameterOutcome SendMappedMessages(Converter& converter, MessageSender& send, std::uint16_t word,
                                    std::uint8_t channel, std::uint8_t value, const Walk& walk) {
  if ((word & 0x8080) == 0x8080) {
    if (word == kHoldChorusSend) {
      converter.context->heldChorusSend = value;
      return ParameterOutcome::kHeld;
    }
    if (word == kVariationSend && converter.variationConnection == 0) {
      return ParameterOutcome::kNotSent;
    }
    const auto controller = static_cast<std::uint8_t>(word & 0x7F);
    send.Control(channel, controller, controller == 0x7E ? 1 : value);  // 126 mono: always 1
    // Pan, then expression; against a baseline the expression the state holds stays.
    if (controller == 0x0A && converter.context->baseline == nullptr) {
      send.Control(channel, 11, 127);
    }
    if (word == kReverbSendThenChorus) send.Control(channel, 93, converter.context->heldChorusSend);
    return ParameterOutcome::kSent;
  }
  if ((word & 0x8000) != 0) {
    converter.rpnUsed[channel & 0x0F] = 1;
    send.Control(channel, 101, static_cast<std::uint8_t>((word >> 8) & 0x7F));
    send.Control(channel, 100, static_cast<std::uint8_t>(word & 0x7F));
    send.Control(channel, 6, value);
    return ParameterOutcome::kSent;
  }
  if ((word & 0x0080) != 0) {
    converter.rpnUsed[channel & 0x0F] = 1;
    send.Control(channel, 99, static_cast<std::uint8_t>((word >> 8) & 0x7F));
    send.Control(channel, 98,
                 walk.key.drumBlock ? walk.key.note : static_cast<std::uint8_t>(word & 0x7F));
    send.Control(channel, 6, value);
    return ParameterOutcome::kSent;
  }
  return ParameterOutcome::kNotSent;
}

// ---- the System Exclusive forms ----

// What reaches no channel message goes out as a parameter change, but for the master volume
// (its universal message) and a drum set-up's last byte equal to the byte before it.
ParameterOutcome SendSystemExclusive(Converter& converter, MessageSender& send,
                                     const Parameter& parameter, const Walk& walk) {
  const std::uint32_t index = parameter.tableIndex;
  const std::uint8_t value = parameter.first();
  if (walk.variationBlock && index == kVariationConnection) converter.variationConnection = value;
  // A block that starts at the last byte holds no byte before it to compare with (the address
  // byte in front of the data is none): the byte is sent.
  if (walk.key.drumBlock && index == kDrumLastByte && parameter.position > 0 &&
      value == walk.block.data[parameter.position - 1]) {
    return ParameterOutcome::kNotSent;
  }
  if (walk.systemBlock && index == kMasterVolume) {
    send.MasterVolume(value);
    return ParameterOutcome::kSent;
  }
  send.ParameterChange(walk.block.device, walk.block.address, parameter.position, parameter.value,
                       parameter.size);
  return ParameterOutcome::kSent;
}

// A changed parameter that the level sends: its category and channel, then the first rule that
// applies. A drum set-up that no part plays goes out as parameter changes among the drum
// set-up changes.
ParameterOutcome SendChangedParameter(Converter& converter, const Parameter& parameter,
                                      const Walk& walk, bool& bankLsbCleared) {
  const std::uint32_t index = parameter.tableIndex;
  const std::uint8_t value = parameter.first();
  auto category = static_cast<std::int16_t>(walk.table.levelCategory[index] >> 4);
  std::uint8_t channel = walk.key.part;
  bool withoutPart = false;
  if (walk.key.drumBlock) {
    withoutPart = walk.drumPart < 0;
    if (withoutPart) {
      category = kCategoryDrum;
    } else {
      channel = static_cast<std::uint8_t>(walk.drumPart);
    }
  }
  MessageSender send(converter, category);

  if (walk.headBlock && index == kBankAndProgram) {
    return SendBankAndProgram(converter, send, parameter, walk, channel, bankLsbCleared);
  }
  if (walk.headBlock && index == kBendPitchControl && value >= 0x40) {
    SendPitchBendRange(converter, channel, value);
    return ParameterOutcome::kSent;
  }
  if (walk.headBlock && index == kReceiveChannel) {
    return SendReceiveChannel(converter, send, parameter, walk);
  }
  const std::uint16_t word = walk.table.Mapping(index);
  const bool randomPan = walk.headBlock && index == kPan && value == 0;  // no control change for it
  if (word != 0 && !withoutPart && !randomPan) {
    return SendMappedMessages(converter, send, word, channel, value, walk);
  }
  return SendSystemExclusive(converter, send, parameter, walk);
}

// The highest part whose Part Mode plays drum set-up `setup` (Part Mode setup + 2), or -1.
int PartPlayingDrumSetup(const Converter& converter, std::uint8_t setup) {
  for (int part = 15; part >= 0; --part) {
    if (converter.partMode[part] == setup + 2) return part;
  }
  return -1;
}

// Every parameter start of the block's data, in order. A byte whose table index is past the
// description table's last entry, or whose parameter does not fit in the walked data or the
// table, is skipped; so is a parameter holding a byte of 0x80 or more, which would turn into
// a status byte in the output. The Element Reserve and the Part Mode are recorded whether they
// changed or not; the Element Reserve is never sent by itself.
void WalkParameters(Converter& converter, const Walk& walk, const DumpBlock& report) {
  const DescriptionTable& table = walk.table;
  const SetupBaseline* const baseline = converter.context->baseline;
  const SetupBaseline::Start baselineStart =
      baseline != nullptr ? baseline->Starting() : SetupBaseline::Start{};
  for (std::uint32_t position = 0; position < walk.block.walked; ++position) {
    const std::uint32_t index = walk.start + position;
    if (index >= table.entryCount) continue;
    const auto signedSize = static_cast<std::int8_t>(table.sizes[index]);
    if (signedSize <= 0) continue;  // a following byte of a multi-byte parameter
    const Parameter parameter{position, index, static_cast<std::uint32_t>(signedSize),
                              walk.block.data + position};
    if (position + parameter.size > walk.block.walked ||
        index + parameter.size > table.entryCount) {
      continue;
    }

    DumpParameter told;
    told.position = position;
    told.tableIndex = index;
    told.value = {parameter.value, parameter.size};
    told.powerOn = {table.defaults + index, parameter.size};
    told.lowestLevel =
        std::max<std::uint8_t>(table.levelCategory[index] & 0x0F, walk.key.lowestLevel);
    told.changed = baseline != nullptr
                       ? DiffersFromBaseline(converter, parameter, walk, baselineStart)
                       : DiffersFromPowerOn(parameter, table);
    auto tell = [&](ParameterOutcome outcome) {
      told.outcome = outcome;
      if (DumpObserver* observer = converter.context->observer) {
        observer->ParameterRead(report, told);
      }
    };

    if (std::any_of(told.value.begin(), told.value.end(), [](auto b) { return b >= 0x80; })) {
      tell(ParameterOutcome::kNoDataByte);
      continue;
    }
    if (!Carries(walk.level, told.lowestLevel)) {
      tell(told.changed ? ParameterOutcome::kNotAtLevel : ParameterOutcome::kUnchanged);
      continue;
    }
    if (walk.headBlock && index == kElementReserve) {
      converter.elementReserve[walk.key.part] = parameter.first();
      if (told.changed) converter.reserveChanged = 1;
      tell(told.changed ? ParameterOutcome::kRecorded : ParameterOutcome::kUnchanged);
      continue;
    }
    if (walk.headBlock && index == kPartMode) {
      const std::uint8_t mode = parameter.first();
      converter.partMode[walk.key.part] = mode;
      if (mode >= 2 && mode <= 5)
        converter.drumKit[mode - 2] = converter.partProgram[walk.key.part];
    }
    if (!told.changed) {
      tell(ParameterOutcome::kUnchanged);
      continue;
    }
    tell(SendChangedParameter(converter, parameter, walk, told.bankLsbCleared));
  }
}

}  // namespace

// One bulk dump block: recognising it, its key address and description table, the effect and
// drum defaults that replace the table's own, then the walk over its parameters.
void Converter::ConvertBulkDump(BlockHandle event, VqLevel level) {
  BlockTable& blocks = context->blocks;
  const std::uint8_t* bytes = BlockLock(blocks, event);
  const auto eventSize = static_cast<std::uint32_t>(BlockSize(blocks, event));
  struct Unlock {
    BlockTable& blocks;
    BlockHandle event;
    ~Unlock() { BlockUnlock(blocks, event); }
  } unlock{blocks, event};

  BulkBlock block;
  const Recognition recognition = RecogniseBulkDump(bytes, eventSize, block);
  if (recognition == Recognition::kNotBulkDump) return;
  foundBulk = 1;  // also for a block that is rejected below
  if (recognition == Recognition::kWithoutAddress) return;

  DumpBlock report;
  report.address = {block.address[0], block.address[1], block.address[2]};
  report.count = block.count;
  DumpObserver* const observer = context->observer;
  auto tellRejected = [&] {
    if (observer != nullptr) observer->BlockRead(report);
  };

  const std::optional<BlockKey> key = KeyAddressOf(block.address);
  if (!key) return tellRejected();
  LoadedTable tableList(blocks, TableStore::LoadTable(blocks, kClassTableList, "DefaultTableList"));
  if (tableList.get() == nullptr) return tellRejected();
  const TableRange range = FindTableRange(blocks, tableList.get(), key->keyAddress);
  if (range.index < 0) return tellRejected();
  LoadedTable loaded(blocks, LoadByAddress(blocks, kClassDescription, range.first));
  DescriptionTable table;
  if (loaded.get() == nullptr || !table.Attach(blocks, loaded.get())) return tellRejected();

  const int effect = ApplyEffectDefaults(blocks, effectType, block, key->keyAddress, table);
  if (key->drumBlock) {
    const std::uint32_t kit = key->drumSetup < 4 ? drumKit[key->drumSetup] : kStandardKit;
    ApplyDrumKitDefaults(blocks, kit, key->note, table);
  }

  const Walk walk{block,
                  *key,
                  table,
                  key->keyAddress - range.first,
                  level,
                  range.first == kRangeMultiPart || range.first == kRangeMultiPartTenth,
                  range.first == kRangeVariation,
                  (key->keyAddress & 0xFFFF00) == 0,
                  key->drumBlock ? PartPlayingDrumSetup(*this, key->drumSetup) : -1};
  report.described = true;
  report.tableKey = range.first;
  if (effect >= 0) report.effectType = effectType[effect];
  if (!key->drumBlock && block.address[0] == 0x08)
    report.part = static_cast<std::int8_t>(key->part);
  if (key->drumBlock) {
    report.drumSetup = static_cast<std::int8_t>(key->drumSetup);
    report.note = key->note;
    report.drumPart = static_cast<std::int8_t>(walk.drumPart);
  }
  if (observer != nullptr) observer->BlockRead(report);
  WalkParameters(*this, walk, report);
}

bool IsBulkDumpBlock(const std::uint8_t* event, std::uint32_t eventSize) {
  BulkBlock block;
  return RecogniseBulkDump(event, eventSize, block) != Recognition::kNotBulkDump;
}
