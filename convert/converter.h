// The converter of one input track: it collects set-up events in lists by category and merges
// them into one result track.
#pragma once

#include <cstdint>

#include "convert/conversion_context.h"
#include "convert/held_tables.h"
#include "convert/vq_level.h"
#include "platform/cobject.h"
#include "smf/block.h"
#include "smf/chunk.h"

// The list selectors carried by every set-up event.
enum Category : std::int16_t {
  kCategorySystem = 1,    // system and effect parameter changes
  kCategoryPart = 3,      // part parameter changes
  kCategoryChannel = 5,   // channel messages, per MIDI channel
  kCategoryRpn = 7,       // what follows a channel's channel messages, per MIDI channel
  kCategoryLatePart = 9,  // part parameter changes after all channel messages
  kCategoryDrum = 11,     // drum set-up parameter changes
};

class Converter : public CObject {
 public:
  // Makes the lists and sets the state; the converter works within `run` until Destroy.
  virtual void Init(ConversionContext& run);
  virtual std::uint16_t FoundBulk();
  // Hands System Exclusive events to ConvertBulkDump; ignores every other event.
  virtual void PutEvent(BlockHandle event, VqLevel level);
  // The closing messages, then the merge of every list into the result track. The time
  // signature and the tempo go to `conductor`: the result track itself for format 0 (null
  // means the same), output track 0 for format 1.
  virtual void Finish(TrackChunk* conductor);
  virtual TrackChunk* GetResultTrack();
  virtual void Destroy();
  // One bulk dump block into set-up messages at `level`.
  virtual void ConvertBulkDump(BlockHandle event, VqLevel level);
  // Appends a copy of the event to the list of its category with the pending delta time.
  virtual void AddSetupEvent(std::uint32_t gap, BlockHandle event, std::int16_t category);

  TrackChunk* resultTrack = nullptr;
  TrackChunk* metaList = nullptr;
  TrackChunk* systemOnList = nullptr;
  TrackChunk* systemList = nullptr;
  TrackChunk* partList = nullptr;
  TrackChunk* channelLists[16] = {};
  TrackChunk* rpnLists[16] = {};
  TrackChunk* latePartList = nullptr;
  TrackChunk* drumList = nullptr;
  std::uint8_t channelMap[16] = {};
  std::uint16_t foundBulk = 0;
  std::uint16_t effectType[4] = {};  // reverb, chorus, variation, insertion: MSB * 256 + LSB
  std::uint32_t partProgram[16] = {};
  std::uint8_t partMode[16] = {};
  std::uint32_t drumKit[4] = {};
  // Against a baseline: the drum set-ups to which the set-up's messages give a kit again.
  std::uint8_t drumKitGiven[4] = {};
  std::uint16_t reserveChanged = 0;
  std::uint16_t rpnUsed[16] = {};
  std::uint8_t elementReserve[32] = {};
  std::uint8_t variationConnection = 0;
  ConversionContext* context = nullptr;  // the conversion this converter works in
  HeldTables heldTables;                 // given back by Finish or Destroy

 private:
  template <typename F>
  void ForEachList(F&& visit);
};

// Copies the events of source (up to its end-of-track event) to destination; the first one
// copied gets firstDelta as its delta time.
void AppendList(TrackChunk* source, TrackChunk* destination, std::uint32_t firstDelta);

// The tone generator's power-on effect types: the type entries of the description tables.
inline constexpr std::uint16_t kPowerOnEffectType[4] = {0x0100, 0x4100, 0x0500, 0x4900};
