/*
 * Walks the parameter table and then the sixteen channels, and gives the values that two states
 * hold differently, with a label and both values. A parameter passes three tests in turn: the
 * level carries it, its bytes differ, and LeftOut finds no rule that drops it. The helpers before
 * the public functions are those rules. Swapping the two states can change the result, because the
 * effect, variation and drum rules look at one of them only. ChangedParameters uses neither level
 * nor rules.
 */
#include "state/differences.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "state/channel_fields.h"
#include "state/model_tables.h"
#include "tables/hex_text.h"

namespace state {
namespace {

using detail::ModelTables;

constexpr Address kVariationConnection = 0x02015A;
constexpr std::uint8_t kVoiceEntry = 0x01;          // bank MSB, bank LSB, program
constexpr std::uint8_t kVariationSendEntry = 0x14;  // in a part's head block
constexpr std::uint8_t kDrumLastEntry = 0x0F;

// The copy lets a Difference outlive the state it was read from.
std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> bytes) {
  return {bytes.begin(), bytes.end()};
}

// Entries count from the start of their block and a part has two blocks, at low address bytes 00
// and 30, so an entry number alone would also match in the second.
bool IsPartHead(const ParameterInfo& parameter) {
  return parameter.block->group == BlockGroup::kPart && (parameter.block->address & 0xFF) == 0;
}

// Below Level 3 a Level 3 voice goes out with bank LSB 0.
bool SameVoiceAtLevel(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                      VqLevel level) {
  // Bank MSB and program must agree, so the pair can differ in bank LSB alone. Either side may
  // then be the Level 3 voice if the other holds LSB 0.
  if (level == VqLevel::kLevel3 || a[0] != b[0] || a[2] != b[2]) return false;
  const ModelTables& tables = ModelTables::Get();
  return (tables.IsLevel3Voice(a[0], a[1], a[2]) && b[1] == 0) ||
         (tables.IsLevel3Voice(b[0], b[1], b[2]) && a[1] == 0);
}

// True when the row of the effect type in force in `state` marks the parameter "never sent".
bool NeverSent(const ToneState& state, const ParameterInfo& parameter) {
  // The index also serves as the EffectUnit, so kEffectBlocks has to keep that enum's order.
  for (int effect = 0; effect < 4; ++effect) {
    const detail::EffectBlocks& blocks = detail::kEffectBlocks[effect];
    const Address block = parameter.block->address;
    std::string_view rowsName;
    std::size_t first = 0;
    if (block == blocks.typeBlock) {
      rowsName = blocks.typeRows;
      first = detail::kTypeBytes;
    } else if (block == blocks.secondBlock) {
      rowsName = blocks.secondRows;
    } else {
      continue;
    }
    // The type bytes themselves have no place in the row, so a changed type is not left out.
    if (parameter.entry < first) return false;
    const std::span<const std::uint8_t> row =
        ModelTables::Get().EffectRow(rowsName, state.EffectType(static_cast<EffectUnit>(effect)));
    const std::size_t r = parameter.entry - first;
    // An entry past the end of a short row counts as sent.
    return r < row.size() && row[r] == 0xFE;
  }
  return false;
}

bool DrumLastEqualsBefore(const ToneState& state, const ParameterInfo& parameter) {
  const std::span<const std::uint8_t> note = state.Block(parameter.block->address);
  return note[kDrumLastEntry] == note[kDrumLastEntry - 1];
}

// True when the set-up file's rules leave this difference out; they read the first state, the
// one a set-up file would be made from.
bool LeftOut(const ToneState& a, const ToneState& b, const ParameterInfo& parameter,
             VqLevel level) {
  if (IsPartHead(parameter) && parameter.entry == kVoiceEntry) {
    return SameVoiceAtLevel(a.Parameter(parameter.address), b.Parameter(parameter.address), level);
  }
  if (IsPartHead(parameter) && parameter.entry == kVariationSendEntry) {
    return a.Parameter(kVariationConnection)[0] == 0;
  }
  if (parameter.block->group == BlockGroup::kEffect) return NeverSent(a, parameter);
  if (parameter.block->group == BlockGroup::kDrumSetup && parameter.entry == kDrumLastEntry) {
    return DrumLastEqualsBefore(a, parameter);
  }
  return false;
}

}  // namespace

std::vector<Difference> Differences(const ToneState& a, const ToneState& b, VqLevel level,
                                    std::size_t limit) {
  std::vector<Difference> differences = ParameterDifferences(a, b, level, limit);
  if (differences.size() < limit) {
    // The test above keeps the remainder positive: a limit of 10 with 7 parameters found leaves 3
    // for the channels.
    std::vector<Difference> channels = ChannelDifferences(a, b, limit - differences.size());
    differences.insert(differences.end(), std::make_move_iterator(channels.begin()),
                       std::make_move_iterator(channels.end()));
  }
  return differences;
}

std::vector<Difference> ParameterDifferences(const ToneState& a, const ToneState& b, VqLevel level,
                                             std::size_t limit) {
  std::vector<Difference> differences;
  for (const ParameterInfo& parameter : Parameters()) {
    // Tested before an entry is added, so a limit of 0 gives an empty list.
    if (differences.size() >= limit) return differences;
    if (!Carries(level, parameter.lowestLevel)) continue;
    const std::span<const std::uint8_t> first = a.Value(parameter);
    const std::span<const std::uint8_t> second = b.Value(parameter);
    // Both spans belong to the same parameter and have its size, which this form of std::equal
    // relies on, as it takes no end for the second.
    if (std::equal(first.begin(), first.end(), second.begin())) continue;
    if (LeftOut(a, b, parameter, level)) continue;
    differences.push_back(
        {parameter.address, -1, ParameterLabel(parameter), Bytes(first), Bytes(second)});
  }
  return differences;
}

std::vector<Difference> ChannelDifferences(const ToneState& a, const ToneState& b,
                                           std::size_t limit) {
  std::vector<Difference> differences;
  for (int channel = 0; channel < 16; ++channel) {
    for (const ChannelField field : kChannelFields) {
      if (differences.size() >= limit) return differences;
      std::vector<std::uint8_t> first = ChannelFieldValue(a.Channel(channel), field);
      std::vector<std::uint8_t> second = ChannelFieldValue(b.Channel(channel), field);
      if (first == second) continue;
      differences.push_back(
          {0, channel,
           "Channel " + std::to_string(channel + 1) + " " + std::string(ChannelFieldName(field)),
           std::move(first), std::move(second)});
    }
  }
  return differences;
}

std::vector<const ParameterInfo*> ChangedParameters(const ToneState& a, const ToneState& b) {
  std::vector<const ParameterInfo*> changed;
  // Equal memories return before Parameters() is called, which builds its table on first use.
  if (std::equal(a.Memory().begin(), a.Memory().end(), b.Memory().begin())) return changed;
  for (const ParameterInfo& parameter : Parameters()) {
    const std::span<const std::uint8_t> first = a.Value(parameter);
    if (!std::equal(first.begin(), first.end(), b.Value(parameter).begin())) {
      // Points into the table that Parameters() keeps for the whole run, so the result stays valid
      // after the call.
      changed.push_back(&parameter);
    }
  }
  return changed;
}

std::string ValueText(const std::vector<std::uint8_t>& bytes) { return tables::HexText(bytes); }

}  // namespace state
