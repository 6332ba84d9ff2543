#include "state/memory_map.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "state/model_tables.h"
#include "tables/hex_text.h"

namespace state {
namespace {

struct Map {
  std::vector<MemoryBlock> blocks;
  std::vector<ParameterInfo> parameters;
};

Map BuildMap() {
  const detail::ModelTables& tables = detail::ModelTables::Get();
  Map map;
  std::uint32_t offset = 0;
  auto add = [&](Address address, Address key, BlockGroup group, int index, int note) {
    const detail::Description* description = tables.DescriptionOf(key);
    MemoryBlock block;
    block.address = address;
    block.size = static_cast<std::uint16_t>(description == nullptr ? 0 : description->EntryCount());
    block.offset = offset;
    block.tableKey = key;
    block.group = group;
    block.index = static_cast<std::int8_t>(index);
    block.note = static_cast<std::uint8_t>(note);
    block.tableName = description == nullptr ? std::string_view{} : description->name;
    offset += block.size;
    map.blocks.push_back(block);
  };

  add(0x000000, 0x000000, BlockGroup::kSystem, -1, 0);
  for (Address effect : {0x020100, 0x020110, 0x020120, 0x020130, 0x020140, 0x020170}) {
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

  map.parameters.reserve(offset);  // at most one for each entry of every block
  // The names of a table's entries, looked up once for all the blocks that share the table
  // (the 512 drum notes share one).
  std::map<Address, std::vector<const tables::ParameterName*>> namesOf;
  for (const MemoryBlock& block : map.blocks) {
    const detail::Description* description = tables.DescriptionOf(block.tableKey);
    std::vector<const tables::ParameterName*>& names = namesOf[block.tableKey];
    if (names.size() < block.size) {
      names.resize(block.size);
      for (std::size_t entry = 0; entry < block.size; ++entry) {
        names[entry] = tables::FindParameterName(block.tableKey, static_cast<std::uint32_t>(entry));
      }
    }
    for (std::size_t entry = 0; entry < block.size; ++entry) {
      const auto size = static_cast<std::int8_t>(description->sizes[entry]);
      if (size <= 0) continue;
      ParameterInfo parameter;
      parameter.address = block.address + static_cast<Address>(entry);
      parameter.size = static_cast<std::uint8_t>(size);
      parameter.entry = static_cast<std::uint8_t>(entry);
      const std::uint8_t levelCategory = description->levelCategory[entry];
      parameter.lowestLevel = static_cast<std::uint8_t>(levelCategory & 0x0F);
      // Drum set-ups 3 and 4 go out at Level 3 only.
      if (block.group == BlockGroup::kDrumSetup && block.index >= 2) parameter.lowestLevel = 3;
      parameter.category = static_cast<std::uint8_t>(levelCategory >> 4);
      parameter.mapping = description->Mapping(entry);
      if (const tables::ParameterName* name = names[entry]) {
        parameter.name = name->name;
        parameter.format = name->format;
      }
      map.parameters.push_back(parameter);
    }
  }
  // The blocks are final now: point the parameters at them.
  std::size_t next = 0;
  for (const MemoryBlock& block : map.blocks) {
    while (next < map.parameters.size() &&
           map.parameters[next].address < block.address + block.size) {
      map.parameters[next++].block = &block;
    }
  }
  return map;
}

const Map& TheMap() {
  static const Map map = BuildMap();
  return map;
}

}  // namespace

std::span<const MemoryBlock> MemoryBlocks() { return TheMap().blocks; }

const MemoryBlock* FindBlock(Address address) {
  const std::vector<MemoryBlock>& blocks = TheMap().blocks;
  auto after =
      std::upper_bound(blocks.begin(), blocks.end(), address,
                       [](Address a, const MemoryBlock& block) { return a < block.address; });
  if (after == blocks.begin()) return nullptr;
  const MemoryBlock& block = *(after - 1);
  return address < block.address + block.size ? &block : nullptr;
}

// The fixed blocks (system, effects, equaliser, insertion) come first, then two per part, two
// per A/D part and one per drum note.
constexpr std::size_t kFixedBlocks = 10;
constexpr std::size_t kFirstPartBlock = kFixedBlocks;
constexpr std::size_t kFirstAdPartBlock = kFirstPartBlock + 2 * kPartCount;
constexpr std::size_t kFirstDrumBlock = kFirstAdPartBlock + 2 * kAdPartCount;

const MemoryBlock& PartBlock(int part, bool secondBlock) {
  return TheMap()
      .blocks[kFirstPartBlock + 2 * static_cast<std::size_t>(part & 0x0F) + (secondBlock ? 1 : 0)];
}

const MemoryBlock& AdPartBlock(int adPart, bool secondBlock) {
  return TheMap()
      .blocks[kFirstAdPartBlock + 2 * static_cast<std::size_t>(adPart & 1) + (secondBlock ? 1 : 0)];
}

const MemoryBlock& DrumNoteBlock(int setup, int note) {
  return TheMap().blocks[kFirstDrumBlock + static_cast<std::size_t>(setup & 3) * kDrumNoteCount +
                         static_cast<std::size_t>(note & 0x7F)];
}

const ParameterInfo* FindParameterByLabel(std::string_view label) {
  for (const ParameterInfo& parameter : TheMap().parameters) {
    if (ParameterLabel(parameter) == label) return &parameter;
  }
  return nullptr;
}

std::span<const ParameterInfo> Parameters() { return TheMap().parameters; }

const ParameterInfo* FindParameter(Address address) {
  const ParameterInfo* holding = FindParameterHolding(address);
  return holding != nullptr && holding->address == address ? holding : nullptr;
}

const ParameterInfo* FindParameterHolding(Address address) {
  const std::vector<ParameterInfo>& parameters = TheMap().parameters;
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
