#include "tools/dumpgen/dump_settings.h"

#include "tools/dumpgen/bulk_block.h"

namespace dumpgen {
namespace {

void SetIf(ToneGenerator& tg, std::uint32_t address, const std::optional<std::uint8_t>& value) {
  if (value) tg.Set(address, *value);
}

}  // namespace

ToneGenerator ApplySettings(const DumpSettings& s) {
  ToneGenerator tg;
  if (s.reverbType) tg.SetEffectType(Effect::Reverb, *s.reverbType);
  if (s.chorusType) tg.SetEffectType(Effect::Chorus, *s.chorusType);
  if (s.variationType) tg.SetEffectType(Effect::Variation, *s.variationType);
  if (s.insertionType) tg.SetEffectType(Effect::Insertion, *s.insertionType);
  SetIf(tg, kVariationConnectionAddress, s.variationConnection);
  SetIf(tg, kMasterVolumeAddress, s.masterVolume);

  for (int part = 0; part < kPartCount; ++part) {
    const PartSettings& p = s.parts[part];
    if (p.voice) tg.SetVoice(part, *p.voice);
    if (p.partMode) tg.SetPartMode(part, *p.partMode);
  }
  for (int part = 0; part < kPartCount; ++part) {
    const PartSettings& p = s.parts[part];
    SetIf(tg, PartAddress(part, tables::part_head::kReceiveChannel), p.receiveChannel);
    SetIf(tg, PartAddress(part, tables::part_head::kVolume), p.volume);
    SetIf(tg, PartAddress(part, tables::part_head::kPan), p.pan);
    SetIf(tg, PartAddress(part, tables::part_head::kReverbSend), p.reverbSend);
    SetIf(tg, PartAddress(part, tables::part_head::kChorusSend), p.chorusSend);
    SetIf(tg, PartAddress(part, tables::part_head::kVariationSend), p.variationSend);
    if (p.pitchBendRange) {
      tg.Set(PartAddress(part, tables::part_head::kBendPitch),
             static_cast<std::uint8_t>(0x40 + *p.pitchBendRange));
    }
  }
  for (const DrumNoteSettings& d : s.drumNotes) {
    SetIf(tg, DrumAddress(d.setup, d.note, tables::drum_note::kLevel), d.level);
    SetIf(tg, DrumAddress(d.setup, d.note, tables::drum_note::kPan), d.pan);
    SetIf(tg, DrumAddress(d.setup, d.note, tables::drum_note::kReverbSend), d.reverbSend);
    SetIf(tg, DrumAddress(d.setup, d.note, tables::drum_note::kChorusSend), d.chorusSend);
  }
  for (const ByteChange& change : s.bytes) tg.Set(change.address, change.value);
  return tg;
}

std::vector<Block> DumpBlocks(const DumpSettings& settings) {
  return ApplySettings(settings).blocks();
}

std::vector<Event> DumpEvents(const DumpSettings& settings, std::uint32_t firstDelta,
                              std::uint32_t spacing) {
  std::vector<Event> events;
  for (const Block& block : DumpBlocks(settings)) {
    events.push_back({events.empty() ? firstDelta : spacing,
                      BulkBlock(settings.device, block.address, block.data)});
  }
  return events;
}

DumpSettings ExampleSettings() {
  DumpSettings s;
  s.masterVolume = 0x64;
  s.reverbType = 0x0200;
  s.chorusType = 0x4200;
  s.variationType = 0x0900;
  s.variationConnection = 0x01;  // so that the parts' variation sends take effect

  // Part 1: a louder piano with more reverb and a pitch bend range of an octave.
  PartSettings& p1 = s.parts[0];
  p1.volume = 0x70;
  p1.reverbSend = 0x50;
  p1.pitchBendRange = 12;
  // Part 2 becomes a second drum part: Part Mode 3 (drum set-up 2) with kit 7F 00 10.
  PartSettings& p2 = s.parts[1];
  p2.voice = Voice{0x7F, 0x00, 0x10};
  p2.partMode = 3;
  p2.volume = 0x5A;
  // Part 3: program 0x1E from bank 00 0C, panned left, with chorus.
  PartSettings& p3 = s.parts[2];
  p3.voice = Voice{0x00, 0x0C, 0x1E};
  p3.pan = 0x30;
  p3.chorusSend = 0x20;
  // Part 4: program 0x21, quieter, panned right.
  PartSettings& p4 = s.parts[3];
  p4.voice = Voice{0x00, 0x00, 0x21};
  p4.volume = 0x50;
  p4.pan = 0x58;
  // Part 5: program 0x30 with random pan, much reverb and the variation effect.
  PartSettings& p5 = s.parts[4];
  p5.voice = Voice{0x00, 0x00, 0x30};
  p5.pan = 0x00;
  p5.reverbSend = 0x60;
  p5.variationSend = 0x40;
  // Part 6 listens on MIDI channel 1, doubling part 1.
  s.parts[5].receiveChannel = 0x00;
  // The tenth part plays kit 7F 00 08.
  s.parts[kTenthPart].voice = Voice{0x7F, 0x00, 0x08};

  auto drumNote = [&s](int setup, std::uint8_t note, std::optional<std::uint8_t> level,
                       std::optional<std::uint8_t> pan) {
    DrumNoteSettings d;
    d.setup = setup;
    d.note = note;
    d.level = level;
    d.pan = pan;
    s.drumNotes.push_back(d);
  };
  // Drum set-up 1 (the tenth part): bass drum 1 louder, snare and closed hi-hat moved.
  drumNote(0, 36, 0x70, std::nullopt);
  drumNote(0, 38, std::nullopt, 0x38);
  drumNote(0, 42, std::nullopt, 0x50);
  // Drum set-up 2 (part 2): bass drum 1 softer, open hi-hat to the left.
  drumNote(1, 36, 0x60, std::nullopt);
  drumNote(1, 46, std::nullopt, 0x30);
  return s;
}

}  // namespace dumpgen
