#include "convert/bulk_dump.h"

#include <algorithm>
#include <optional>

#include "convert/bulk_block.h"
#include "convert/converter.h"
#include "convert/description_table.h"
#include "convert/loaded_defaults.h"
#include "convert/parameter_changed.h"
#include "convert/parameter_messages.h"
#include "convert/parameter_walk.h"
#include "convert/table_store.h"

namespace {

using namespace bulk_dump;

// The highest part whose Part Mode plays drum set-up `setup` (Part Mode setup + 2), or -1.
int PartPlayingDrumSetup(const Converter& converter, std::uint8_t setup) {
  for (int part = 15; part >= 0; --part) {
    if (converter.partMode[part] == setup + 2) return part;
  }
  return -1;
}

// The drum set-up (0-3) that the walked part plays as the dump leaves it: by the Part Mode in
// its head block where the block holds it, else the one recorded; -1 for none.
int DrumSetupOfPart(const Converter& converter, const Walk& walk) {
  std::uint8_t mode = converter.partMode[walk.key.part];
  if (walk.start <= kPartMode && kPartMode - walk.start < walk.block.walked &&
      walk.block.data[kPartMode - walk.start] < 0x80) {
    mode = walk.block.data[kPartMode - walk.start];
  }
  return mode >= 2 && mode <= 5 ? mode - 2 : -1;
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
    // A drum set-up holds the kit chosen last, and the set-up chooses in the order of the
    // parts: once it gives a drum set-up a kit (a voice or a Part Mode into it), every later
    // part in that Part Mode sends its voice again, so that the last kit chosen is the dump's.
    if (baseline != nullptr && walk.headBlock && (index == kBankAndProgram || index == kPartMode)) {
      const int setup = DrumSetupOfPart(converter, walk);
      if (setup >= 0 && index == kBankAndProgram && converter.drumKitGiven[setup] != 0) {
        told.changed = true;
      }
      if (setup >= 0 && told.changed) converter.drumKitGiven[setup] = 1;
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
  const BlockHandle tableList = heldTables.TableList(blocks);
  if (tableList == nullptr) return tellRejected();
  const TableRange range = FindTableRange(blocks, tableList, key->keyAddress);
  if (range.index < 0) return tellRejected();
  const BlockHandle loaded = heldTables.Description(blocks, range.first);
  DescriptionTable table;
  if (loaded == nullptr || !table.Attach(blocks, loaded)) return tellRejected();
  // The held table keeps its own defaults for the blocks that follow; this block's are a copy.
  table.defaults = heldTables.WorkingDefaults(blocks, table.defaults, table.entryCount);
  if (table.defaults == nullptr) return tellRejected();

  const int effect = ApplyEffectDefaults(blocks, effectType, block, key->keyAddress, table);
  if (key->drumBlock) {
    const std::uint32_t kit = key->drumSetup < 4 ? drumKit[key->drumSetup] : kStandardKit;
    ApplyDrumKitDefaults(blocks, heldTables.DrumKit(blocks, kit), key->note, table);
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
