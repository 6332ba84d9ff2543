// What the fuzz targets share: the process state each input starts from, blocks made from the
// input, the leak check, and an independent check that bytes form a well-made MIDI file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "convert/conversion_context.h"
#include "smf/block.h"

namespace fuzz {

using Bytes = std::vector<std::uint8_t>;

// The context every input runs in, made the first time; the targets make their blocks in its
// table. Brings the run's values back to their start (tickStep 2, heldChorusSend 0,
// preferences 0 0 0) and gives the context.
ConversionContext& StartInput();

// Ends the input: aborts when a block of the context's table is still in use, which is a leak
// of the code under test.
void FinishInput(const char* target);

// Reports a broken promise of the code under test and aborts, so that the fuzzer keeps the
// input as a crash.
[[noreturn]] void Fail(const char* target, const std::string& what);

// A new block of `blocks` holding a copy of the bytes (also of none).
BlockHandle BlockWith(BlockTable& blocks, std::span<const std::uint8_t> bytes);
// The bytes of a block, empty for a handle that names none in `blocks`.
Bytes BytesOf(const BlockTable& blocks, BlockHandle block);

// The objects of the library are made bare, set up by Initialize (or Create) and ended by
// Destroy (or Delete); these hold one for the length of a scope.
struct DestroyObject {
  template <typename T>
  void operator()(T* object) const {
    object->Destroy();
  }
};
template <typename T>
using Owned = std::unique_ptr<T, DestroyObject>;

template <typename T>
Owned<T> MakeInitialized(BlockTable& blocks) {
  Owned<T> object(new T(blocks));
  object->Initialize();
  return object;
}

// Frees a block of its table at the end of a scope.
struct FreeBlock {
  BlockTable* blocks = nullptr;
  void operator()(std::uint8_t** block) const { BlockFree(*blocks, block); }
};
using OwnedBlock = std::unique_ptr<std::uint8_t*, FreeBlock>;
inline OwnedBlock Own(BlockTable& blocks, BlockHandle block) {
  return OwnedBlock(block, FreeBlock{&blocks});
}

// One event of a track as a reader sees it.
struct TrackEvent {
  std::uint32_t delta = 0;
  Bytes bytes;  // status byte always present
  bool operator==(const TrackEvent&) const = default;
};

// A Standard MIDI File taken apart without the project's reader: the header's three fields
// and every track's events. `problem` is empty when the bytes are a well-made file:
//   - one "MThd" chunk of 6 bytes first, then exactly the header's number of "MTrk" chunks,
//     each length within the file and the file ending with the last chunk;
//   - in every track, every event whole (channel messages with their data bytes, System
//     Exclusive and meta events with their lengths), no event without a status byte in force,
//     and FF 2F 00 as the last event and only there.
// `eightBitData` names the first channel message or System Exclusive message whose data bytes
// do not all lie below 0x80 (F7 at the end aside), which a well-made file never holds but the
// project's reader takes as it stands.
struct ParsedFile {
  std::uint16_t format = 0;
  std::uint16_t trackCount = 0;
  std::uint16_t division = 0;
  std::vector<std::vector<TrackEvent>> tracks;
  std::string problem;
  std::string eightBitData;
};
ParsedFile ParseMidiFile(std::span<const std::uint8_t> bytes);

}  // namespace fuzz
