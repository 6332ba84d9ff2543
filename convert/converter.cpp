/*
 * Sorts the set-up events of a conversion into separate lists and joins them into one track in a
 * fixed order. The calls run Init, PutEvent for each source event, Finish, GetResultTrack and at
 * last Destroy. PutEvent passes exclusive events to the bulk dump conversion, and AddSetupEvent
 * files messages by category. The delta still to be written lives in the context, so it carries
 * over from one list to another.
 */
#include "convert/converter.h"

#include <algorithm>

#include "convert/table_store.h"

namespace {

TrackChunk* NewList(BlockTable& blocks) {
  auto* list = new TrackChunk(blocks);
  list->Initialize();
  return list;
}

// The table is released right after the write, which relies on WriteEvent storing a copy.
void WriteStartEvent(TrackChunk* list, const char* key, std::uint32_t delta) {
  BlockHandle table = TableStore::LoadTable(list->blocks, kClassStartEvents, key);
  list->WriteEvent(delta, table);
  TableStore::ReleaseTable(list->blocks, table);
}

}  // namespace

// The visitor gets the pointers themselves, so Init can fill them and Destroy can clear them. This
// order is not the output order, which Finish sets.
template <typename F>
void Converter::ForEachList(F&& visit) {
  visit(resultTrack);
  visit(metaList);
  visit(systemOnList);
  visit(systemList);
  visit(partList);
  for (int channel = 0; channel < 16; ++channel) {
    visit(channelLists[channel]);
    visit(rpnLists[channel]);
  }
  visit(latePartList);
  visit(drumList);
}

void Converter::Init(ConversionContext& run) {
  context = &run;
  // The tick step is read here for the start events, so it must be set in the context before Init.
  const std::uint16_t tickStep = run.tickStep;
  ForEachList([&run](TrackChunk*& list) { list = NewList(run.blocks); });

  WriteStartEvent(metaList, "MetaEv_TimeSig", 0);
  WriteStartEvent(metaList, "MetaEv_Tempo", 0);
  WriteStartEvent(systemOnList, "SysEx_GMSystemOn", 0);
  WriteStartEvent(systemOnList, "SysEx_VQSystemOn", tickStep == 2 ? 480 : 384);

  for (int i = 0; i < 16; ++i) channelMap[i] = static_cast<std::uint8_t>(i);
  foundBulk = 0;
  reserveChanged = 0;
  std::copy(std::begin(kPowerOnEffectType), std::end(kPowerOnEffectType), effectType);
  variationConnection = 0;
  std::fill(std::begin(partMode), std::end(partMode), 0);
  // A Part Mode of 2 means drum set-up 0, so the tenth part starts as a drum part.
  partMode[9] = 2;
  std::fill(std::begin(partProgram), std::end(partProgram), 0);
  partProgram[9] = 0x7F0000;
  std::fill(std::begin(drumKit), std::end(drumKit), 0x7F0000);
  std::fill(std::begin(drumKitGiven), std::end(drumKitGiven), 0);
  std::fill(std::begin(rpnUsed), std::end(rpnUsed), 0);
  std::fill(std::begin(elementReserve), std::end(elementReserve), 2);
  elementReserve[9] = 0;
  elementReserve[25] = 0;
  // A baseline replaces the power-on values set above. The marks for kits given, parameter numbers
  // used and reserves changed stay clear, as they tell what this run does.
  if (run.baseline != nullptr) {
    const SetupBaseline::Start start = run.baseline->Starting();
    std::copy(std::begin(start.effectType), std::end(start.effectType), effectType);
    std::copy(std::begin(start.partProgram), std::end(start.partProgram), partProgram);
    std::copy(std::begin(start.partMode), std::end(start.partMode), partMode);
    std::copy(std::begin(start.drumKit), std::end(start.drumKit), drumKit);
    std::copy(std::begin(start.channelMap), std::end(start.channelMap), channelMap);
    std::copy(std::begin(start.elementReserve), std::end(start.elementReserve), elementReserve);
    variationConnection = start.variationConnection;
  }

  run.pendingDelta = tickStep;
}

std::uint16_t Converter::FoundBulk() { return foundBulk; }

void Converter::PutEvent(BlockHandle event, VqLevel level) {
  // The size is tested first, because an empty block has no first byte to read.
  if (BlockSize(context->blocks, event) > 0 && (*event)[0] == 0xF0) ConvertBulkDump(event, level);
}

// The gap belongs to the event that follows: with 2 pending, an event with a gap of 5 is written
// at delta 2 and leaves 5 for the next one, whichever list that goes to.
void Converter::AddSetupEvent(std::uint32_t gap, BlockHandle event, std::int16_t category) {
  // The low four bits of the first byte choose the list for the two per-channel categories only.
  const std::uint8_t channel = BlockSize(context->blocks, event) > 0 ? ((*event)[0] & 0x0F) : 0;
  TrackChunk* list = nullptr;
  switch (category) {
    case kCategorySystem:
      list = systemList;
      break;
    case kCategoryPart:
      list = partList;
      break;
    case kCategoryChannel:
      list = channelLists[channel];
      break;
    case kCategoryRpn:
      list = rpnLists[channel];
      break;
    case kCategoryLatePart:
      list = latePartList;
      break;
    case kCategoryDrum:
      list = drumList;
      break;
    default:
      return;  // not stored, and the pending delta stays
  }
  list->WriteEvent(context->pendingDelta, event);
  context->pendingDelta = gap;
}

void Converter::Finish(TrackChunk* conductor) {
  BlockTable& blocks = context->blocks;
  heldTables.Release(blocks);  // no bulk block follows
  const std::uint16_t tickStep = context->tickStep;
  // Element reserve: every part to 0 first, then every part to its value.
  if (reserveChanged != 0) {
    // One message serves all parts: byte 6 takes the part and byte 8 the value. The zeros go to
    // partList and the values to latePartList, which is appended later, so every part is at 0
    // before the first one gets its reserve.
    BlockHandle message = TableStore::LoadTable(blocks, kClassStartEvents, "SysEx_ResetVQRsvNote");
    if (message != nullptr) {
      std::uint8_t* bytes = *message;
      for (int part = 0; part < 16; ++part) {
        bytes[6] = static_cast<std::uint8_t>(part);
        bytes[8] = 0;
        partList->WriteEvent(tickStep, message);
        bytes[8] = elementReserve[part];
        latePartList->WriteEvent(tickStep, message);
      }
      TableStore::ReleaseTable(blocks, message);
    }
  }

  // Parameter-number reset: 101 = 127, then 100 = 127, on every channel that used them.
  for (int channel = 0; channel < 16; ++channel) {
    if (rpnUsed[channel] == 0) continue;
    BlockHandle control = BlockAlloc(blocks, 3);
    if (control == nullptr) break;  // refused: the context reports it
    std::uint8_t* bytes = *control;
    bytes[0] = static_cast<std::uint8_t>(0xB0 + channel);
    bytes[1] = 101;
    bytes[2] = 127;
    // The status byte, such as B5 for channel 5, leads AddSetupEvent to that channel's list. The
    // block is changed and filed again, then freed.
    AddSetupEvent(tickStep, control, kCategoryRpn);
    bytes[1] = 100;
    AddSetupEvent(tickStep, control, kCategoryRpn);
    BlockFree(blocks, control);
  }

  // The lists were written up to their ends and have to be read from the start.
  ForEachList([](TrackChunk* list) { list->Rewind(); });

  AppendList(metaList, conductor != nullptr ? conductor : resultTrack, 0);
  AppendList(systemOnList, resultTrack, 0);
  // An empty list is skipped and adds no delta. The delta passed here takes the place of the one
  // stored with the list's first event, which was counted from an event that may be in another
  // list.
  auto appendIfFilled = [this](TrackChunk* list, std::uint32_t firstDelta) {
    if (list->GetWrittenCount() != 0) AppendList(list, resultTrack, firstDelta);
  };
  appendIfFilled(systemList, tickStep == 2 ? 120 : 96);
  appendIfFilled(partList, tickStep);
  for (int channel = 0; channel < 16; ++channel) {
    appendIfFilled(channelLists[channel], 2u * tickStep);
    appendIfFilled(rpnLists[channel], tickStep);
  }
  appendIfFilled(latePartList, tickStep);
  appendIfFilled(drumList, tickStep);
}

TrackChunk* Converter::GetResultTrack() { return resultTrack; }

// Ends the result track too, so the caller must be done with what GetResultTrack returned. The
// object deletes itself, so it must come from new and not be touched afterwards.
void Converter::Destroy() {
  if (context != nullptr) heldTables.Release(context->blocks);
  ForEachList([](TrackChunk*& list) {
    if (list != nullptr) list->Destroy();
    list = nullptr;
  });
  delete this;
}

void AppendList(TrackChunk* source, TrackChunk* destination, std::uint32_t firstDelta) {
  bool first = true;
  std::uint32_t delta = 0;
  BlockTable& blocks = source->blocks;
  // Each event read is a block that this loop has to free, on the early return as well.
  while (BlockHandle event = source->ReadEvent(&delta)) {
    // The source's end mark is not copied, since more lists may follow in the same destination.
    if (IsEndOfTrack(blocks, event)) {
      BlockFree(blocks, event);
      return;
    }
    destination->WriteEvent(first ? firstDelta : delta, event);
    first = false;
    BlockFree(blocks, event);
  }
}
