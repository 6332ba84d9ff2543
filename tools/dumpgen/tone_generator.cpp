/*
 * Models an instrument's memory as a list of addressed byte blocks kept in dump order. The
 * constructor fills the blocks from description tables, then lays effect and drum kit rows over
 * them. Effect type, voice and part mode changes write their bytes into the blocks first, and the
 * reset helpers then read the new state back from there. One piece of state lies outside the
 * blocks: the kit last applied to each drum set-up, which decides whether a voice or mode change
 * rewrites that set-up's notes.
 */
#include "tools/dumpgen/tone_generator.h"

#include <algorithm>
#include <cassert>
#include <string_view>

namespace dumpgen {
namespace {

struct EffectLayout {
  std::uint32_t typeBlock;    // the type (2 bytes), then the parameters from byte 2
  std::uint32_t secondBlock;  // more parameters of the same type, from byte 0
  std::string_view typeRows;  // effect default tables of the two blocks
  std::string_view secondRows;
};

// Indexed by the numeric value of Effect, so the rows must stay in the order of its enumerators.
constexpr EffectLayout kEffects[] = {
    {0x020100, 0x020110, "EFDF_DEFTABLE_REVERB", "EFDF_DEFTABLE_REVERB2"},
    {0x020120, 0x020130, "EFDF_DEFTABLE_CHORUS", "EFDF_DEFTABLE_CHORUS2"},
    {0x020140, 0x020170, "EFDF_DEFTABLE_VARIATION", "EFDF_DEFTABLE_VARIATION2"},
    {0x030000, 0x030020, "EFDF_DEFTABLE_DISTORTION", "EFDF_DEFTABLE_DISTORTION2"},
};
constexpr std::size_t kTypeBytes = 2;

const EffectLayout& Layout(Effect effect) { return kEffects[static_cast<int>(effect)]; }

// The description table of the block at `address`.
std::string_view DescriptionTableName(std::uint32_t address) {
  const unsigned high = address >> 16;
  const unsigned mid = (address >> 8) & 0xFF;
  const unsigned low = address & 0xFF;
  if (high == 0x08) {
    // Parts count from 0 in the address: 0x080900 has 9 in its middle byte and takes the tenth
    // part's own table.
    const bool tenth = mid == kTenthPart;
    if (low == 0x00) return tenth ? "EX4C_MULTI_PART_TR10" : "EX4C_MULTI_PART";
    return tenth ? "EX4C_MULTI_PART2_TR10" : "EX4C_MULTI_PART2";
  }
  if (high == 0x10) return low == 0x00 ? "EX4C_AD_PART" : "EX4C_AD_PART2";
  if (high >= 0x30) return "EX4C_DRUM_SETUP";
  switch (address) {
    case 0x000000:
      return "EX4C_SYSTEM";
    case 0x020100:
      return "EX4C_EFFECT1";
    case 0x020110:
      return "EX4C_EFFECT12";
    case 0x020120:
      return "EX4C_EFFECT13";
    case 0x020130:
      return "EX4C_EFFECT14";
    case 0x020140:
      return "EX4C_EFFECT15";
    case 0x020170:
      return "EX4C_EFFECT16";
    case 0x024000:
      return "EX4C_MULTI_EQ";
    case 0x030000:
      return "EX4C_EFFECT2";
    case 0x030020:
      return "EX4C_EFFECT22";
  }
  assert(false && "no block at this address");
  return {};
}

// The addresses of a whole dump, in the order the instrument sends it.
std::vector<std::uint32_t> DumpAddresses() {
  // The constructor creates blocks in this order, so moving an entry here also moves it in the
  // dump.
  std::vector<std::uint32_t> addresses = {0x000000, 0x020100, 0x020110, 0x020120, 0x020130,
                                          0x020140, 0x020170, 0x024000, 0x030000, 0x030020};
  for (int part = 0; part < kPartCount; ++part) {
    addresses.push_back(PartAddress(part, 0x00));
    addresses.push_back(PartAddress(part, tables::part_head::kSecondBlock));
  }
  for (std::uint32_t adPart = 0; adPart < 2; ++adPart) {
    // The shift binds tighter than the OR: adPart 1 gives 0x100100 here and 0x100130 on the next
    // line.
    addresses.push_back(0x100000 | adPart << 8);
    addresses.push_back(0x100030 | adPart << 8);
  }
  for (int setup = 0; setup < kDrumSetupCount; ++setup) {
    for (unsigned note = kFirstDrumNote; note <= kLastDrumNote; ++note) {
      addresses.push_back(DrumAddress(setup, static_cast<std::uint8_t>(note), 0x00));
    }
  }
  return addresses;
}

DescriptionTable DescriptionOf(std::uint32_t address) {
  std::optional<DescriptionTable> table = LoadDescriptionTable(DescriptionTableName(address));
  assert(table && "the description tables are compiled in");
  // With asserts compiled out, a table that fails to load yields an empty description instead of
  // dereferencing an empty optional.
  return table ? std::move(*table) : DescriptionTable{};
}

// The power-on value in place of an "always sent" marker of a multi-part head block.
std::uint8_t PartMarkerValue(std::uint32_t address, std::size_t index) {
  const int part = static_cast<int>((address >> 8) & 0x0F);
  const std::optional<std::uint8_t> value =
      tables::AlwaysSentPowerOn(part, (address & 0xFF) + static_cast<std::uint32_t>(index));
  assert(value && "a marker without a power-on value");
  return value.value_or(0x00);
}

// Gives the bytes that hold a marker (0xFE, 0xFF) their power-on value.
void ResolveMarkers(Block& block) {
  const Bytes defaults = DescriptionOf(block.address).defaults;
  for (std::size_t k = 0; k < block.data.size(); ++k) {
    if (block.data[k] < 0x80) continue;
    // A marker that came from a patched row takes the description's value at the same index, as
    // with insertion type 49 00, where two row markers become 0x40 and 0x78. Only if the
    // description holds a marker there too is the part's power-on table asked. The data must be no
    // longer than the defaults, which holds because Patch never grows it.
    block.data[k] = defaults[k] < 0x80 ? defaults[k] : PartMarkerValue(block.address, k);
  }
}

// Copies `row` into `data` from entry `first`, as far as the data reaches.
void Patch(Bytes& data, std::size_t first, const Bytes& row) {
  // A row that is too long is cut at the end of the block, and a short one leaves the remaining
  // bytes as they were.
  for (std::size_t k = 0; k < row.size() && first + k < data.size(); ++k) data[first + k] = row[k];
}

}  // namespace

ToneGenerator::ToneGenerator() {
  for (std::uint32_t address : DumpAddresses()) {
    Block block{address, DescriptionOf(address).defaults};
    ResolveMarkers(block);
    blocks_.push_back(std::move(block));
  }
  // These resets need all blocks in place: they read the effect types, part modes and voices that
  // the descriptions have just supplied.
  for (Effect effect : {Effect::Reverb, Effect::Chorus, Effect::Variation, Effect::Insertion}) {
    ResetEffectParameters(effect);
  }
  for (int setup = 0; setup < kDrumSetupCount; ++setup) {
    // Stored before the reset, which takes the kit from setupKit_ and not from the parts.
    setupKit_[setup] = DrumSetupKit(setup);
    ResetDrumSetup(setup);
  }
}

// Matches the first address of a block only; Get and Set also accept addresses inside one.
const Block* ToneGenerator::FindBlock(std::uint32_t address) const {
  for (const Block& block : blocks_) {
    if (block.address == address) return &block;
  }
  return nullptr;
}

Block* ToneGenerator::MutableBlock(std::uint32_t address) {
  // The cast is sound because this method is non-const, so the blocks are modifiable. Callers
  // dereference the result unchecked and must pass an address that DumpAddresses lists.
  return const_cast<Block*>(FindBlock(address));
}

std::optional<std::uint8_t> ToneGenerator::Get(std::uint32_t address) const {
  for (const Block& block : blocks_) {
    if (address >= block.address && address < block.address + block.data.size()) {
      return block.data[address - block.address];
    }
  }
  return std::nullopt;
}

// Stores the byte and nothing more: effect parameters and drum notes are not reset, even if the
// byte belongs to an effect type, a voice or a part mode.
bool ToneGenerator::Set(std::uint32_t address, std::uint8_t value) {
  for (Block& block : blocks_) {
    if (address >= block.address && address < block.address + block.data.size()) {
      block.data[address - block.address] = value;
      return true;
    }
  }
  return false;
}

void ToneGenerator::SetEffectType(Effect effect, std::uint16_t type) {
  Block* block = MutableBlock(Layout(effect).typeBlock);
  block->data[0] = static_cast<std::uint8_t>(type >> 8);
  block->data[1] = static_cast<std::uint8_t>(type & 0xFF);
  // The type bytes must already be stored, since the reset picks its rows by reading them back:
  // 0x1000 is stored as 10 00 and read as 0x1000 again.
  ResetEffectParameters(effect);
}

void ToneGenerator::SetVoice(int part, Voice voice) {
  assert(part >= 0 && part < kPartCount);
  Set(PartAddress(part, tables::part_head::kBankMsb), voice.bankMsb);
  Set(PartAddress(part, tables::part_head::kBankMsb + 1), voice.bankLsb);
  Set(PartAddress(part, tables::part_head::kBankMsb + 2), voice.program);
  // Checked once, after all three bytes are in, so a half-written voice is never taken for a kit
  // change that would wipe edited drum notes.
  ResetDrumSetupsWhoseKitChanged();
}

void ToneGenerator::SetPartMode(int part, std::uint8_t mode) {
  assert(part >= 0 && part < kPartCount);
  Set(PartAddress(part, tables::part_head::kPartMode), mode);
  ResetDrumSetupsWhoseKitChanged();
}

Kit ToneGenerator::DrumSetupKit(int setup) const {
  // Searches from the last part down, so when several parts use the same set-up the
  // highest-numbered one decides its kit. Mode 2 selects set-up 0 and mode 3 set-up 1; with no
  // such part the standard kit applies.
  for (int part = kPartCount - 1; part >= 0; --part) {
    if (Get(PartAddress(part, tables::part_head::kPartMode)) == setup + 2) {
      return Voice{*Get(PartAddress(part, tables::part_head::kBankMsb)),
                   *Get(PartAddress(part, tables::part_head::kBankMsb + 1)),
                   *Get(PartAddress(part, tables::part_head::kBankMsb + 2))}
          .AsKit();
    }
  }
  return kStandardKit;
}

void ToneGenerator::ResetEffectParameters(Effect effect) {
  const EffectLayout& layout = Layout(effect);
  Block& typeBlock = *MutableBlock(layout.typeBlock);
  Block& secondBlock = *MutableBlock(layout.secondBlock);
  const auto type = static_cast<std::uint16_t>(typeBlock.data[0] << 8 | typeBlock.data[1]);

  const Bytes typeDefaults = DescriptionOf(typeBlock.address).defaults;
  // Starting again from the description clears earlier edits and covers parameters the row does
  // not reach, or the whole block if the type has no row. The two type bytes are left alone.
  std::copy(typeDefaults.begin() + kTypeBytes, typeDefaults.end(),
            typeBlock.data.begin() + kTypeBytes);
  if (std::optional<Bytes> row = EffectDefaultRow(layout.typeRows, type)) {
    Patch(typeBlock.data, kTypeBytes, *row);
  }
  secondBlock.data = DescriptionOf(secondBlock.address).defaults;
  if (std::optional<Bytes> row = EffectDefaultRow(layout.secondRows, type)) {
    Patch(secondBlock.data, 0, *row);
  }
  // Has to follow the patching, because the rows can bring in markers of their own.
  ResolveMarkers(typeBlock);
  ResolveMarkers(secondBlock);
}

void ToneGenerator::ResetDrumSetup(int setup) {
  for (unsigned note = kFirstDrumNote; note <= kLastDrumNote; ++note) {
    const auto n = static_cast<std::uint8_t>(note);
    Block& block = *MutableBlock(DrumAddress(setup, n, 0x00));
    // A voice that is no kit of its own plays as the standard kit.
    std::optional<Bytes> row = DrumKitRow(setupKit_[setup], n);
    if (!row) row = DrumKitRow(kStandardKit, n);
    assert(row && "the drum kit tables are compiled in");
    // The whole note block is rebuilt, so values set by hand on any note of this set-up are lost.
    block.data = DescriptionOf(block.address).defaults;
    Patch(block.data, 0, *row);
    ResolveMarkers(block);
  }
}

void ToneGenerator::ResetDrumSetupsWhoseKitChanged() {
  for (int setup = 0; setup < kDrumSetupCount; ++setup) {
    const Kit kit = DrumSetupKit(setup);
    // Without this test, a voice change on an unrelated part would discard hand-edited drum notes.
    if (kit == setupKit_[setup]) continue;
    setupKit_[setup] = kit;
    ResetDrumSetup(setup);
  }
}

}  // namespace dumpgen
