#include "tools/dumpgen/random_dump.h"

#include <iterator>
#include <vector>

#include "tools/dumpgen/bulk_block.h"
#include "tools/dumpgen/tone_tables.h"

namespace dumpgen {
namespace {

// splitmix64, as the generator's other files use it.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  unsigned Below(unsigned n) {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return static_cast<unsigned>((z ^ (z >> 31)) % n);
  }
  bool OneIn(unsigned n) { return Below(n) == 0; }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(Below(128)); }
  template <typename T, std::size_t N>
  const T& Of(const T (&items)[N]) {
    return items[Below(N)];
  }

 private:
  std::uint64_t state_;
};

// Types with rows of their own, and one without.
constexpr std::uint16_t kReverbs[] = {0x0100, 0x0201, 0x0300, 0x0400, 0x1000, 0x1300, 0x7F7F};
constexpr std::uint16_t kChoruses[] = {0x4100, 0x4202, 0x4300, 0x4400, 0x5700, 0x7F7F};
constexpr std::uint16_t kVariations[] = {0x0500, 0x0900, 0x1400, 0x4700, 0x4B00, 0x4001, 0x7F7F};
constexpr std::uint16_t kInsertions[] = {0x0000, 0x4A00, 0x4900, 0x5E00, 0x7F7F};
// The kits the tables hold.
constexpr Kit kKits[] = {0x7F0000, 0x7F0001, 0x7F0008, 0x7F0010, 0x7F0018, 0x7F0019,
                         0x7F0020, 0x7F0028, 0x7F0030, 0x7E0000, 0x7E0001};

Voice VoiceOf(Random& random) {
  if (random.OneIn(3)) {  // a kit
    const Kit kit = random.Of(kKits);
    return {std::uint8_t(kit >> 16), std::uint8_t(kit >> 8), std::uint8_t(kit)};
  }
  static constexpr Voice kVoices[] = {{0x00, 0x0C, 0x1E}, {0x00, 0x23, 0x32}, {0x40, 0x00, 0x05}};
  if (random.OneIn(4)) return random.Of(kVoices);
  if (random.OneIn(6)) return {random.Byte(), random.Byte(), random.Byte()};
  return {0x00, random.OneIn(2) ? std::uint8_t{0} : random.Byte(), random.Byte()};
}

}  // namespace

DumpSettings RandomDumpSettings(std::uint64_t seed) {
  Random random(seed);
  DumpSettings s;
  s.device = random.OneIn(4) ? static_cast<std::uint8_t>(random.Below(16)) : 0;
  if (random.OneIn(2)) s.masterVolume = random.Byte();
  if (random.OneIn(2)) s.reverbType = random.Of(kReverbs);
  if (random.OneIn(2)) s.chorusType = random.Of(kChoruses);
  if (random.OneIn(2)) s.variationType = random.Of(kVariations);
  if (random.OneIn(3)) s.insertionType = random.Of(kInsertions);
  if (random.OneIn(2)) s.variationConnection = static_cast<std::uint8_t>(random.Below(3));
  for (PartSettings& p : s.parts) {
    if (random.OneIn(3)) p.voice = VoiceOf(random);
    // A drum set-up played by two parts or more, the tenth part's among them, is common.
    if (random.OneIn(4))
      p.partMode = static_cast<std::uint8_t>(random.OneIn(3) ? 0 : 2 + random.Below(2));
    if (random.OneIn(8)) p.receiveChannel = random.OneIn(4) ? 0x7F : random.Below(16);
    if (random.OneIn(3)) p.volume = random.Byte();
    if (random.OneIn(4)) p.pan = random.Byte();
    if (random.OneIn(3)) p.reverbSend = random.Byte();
    if (random.OneIn(3)) p.chorusSend = random.Byte();
    if (random.OneIn(4)) p.variationSend = random.Byte();
    if (random.OneIn(5)) p.pitchBendRange = static_cast<std::uint8_t>(random.Below(25));
  }
  // A second drum part, with a kit of its own, is common.
  if (random.OneIn(3)) {
    PartSettings& drums = s.parts[random.Below(kPartCount)];
    const Kit kit = random.Of(kKits);
    drums.voice = Voice{std::uint8_t(kit >> 16), std::uint8_t(kit >> 8), std::uint8_t(kit)};
    drums.partMode = static_cast<std::uint8_t>(2 + random.Below(2));
  }
  for (int n = static_cast<int>(random.Below(12)); n > 0; --n) {
    DrumNoteSettings note;
    note.setup = static_cast<int>(random.Below(kDrumSetupCount));
    note.note = static_cast<std::uint8_t>(kFirstDrumNote +
                                          random.Below(kLastDrumNote - kFirstDrumNote + 1));
    if (random.OneIn(2)) note.level = random.Byte();
    if (random.OneIn(2)) note.pan = random.Byte();
    if (random.OneIn(2)) note.reverbSend = random.Byte();
    if (random.OneIn(2)) note.chorusSend = random.Byte();
    s.drumNotes.push_back(note);
  }
  // A drum set-up as the kit of one of the parts that play it has it (the generator loads the
  // kit of the highest part), and single drum notes' bytes as any kit has them: only the kit in
  // force tells them apart.
  for (const PartSettings& part : s.parts) {
    if (!part.voice || !part.partMode || *part.partMode < 2 || !random.OneIn(2)) continue;
    for (std::uint8_t note = kFirstDrumNote; note <= kLastDrumNote; ++note) {
      const std::optional<Bytes> row = DrumKitRow(part.voice->AsKit(), note);
      for (std::uint8_t entry = 0; row && entry < 8; ++entry) {
        s.bytes.push_back({DrumAddress(*part.partMode - 2, note, entry), (*row)[entry]});
      }
    }
  }
  for (int n = static_cast<int>(random.Below(8)); n > 0; --n) {
    const auto note = static_cast<std::uint8_t>(kFirstDrumNote +
                                                random.Below(kLastDrumNote - kFirstDrumNote + 1));
    const std::optional<Bytes> row = DrumKitRow(random.Of(kKits), note);
    const auto entry = static_cast<std::uint8_t>(random.Below(8));
    if (row && (*row)[entry] < 0x80) {
      s.bytes.push_back({DrumAddress(static_cast<int>(random.Below(kDrumSetupCount)), note, entry),
                         (*row)[entry]});
    }
  }
  // Any byte of any block; a voice or Part Mode set so does not load a kit.
  const std::vector<Block> blocks = DumpBlocks(s);
  for (int n = static_cast<int>(random.Below(16)); n > 0; --n) {
    const Block& block = blocks[random.Below(static_cast<unsigned>(blocks.size()))];
    const std::uint32_t address =
        block.address + random.Below(static_cast<unsigned>(block.data.size()));
    // Mono/Poly is 0 or 1: the set-up sends any other value as mono, which is 0.
    const bool monoPoly = (address >> 16) == 0x08 && (address & 0xFF) == 0x05;
    s.bytes.push_back(
        {address, monoPoly ? static_cast<std::uint8_t>(random.Below(2)) : random.Byte()});
  }
  return s;
}

Bytes RandomDumpFile(std::uint64_t seed) {
  const DumpSettings settings = RandomDumpSettings(seed);
  Random random(~seed);
  const bool partial = random.OneIn(3);
  Track track;
  for (const Block& block : DumpBlocks(settings)) {
    if (partial && random.OneIn(4)) continue;
    std::size_t at = 0;
    // A drum note's bytes are each a parameter of its own, so that a piece never cuts one.
    const bool drumNote = (block.address >> 16) >= 0x30;
    const std::size_t pieces = drumNote && random.OneIn(8) ? 2 + random.Below(2) : 1;
    for (std::size_t piece = 1; at < block.data.size(); ++piece) {
      const std::size_t left = block.data.size() - at;
      const std::size_t size =
          piece == pieces ? left : 1 + random.Below(static_cast<unsigned>(left));
      const Bytes data(block.data.begin() + static_cast<long>(at),
                       block.data.begin() + static_cast<long>(at + size));
      track.events.push_back(
          {4, BulkBlock(settings.device, block.address + static_cast<std::uint32_t>(at), data)});
      at += size;
    }
  }
  SmfSpec spec;
  spec.format = 0;
  spec.tracks.push_back(std::move(track));
  return BuildSmf(spec);
}

}  // namespace dumpgen
