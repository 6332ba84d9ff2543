// The model and the converter hold each other: for generated dumps, the state after the dump is
// the state after playing its set-up file, over every parameter the level carries.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "run/convert_image.h"
#include "state/differences.h"
#include "state/play_order.h"
#include "state/tone_state.h"
#include "tables/names.h"
#include "tools/dumpgen/dump_settings.h"
#include "tools/dumpgen/smf_writer.h"

namespace state {
namespace {

using dumpgen::Bytes;

class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  unsigned Below(unsigned n) { return static_cast<unsigned>(engine_() % n); }
  bool OneIn(unsigned n) { return Below(n) == 0; }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(Below(128)); }

 private:
  std::mt19937 engine_;
};

// An effect type that the names list knows for `effect`, now and then one without a row.
std::uint16_t EffectTypeOf(Random& random, tables::Effect effect) {
  if (random.OneIn(10)) return 0x7F7F;
  std::vector<std::uint16_t> types;
  for (const tables::EffectTypeName& type : tables::EffectTypeNames()) {
    if (type.effect == effect)
      types.push_back(static_cast<std::uint16_t>(type.msb << 8 | type.lsb));
  }
  return types[random.Below(static_cast<unsigned>(types.size()))];
}

dumpgen::Voice VoiceOf(Random& random) {
  static constexpr dumpgen::Voice kVoices[] = {
      {0x00, 0x00, 0x00}, {0x00, 0x0C, 0x1E}, {0x00, 0x23, 0x32}, {0x7F, 0x00, 0x00},
      {0x7F, 0x00, 0x19}, {0x7F, 0x00, 0x08}, {0x7E, 0x00, 0x00}, {0x40, 0x00, 0x05},
  };
  if (random.OneIn(3)) return {0x00, 0x00, random.Byte()};
  return kVoices[random.Below(std::size(kVoices))];
}

// A musician's changes: effect types, master volume, voices, Part Modes, the parts' common
// values, drum notes and now and then any byte at all.
dumpgen::DumpSettings SettingsOf(Random& random) {
  dumpgen::DumpSettings s;
  s.device = random.OneIn(4) ? static_cast<std::uint8_t>(random.Below(16)) : 0;
  if (random.OneIn(2)) s.masterVolume = random.Byte();
  if (random.OneIn(2)) s.reverbType = EffectTypeOf(random, tables::Effect::kReverb);
  if (random.OneIn(2)) s.chorusType = EffectTypeOf(random, tables::Effect::kChorus);
  if (random.OneIn(2)) s.variationType = EffectTypeOf(random, tables::Effect::kVariation);
  if (random.OneIn(2)) s.insertionType = EffectTypeOf(random, tables::Effect::kInsertion);
  if (random.OneIn(2)) s.variationConnection = static_cast<std::uint8_t>(random.Below(3));
  for (dumpgen::PartSettings& p : s.parts) {
    if (random.OneIn(3)) p.voice = VoiceOf(random);
    if (random.OneIn(6))
      p.partMode = static_cast<std::uint8_t>(random.OneIn(3) ? 0 : 2 + random.Below(2));
    if (random.OneIn(8)) p.receiveChannel = random.OneIn(4) ? 0x7F : random.Below(16);
    if (random.OneIn(3)) p.volume = random.Byte();
    if (random.OneIn(4)) p.pan = random.Byte();
    if (random.OneIn(4)) p.reverbSend = random.Byte();
    if (random.OneIn(4)) p.chorusSend = random.Byte();
    if (random.OneIn(4)) p.variationSend = random.Byte();
    if (random.OneIn(5)) p.pitchBendRange = static_cast<std::uint8_t>(random.Below(25));
  }
  for (int n = static_cast<int>(random.Below(6)); n > 0; --n) {
    dumpgen::DrumNoteSettings note;
    note.setup = static_cast<int>(random.Below(2));
    note.note = static_cast<std::uint8_t>(13 + random.Below(79));
    note.level = random.Byte();
    if (random.OneIn(2)) note.pan = random.Byte();
    if (random.OneIn(2)) note.reverbSend = random.Byte();
    s.drumNotes.push_back(note);
  }
  // Any byte of any block: the rules for single parameters and the Element Reserve.
  const std::vector<dumpgen::Block> blocks = dumpgen::DumpBlocks(s);
  for (int n = static_cast<int>(random.Below(12)); n > 0; --n) {
    const dumpgen::Block& block = blocks[random.Below(static_cast<unsigned>(blocks.size()))];
    const auto offset = random.Below(static_cast<unsigned>(block.data.size()));
    const Address address = block.address + offset;
    // Mono/Poly is 0 or 1: the set-up sends any other value as mono, which is 0.
    const bool monoPoly = (address >> 16) == 0x08 && (address & 0xFF) == 0x05;
    s.bytes.push_back(
        {address, monoPoly ? static_cast<std::uint8_t>(random.Below(2)) : random.Byte()});
  }
  return s;
}

// The whole dump, or with `partial` some of its blocks left out (the others in their order).
// The parts' head blocks stay: the set-up takes a drum set-up's kit from the parts the dump
// holds, where the tone generator plays the kit of the highest part in that Part Mode.
Bytes DumpFile(const dumpgen::DumpSettings& settings, Random* partial = nullptr) {
  dumpgen::SmfSpec spec;
  spec.format = 0;
  dumpgen::Track track;
  const std::vector<dumpgen::Block> blocks = dumpgen::DumpBlocks(settings);
  std::vector<dumpgen::Event> events = dumpgen::DumpEvents(settings, 0, 4);
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Address address = blocks[i].address;
    const bool partHead = (address >> 16) == 0x08 && (address & 0xFF) == 0;
    if (partial == nullptr || partHead || !partial->OneIn(3)) {
      track.events.push_back(std::move(events[i]));
    }
  }
  spec.tracks.push_back(std::move(track));
  return dumpgen::BuildSmf(spec);
}

// The state after playing every event of a file; the events it could not follow are counted
// as failures.
ToneState Played(std::span<const std::uint8_t> file) {
  ToneState state;
  PlayOrder order(file);
  PlayedEvent event;
  while (order.Next(event)) {
    const ApplyResult result = state.Apply(event.bytes);
    EXPECT_NE(result.outcome, Outcome::kCannotFollow)
        << "track " << event.track << " tick " << event.tick << ": " << result.reason;
  }
  return state;
}

std::string Listed(const std::vector<Difference>& differences) {
  std::string text;
  for (const Difference& d : differences) {
    text += d.name + ": " + ValueText(d.first) + " / " + ValueText(d.second) + "\n";
  }
  return text;
}

void ExpectRoundTrip(const Bytes& dump) {
  const ToneState afterDump = Played(dump);
  for (VqLevel level : kLevels) {
    SCOPED_TRACE(LevelName(level));
    ConversionContext context(PreferencesFor(level));
    const ConversionResult converted = ConvertImage(context, dump);
    ASSERT_EQ(converted.outcome, ConversionResult::Outcome::Converted);
    const ToneState afterSetup = Played(converted.output);
    EXPECT_EQ(Listed(ParameterDifferences(afterDump, afterSetup, level, 10)), "");
    // The channels are as at power-on, but where the set-up sent a pitch bend range: it leaves
    // registered parameter 0/0 selected on that channel.
    for (const Difference& channel : ChannelDifferences(afterDump, afterSetup)) {
      EXPECT_EQ(channel.name,
                "Channel " + std::to_string(channel.channel + 1) + " Parameter Selected");
      EXPECT_EQ(channel.second, Bytes({0, 0, 0}));
    }
  }
}

TEST(RoundTrip, TheExampleDumpAndItsSetUpFileLeaveTheSameState) {
  ExpectRoundTrip(DumpFile(dumpgen::ExampleSettings()));
}

TEST(RoundTrip, GeneratedDumpsAndTheirSetUpFilesLeaveTheSameState) {
  Random random(20260421);
  for (int n = 0; n < 60; ++n) {
    SCOPED_TRACE("dump " + std::to_string(n));
    const dumpgen::DumpSettings settings = SettingsOf(random);
    ExpectRoundTrip(DumpFile(settings, random.OneIn(3) ? &random : nullptr));
    if (HasFailure()) break;
  }
}

// The dump itself: every block it carries is in the model as the generator made it.
TEST(RoundTrip, TheStateAfterAWholeDumpHoldsEveryBlockOfIt) {
  Random random(7);
  for (int n = 0; n < 10; ++n) {
    const dumpgen::DumpSettings settings = SettingsOf(random);
    const ToneState state = Played(DumpFile(settings));
    for (const dumpgen::Block& block : dumpgen::DumpBlocks(settings)) {
      const std::span<const std::uint8_t> held = state.Block(block.address);
      ASSERT_EQ(Bytes(held.begin(), held.end()), block.data) << std::hex << block.address;
    }
  }
}

}  // namespace
}  // namespace state
