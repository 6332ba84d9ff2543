// Fuzz target: Converter::ConvertBulkDump on one System Exclusive event, with a converter whose
// state was built by a few earlier events.
//
// The input:
//   byte 0         the level: 1 + byte % 3 (STANDARD, Level 2, Level 3)
//   byte 1         bits 0-1: the number of presets p (0-3) that follow;
//                  bit 2: the last event is taken as it stands (see below)
//   p x 3 bytes    a preset each: part (low nibble), Part Mode (byte % 6), voice (0-10 one of
//                  the drum kits, 11 and up bank 0 with that program). A preset becomes the
//                  multi-part block 08 pp 01 of the bank, program, receive channel, two
//                  power-on bytes and the Part Mode, fed to the converter first.
//   the rest       cut behind every F7 into message bodies. Each but the last becomes the
//                  event F0 <length> <body> and goes to PutEvent, so that effect types, parts
//                  and drum kits are recorded; the last is the event under test. With bit 2
//                  set, the event under test is F0 followed by the body's bytes as they are,
//                  so that its length may disagree with what follows.
// Then Finish, and the checks: every list the converter filled, and the result track, read
// as well-made tracks (fuzz::ParseMidiFile), every System Exclusive message they hold ends in
// F7, no message has a data byte of 0x80 or more, and no block is left in use.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "convert/converter.h"
#include "fuzz/fuzz_support.h"
#include "smf/chunk.h"

namespace {

constexpr const char* kTarget = "fuzz_bulk_dump";

using fuzz::Bytes;

// Bank MSB, bank LSB and program of every drum kit with defaults of its own.
constexpr std::uint32_t kKits[] = {0x7F0000, 0x7F0001, 0x7F0008, 0x7F0010, 0x7F0018, 0x7F0019,
                                   0x7F0020, 0x7F0028, 0x7F0030, 0x7E0000, 0x7E0001};

Bytes SysEx(std::span<const std::uint8_t> body) {
  Bytes event = {0xF0};
  AppendVarLen(event, static_cast<std::uint32_t>(body.size()));
  event.insert(event.end(), body.begin(), body.end());
  return event;
}

// The multi-part block 08 pp 01: bank, program, receive channel, mono/poly, the byte after
// it, Part Mode; the checksum is not read.
Bytes PresetBody(const std::uint8_t preset[3]) {
  const std::uint8_t part = preset[0] & 0x0F;
  const std::uint8_t mode = preset[1] % 6;
  const std::uint32_t voice = preset[2] < std::size(kKits) ? kKits[preset[2]] : preset[2] & 0x7F;
  const auto msb = static_cast<std::uint8_t>(voice >> 16);
  const auto lsb = static_cast<std::uint8_t>(voice >> 8);
  const auto program = static_cast<std::uint8_t>(voice);
  // clang-format off
  return {0x43, 0x00, 0x4C, 0x00, 0x07, 0x08, part, 0x01,  // count 7, address 08 pp 01
          msb, lsb, program, part, 0x01, 0x01, mode,       // the data
          0x00, 0xF7};                                    // checksum (not read), end
  // clang-format on
}

void Feed(Converter& converter, const Bytes& event, VqLevel level) {
  BlockTable& blocks = converter.context->blocks;
  const fuzz::OwnedBlock block = fuzz::Own(blocks, fuzz::BlockWith(blocks, event));
  converter.PutEvent(block.get(), level);
}

// A list or result track as a file of one track, taken apart without the project's reader.
void CheckTrack(TrackChunk* track, const char* what) {
  const fuzz::OwnedBlock image = fuzz::Own(track->blocks, track->CopyImage());
  Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0};
  const Bytes chunk = fuzz::BytesOf(track->blocks, image.get());
  file.insert(file.end(), chunk.begin(), chunk.end());
  const fuzz::ParsedFile parsed = fuzz::ParseMidiFile(file);
  if (!parsed.problem.empty()) fuzz::Fail(kTarget, std::string(what) + ": " + parsed.problem);
  if (!parsed.eightBitData.empty()) {
    fuzz::Fail(kTarget,
               std::string(what) + ": a data byte of 0x80 or more in " + parsed.eightBitData);
  }
  for (const fuzz::TrackEvent& event : parsed.tracks[0]) {
    if (event.bytes[0] == 0xF0 && event.bytes.back() != 0xF7) {
      fuzz::Fail(kTarget, std::string(what) + ": a System Exclusive message without F7");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  ConversionContext& context = fuzz::StartInput();
  const VqLevel level = kLevels[data[0] % 3];
  const int presets = data[1] & 0x03;
  const bool raw = (data[1] & 0x04) != 0;
  std::span<const std::uint8_t> rest(data + 2, size - 2);
  {
    fuzz::Owned<Converter> converter(new Converter);
    converter->Init(context);
    for (int p = 0; p < presets && rest.size() >= 3; ++p) {
      Feed(*converter, SysEx(PresetBody(rest.data())), level);
      rest = rest.subspan(3);
    }

    std::vector<std::span<const std::uint8_t>> bodies;
    std::size_t from = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] != 0xF7) continue;
      bodies.push_back(rest.subspan(from, i + 1 - from));
      from = i + 1;
    }
    if (from < rest.size() || bodies.empty()) bodies.push_back(rest.subspan(from));
    for (std::size_t b = 0; b + 1 < bodies.size(); ++b) Feed(*converter, SysEx(bodies[b]), level);

    Bytes last = {0xF0};
    if (raw) {
      last.insert(last.end(), bodies.back().begin(), bodies.back().end());
    } else {
      last = SysEx(bodies.back());
    }
    {
      const fuzz::OwnedBlock event =
          fuzz::Own(context.blocks, fuzz::BlockWith(context.blocks, last));
      converter->ConvertBulkDump(event.get(), level);
      if (fuzz::BytesOf(context.blocks, event.get()) != last)
        fuzz::Fail(kTarget, "the event was changed");
    }

    CheckTrack(converter->systemList, "system list");
    CheckTrack(converter->partList, "part list");
    for (int channel = 0; channel < 16; ++channel) {
      CheckTrack(converter->channelLists[channel], "channel list");
      CheckTrack(converter->rpnLists[channel], "parameter-number list");
    }
    CheckTrack(converter->latePartList, "late part list");
    CheckTrack(converter->drumList, "drum list");
    converter->Finish(nullptr);
    CheckTrack(converter->GetResultTrack(), "result track");
  }
  fuzz::FinishInput(kTarget);
  return 0;
}
