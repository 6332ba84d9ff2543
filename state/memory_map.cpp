#include "state/memory_map.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "state/model_tables.h"
#include "tables/hex_text.h"

namespace state {
namespace {

// The fixed blocks (system, effects, equaliser, insertion) come first, then two per part, two
// per A/D part and one per drum note.
constexpr std::size_t kFixedBlocks = 10;
constexpr std::size_t kFirstPartBlock = kFixedBlocks;
constexpr std::size_t kFirstAdPartBlock = kFirstPartBlock + 2 * kPartCount;
constexpr std::size_t kFirstDrumBlock = kFirstAdPartBlock + 2 * kAdPartCount;

// The blocks and the parameters are made apart, each the first time it is asked for: the
// power-on state needs the blocks alone (a few hundred), while the parameters, one for every
// entry of every block and most of them the drum notes', take half a megabyte.
struct BlockMap {
  std::vector<MemoryBlock> blocks;
};

BlockMap BuildBlocks() {
  const detail::ModelTables& tables = detail::ModelTables::Get();
  BlockMap map;
  // Made at their number at once: the vector's growth would touch twice the pages.
  map.blocks.reserve(kFirstDrumBlock + std::size_t{kDrumSetupCount} * kDrumNoteCount);
  std::uint32_t offset = 0;
  // The blocks that follow one another share their table (the drum notes' 512 above all).
  Address lastKey = 0xFFFFFFFF;
  const detail::Description* description = nullptr;
  auto add = [&](Address address, Address key, BlockGroup group, int index, int note) {
    if (key != lastKey) description = tables.DescriptionOf(key);
    lastKey = key;
    // Written in place: a block made aside and copied in stalls on each of its 558 copies.
    MemoryBlock& block = map.blocks.emplace_back();
    block.address = address;
    block.size = static_cast<std::uint16_t>(description == nullptr ? 0 : description->EntryCount());
    block.offset = offset;
    block.tableKey = key;
    block.group = group;
    block.index = static_cast<std::int8_t>(index);
    block.note = static_cast<std::uint8_t>(note);
    offset += block.size;
  };

  add(0x000000, 0x000000, BlockGroup::kSystem, -1, 0);
  for (Address effect : {0x020100u, 0x020110u, 0x020120u, 0x020130u, 0x020140u, 0x020170u}) {
    add(effect, effect, BlockGroup::kEffect, -1, 0);
  }
  add(0x024000, 0x024000, BlockGroup::kEqualiser, -1, 0);
  add(0x030000, 0x030000, BlockGroup::kEffect, -1, 0);
  add(0x030020, 0x030020, BlockGroup::kEffect, -1, 0);
  for (int part = 0; part < kPartCount; ++part) {
    const Address tables = part == kTenthPart ? 0x080900 : 0x080000;
    const auto mid = static_cast<std::uint8_t>(part);
    add(MakeAddress(0x08, mid, 0x00), tables, BlockGroup::kPart, part, 0);
    add(MakeAddress(0x08, mid, 0x30), tables | 0x30, BlockGroup::kPart, part, 0);
  }
  for (int adPart = 0; adPart < kAdPartCount; ++adPart) {
    const auto mid = static_cast<std::uint8_t>(adPart);
    add(MakeAddress(0x10, mid, 0x00), 0x100000, BlockGroup::kAdPart, adPart, 0);
    add(MakeAddress(0x10, mid, 0x30), 0x100030, BlockGroup::kAdPart, adPart, 0);
  }
  for (int setup = 0; setup < kDrumSetupCount; ++setup) {
    for (int note = 0; note < kDrumNoteCount; ++note) {
      add(MakeAddress(static_cast<std::uint8_t>(0x30 + setup), static_cast<std::uint8_t>(note), 0),
          0x300000, BlockGroup::kDrumSetup, setup, note);
    }
  }

  return map;
}

const BlockMap& TheBlocks() {
  static const BlockMap map = BuildBlocks();
  return map;
}

std::vector<ParameterInfo> BuildParameters() {
  const detail::ModelTables& tables = detail::ModelTables::Get();
  const std::vector<MemoryBlock>& blocks = TheBlocks().blocks;
  std::vector<ParameterInfo> parameters;
  parameters.reserve(blocks.empty() ? 0 : blocks.back().offset + blocks.back().size);
  // Each table's parameters are made once, at addresses from the block's start (with the names
  // of its entries), and copied to every block that uses the table: the 512 drum notes share
  // one, the parts two.
  std::map<Address, std::vector<ParameterInfo>> parametersOf;
  for (const MemoryBlock& block : blocks) {
    std::vector<ParameterInfo>& rows = parametersOf[block.tableKey];
    if (rows.empty()) {
      const detail::Description* description = tables.DescriptionOf(block.tableKey);
      for (std::size_t entry = 0; entry < block.size; ++entry) {
        const auto size = static_cast<std::int8_t>(description->sizes[entry]);
        if (size <= 0) continue;
        ParameterInfo parameter;
        parameter.address = static_cast<Address>(entry);
        parameter.size = static_cast<std::uint8_t>(size);
        parameter.entry = static_cast<std::uint8_t>(entry);
        const std::uint8_t levelCategory = description->levelCategory[entry];
        parameter.lowestLevel = static_cast<std::uint8_t>(levelCategory & 0x0F);
        parameter.category = static_cast<std::uint8_t>(levelCategory >> 4);
        parameter.mapping = description->Mapping(entry);
        if (const std::optional<tables::ParameterName> name =
                tables::FindParameterName(block.tableKey, static_cast<std::uint32_t>(entry))) {
          parameter.name = name->name;
          parameter.format = name->format;
        }
        rows.push_back(parameter);
      }
    }
    // Drum set-ups 3 and 4 go out at Level 3 only.
    const bool levelThreeOnly = block.group == BlockGroup::kDrumSetup && block.index >= 2;
    const std::size_t first = parameters.size();
    parameters.insert(parameters.end(), rows.begin(), rows.end());
    for (std::size_t i = first; i < parameters.size(); ++i) {
      ParameterInfo& parameter = parameters[i];
      parameter.address += block.address;
      parameter.block = &block;
      if (levelThreeOnly) parameter.lowestLevel = 3;
    }
  }
  return parameters;
}

const std::vector<ParameterInfo>& TheParameters() {
  static const std::vector<ParameterInfo> parameters = BuildParameters();
  return parameters;
}

}  // namespace

std::span<const MemoryBlock> MemoryBlocks() { return TheBlocks().blocks; }

const MemoryBlock* FindBlock(Address address) {
  const std::vector<MemoryBlock>& blocks = TheBlocks().blocks;
  auto after =
      std::upper_bound(blocks.begin(), blocks.end(), address,
                       [](Address a, const MemoryBlock& block) { return a < block.address; });
  if (after == blocks.begin()) return nullptr;
  const MemoryBlock& block = *(after - 1);
  return address < block.address + block.size ? &block : nullptr;
}

const MemoryBlock& PartBlock(int part, bool secondBlock) {
  return TheBlocks()
      .blocks[kFirstPartBlock + 2 * static_cast<std::size_t>(part & 0x0F) + (secondBlock ? 1 : 0)];
}

const MemoryBlock& AdPartBlock(int adPart, bool secondBlock) {
  return TheBlocks()
      .blocks[kFirstAdPartBlock + 2 * static_cast<std::size_t>(adPart & 1) + (secondBlock ? 1 : 0)];
}

const MemoryBlock& DrumNoteBlock(int setup, int note) {
  return TheBlocks().blocks[kFirstDrumBlock + static_cast<std::size_t>(setup & 3) * kDrumNoteCount +
                            static_cast<std::size_t>(note & 0x7F)];
}

const ParameterInfo* FindParameterByLabel(std::string_view label) {
  for (const ParameterInfo& parameter : TheParameters()) {
    if (ParameterLabel(parameter) == label) return &parameter;
  }
  return nullptr;
}

std::span<const ParameterInfo> Parameters() { return TheParameters(); }

const ParameterInfo* FindParameter(Address address) {
  const ParameterInfo* holding = FindParameterHolding(address);
  return holding != nullptr && holding->address == address ? holding : nullptr;
}

std::uint8_t SizeOfParameterAt(Address address) {
  const MemoryBlock* block = FindBlock(address);
  if (block == nullptr) return 0;
  const detail::Description* description =
      detail::ModelTables::Get().DescriptionOf(block->tableKey);
  const auto size = static_cast<std::int8_t>(description->sizes[address - block->address]);
  return size <= 0 ? 0 : static_cast<std::uint8_t>(size);
}

const ParameterInfo* FindParameterHolding(Address address) {
  const std::vector<ParameterInfo>& parameters = TheParameters();
  auto after = std::upper_bound(
      parameters.begin(), parameters.end(), address,
      [](Address a, const ParameterInfo& parameter) { return a < parameter.address; });
  if (after == parameters.begin()) return nullptr;
  const ParameterInfo& parameter = *(after - 1);
  return address < parameter.address + parameter.size ? &parameter : nullptr;
}

std::string ParameterLabel(const ParameterInfo& parameter) {
  std::string name(parameter.name);
  if (name.empty()) {
    name = "Parameter " + tables::AddressText(parameter.address);
  }
  const MemoryBlock& block = *parameter.block;
  const std::string index = std::to_string(block.index + 1);
  switch (block.group) {
    case BlockGroup::kPart:
      return "Part " + index + " " + name;
    case BlockGroup::kAdPart:
      return "A/D Part " + index + " " + name;
    case BlockGroup::kDrumSetup:
      return "Drum Setup " + index + ", note " + std::to_string(block.note) + " " + name;
    default:
      return name;
  }
}

}  // namespace state
