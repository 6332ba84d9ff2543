#include "tools/dumpgen/real_song.h"

#include <algorithm>
#include <array>
#include <string>

#include "tables/device_layout.h"
#include "tools/dumpgen/dump_settings.h"
#include "tools/dumpgen/random.h"
#include "tools/dumpgen/song_events.h"
#include "tools/dumpgen/tone_tables.h"

namespace dumpgen {
namespace {

std::uint8_t U8(unsigned value) { return static_cast<std::uint8_t>(value); }

constexpr std::uint8_t kDrumChannel = 9;

// Where an event goes among the events of its track at the same tick: the meta events of the
// start, System On messages, note-offs, everything else, note-ons.
enum Order : int { kMetaFirst, kReset, kNoteOff, kOther, kNoteOn };

struct TimedEvent {
  std::uint32_t tick;
  int order;
  Bytes bytes;
};

// Messages that go out one after the other in one track: a voice by bank select and program
// change, a parameter number and its data entry, a single control change.
struct Item {
  std::vector<Bytes> messages;
  bool cannotFollow = false;  // the song's event that cannot be followed
};

// The kits that have tables of their own, and a few voices beside the first bank's.
constexpr std::uint8_t kKitPrograms[] = {0x00, 0x01, 0x08, 0x10, 0x18, 0x19, 0x20, 0x28, 0x30};
constexpr std::uint8_t kVoiceBankLsbs[] = {0x00, 0x00, 0x00, 0x00, 0x01, 0x08, 0x0C, 0x12, 0x20};

// The parameters of a part that non-registered parameters and control changes 71-74 reach:
// the filter's cutoff and resonance, the envelope's attack, decay and release.
constexpr std::uint8_t kPartNrpnLsbs[] = {0x20, 0x21, 0x63, 0x64, 0x66};
constexpr std::uint8_t kVibratoNrpnLsbs[] = {0x08, 0x09, 0x0A};
constexpr std::uint8_t kDrumNrpnsFollowed[] = {0x18, 0x1A, 0x1C, 0x1D, 0x1E};
constexpr std::uint8_t kDrumNrpnsOutside[] = {0x30, 0x31, 0x32, 0x33, 0x34, 0x24};
constexpr std::uint8_t kPedalControllers[] = {67, 84, 95};
constexpr std::uint8_t kDrumNotes[] = {35, 36, 38, 40, 42, 44, 46, 49, 51, 57};

class SongBuilder {
 public:
  explicit SongBuilder(std::uint64_t seed)
      : random_(seed * 0x2545F4914F6CDD1Du + 0x5EED),
        layering_(seed * 0x9E3779B97F4A7C15u + 0x1A) {}

  RealSong Build(bool withUnfollowable, unsigned unfollowableChoice);

 private:
  void Mark(SongKind kind) { song_.kinds |= 1u << static_cast<int>(kind); }
  void Add(int track, std::uint32_t tick, Bytes bytes, int order = kOther) {
    tracks_[static_cast<std::size_t>(track)].push_back({tick, order, std::move(bytes)});
  }
  std::uint8_t Near(unsigned centre, unsigned spread) {
    return U8(std::clamp<int>(static_cast<int>(centre) - static_cast<int>(spread) +
                                  static_cast<int>(random_.Below(2 * spread + 1)),
                              0, 127));
  }

  void ChooseLayout(bool withUnfollowable);
  DumpSettings MusiciansSettings();
  std::vector<Event> DumpOf(const DumpSettings& settings);
  void ChannelSetUp(std::uint8_t channel);
  void ConductorSetUp();
  void LayeredParts();
  Item Unfollowable(SongKind kind, int& track);
  std::uint32_t LayOutSetUp(std::uint32_t start);
  void Music(std::uint32_t start);
  void NotesAtTickZero();
  int RandomTrackFor(std::uint8_t channel);

  Random random_;
  // The layered parts draw from a sequence of their own: a song without them is as it was.
  Random layering_;
  RealSong song_;
  std::uint16_t division_ = 480;
  std::uint32_t measure_ = 1920;
  std::vector<std::vector<TimedEvent>> tracks_;
  std::vector<int> channelOf_;            // per track, -1: conductor or dump alone
  std::array<int, 16> homeTrack_{};       // the first track that plays a channel, or -1
  std::array<int, 16> parameterTrack_{};  // where its voice and parameter numbers go
  std::array<bool, 16> selects_{};        // the set-up selects a parameter number there
  std::vector<std::vector<Item>> setUp_;  // per track, in the order they go out
  int ownDumpTrack_ = -1;
};

void SongBuilder::ChooseLayout(bool withUnfollowable) {
  song_.trackCount =
      static_cast<int>(random_.OneIn(3) ? (random_.OneIn(4) ? 24 : random_.Between(17, 23))
                                        : random_.Between(4, 16));
  static constexpr std::uint16_t kDivisions[] = {96, 120, 192, 240, 384, 480, 480, 960};
  division_ = random_.Pick(kDivisions);
  static constexpr std::uint32_t kBeats[] = {4, 4, 4, 3};
  measure_ = random_.Pick(kBeats) * division_;

  const unsigned place = random_.Below(4);
  song_.place = place < 2   ? DumpPlace::kAfterSetUp
                : place < 3 ? DumpPlace::kOwnTrack
                            : DumpPlace::kVeryStart;
  // The event that cannot be followed lies before the dump: after the song's own set-up.
  if (withUnfollowable && song_.place == DumpPlace::kVeryStart)
    song_.place = DumpPlace::kAfterSetUp;

  const int count = song_.trackCount;
  tracks_.assign(static_cast<std::size_t>(count), {});
  setUp_.assign(static_cast<std::size_t>(count), {});
  channelOf_.assign(static_cast<std::size_t>(count), -1);
  if (song_.place == DumpPlace::kOwnTrack) {
    const unsigned where = random_.Below(10);
    ownDumpTrack_ = where < 4   ? count - 1
                    : where < 7 ? 1
                                : static_cast<int>(random_.Between(1, count - 1));
    song_.dumpTrack = ownDumpTrack_;
  }
  // The instrument tracks take the channels in an order of the song's own, the drums among the
  // first; past sixteen of them, channels are played by two tracks.
  std::array<std::uint8_t, 16> channels{};
  for (unsigned c = 0; c < 16; ++c) channels[c] = U8(c);
  for (unsigned c = 15; c > 0; --c) std::swap(channels[c], channels[random_.Below(c + 1)]);
  std::swap(*std::find(channels.begin(), channels.end(), kDrumChannel), channels[random_.Below(3)]);
  homeTrack_.fill(-1);
  int next = 0;
  for (int t = 1; t < count; ++t) {
    if (t == ownDumpTrack_) continue;
    const std::uint8_t channel = channels[static_cast<std::size_t>(next++ % 16)];
    channelOf_[static_cast<std::size_t>(t)] = channel;
    if (homeTrack_[channel] < 0) homeTrack_[channel] = t;
  }
  for (std::size_t c = 0; c < 16; ++c) {
    parameterTrack_[c] = homeTrack_[c] >= 0 && !random_.OneIn(4) ? homeTrack_[c] : 0;
  }
  if (song_.place != DumpPlace::kOwnTrack) {
    const unsigned where = random_.Below(20);
    song_.dumpTrack = where < 5   ? count - 1
                      : where < 8 ? 0
                                  : static_cast<int>(random_.Below(static_cast<unsigned>(count)));
  }
}

// What a musician changes on the panel before recording the dump.
DumpSettings SongBuilder::MusiciansSettings() {
  if (random_.OneIn(5)) return ExampleSettings();
  DumpSettings s;
  if (random_.OneIn(10)) s.device = U8(random_.Between(1, 15));
  if (random_.Percent(40)) s.masterVolume = Near(100, 27);
  const auto typeOf = [&](std::string_view table) -> std::optional<std::uint16_t> {
    const std::vector<std::uint16_t> types = EffectTypesWithRows(table);
    if (types.empty() || !random_.Percent(30)) return std::nullopt;
    return types[random_.Below(static_cast<unsigned>(types.size()))];
  };
  s.reverbType = typeOf("EFDF_DEFTABLE_REVERB");
  s.chorusType = typeOf("EFDF_DEFTABLE_CHORUS");
  s.variationType = typeOf("EFDF_DEFTABLE_VARIATION");
  s.insertionType = typeOf("EFDF_DEFTABLE_DISTORTION");
  if (random_.Percent(20)) s.variationConnection = U8(random_.Below(2));
  for (int part = 0; part < kPartCount; ++part) {
    PartSettings& p = s.parts[static_cast<std::size_t>(part)];
    if (random_.Percent(30)) {
      p.voice = part == kTenthPart ? Voice{0x7F, 0x00, random_.Pick(kKitPrograms)}
                                   : Voice{0x00, random_.Pick(kVoiceBankLsbs), random_.Byte()};
    }
    if (part != kTenthPart && random_.Percent(3)) {
      p.partMode = 3;  // a second drum part, on drum set-up 2
      p.voice = Voice{0x7F, 0x00, random_.Pick(kKitPrograms)};
    }
    if (random_.Percent(3)) p.receiveChannel = U8(random_.Below(16));
    if (random_.Percent(40)) p.volume = Near(96, 31);
    if (random_.Percent(30)) p.pan = U8(random_.Between(1, 127));
    if (random_.Percent(30)) p.reverbSend = random_.Byte();
    if (random_.Percent(25)) p.chorusSend = random_.Byte();
    if (random_.Percent(10)) p.variationSend = random_.Byte();
    if (random_.Percent(15)) p.pitchBendRange = U8(random_.Between(1, 12));
  }
  for (unsigned n = random_.Below(5); n > 0; --n) {
    DrumNoteSettings note;
    note.setup = s.parts[1].partMode == 3 && random_.OneIn(2) ? 1 : 0;
    note.note = random_.Pick(kDrumNotes);
    note.level = Near(100, 27);
    if (random_.OneIn(2)) note.pan = U8(random_.Between(1, 127));
    s.drumNotes.push_back(note);
  }
  return s;
}

// The whole dump, or now and then a part of it (its effects, some parts), blocks a few ticks
// apart as a sequencer records them.
std::vector<Event> SongBuilder::DumpOf(const DumpSettings& settings) {
  static constexpr std::uint32_t kSpacings[] = {1, 2, 3, 4, 4, 4, 6, 8};
  const std::uint32_t spacing = random_.Pick(kSpacings);
  if (!random_.Percent(25)) return DumpEvents(settings, 0, spacing);
  Mark(SongKind::kPartialDump);
  DumpPart part;
  part.effects = random_.OneIn(2);
  part.parts = static_cast<std::uint16_t>(random_.Below(0x10000));
  if (part.parts == 0) part.parts = 0x0201;
  return PartialDumpEvents(settings, part, 0, spacing);
}

int SongBuilder::RandomTrackFor(std::uint8_t channel) {
  const unsigned where = random_.Below(10);
  if (where < 7 && homeTrack_[channel] >= 0) return homeTrack_[channel];
  if (where < 9) return 0;
  int track = static_cast<int>(random_.Below(static_cast<unsigned>(song_.trackCount)));
  if (track == ownDumpTrack_) track = 0;
  return track;
}

// What a song sends to set up one channel, each item in a track of its own choice: voices and
// parameter numbers in the channel's parameter track (so that a selection and its data entry
// stay together), single control changes in any track.
void SongBuilder::ChannelSetUp(std::uint8_t c) {
  const std::uint8_t part = c;  // at power-on part p plays channel p
  const bool drums = c == kDrumChannel;
  std::vector<Item>& own = setUp_[static_cast<std::size_t>(parameterTrack_[c])];
  const auto single = [&](Bytes message) {
    setUp_[static_cast<std::size_t>(RandomTrackFor(c))].push_back({{std::move(message)}});
  };
  const auto nrpn = [&](std::uint8_t msb, std::uint8_t lsb, std::uint8_t value) {
    own.push_back({NonRegisteredParameter(c, msb, lsb, value)});
    selects_[c] = true;
  };

  // The voice: by bank select and program change, or by its three parameters one at a time.
  const unsigned voice = random_.Below(4);
  const Voice chosen = drums ? Voice{0x7F, 0x00, random_.Pick(kKitPrograms)}
                             : Voice{0x00, random_.Pick(kVoiceBankLsbs), random_.Byte()};
  if (voice < 2) {
    Mark(SongKind::kProgramChange);
    Item item;
    if (!random_.OneIn(4)) {
      item.messages.push_back(ControlChange(c, 0, chosen.bankMsb));
      item.messages.push_back(ControlChange(c, 32, chosen.bankLsb));
    }
    item.messages.push_back(ProgramChange(c, chosen.program));
    own.push_back(std::move(item));
  } else if (voice == 2) {
    Mark(SongKind::kVoiceByteByByte);
    const unsigned bytes = random_.Below(4);  // 0: all three, 1: the program, 2: MSB and program
    Item item;
    const auto byte = [&](std::uint8_t offset, std::uint8_t value) {
      const std::uint8_t data[] = {value};
      item.messages.push_back(ParameterChange(0, PartAddress(part, offset), data));
    };
    if (bytes != 1) byte(tables::part_head::kBankMsb, chosen.bankMsb);
    if (bytes == 0 || bytes == 3) byte(tables::part_head::kBankMsb + 1, chosen.bankLsb);
    byte(tables::part_head::kBankMsb + 2, chosen.program);
    own.push_back(std::move(item));
  }

  if (random_.Percent(70)) single(ControlChange(c, 7, Near(100, 27)));
  if (random_.Percent(60)) single(ControlChange(c, 10, U8(random_.Between(1, 127))));
  if (random_.Percent(50)) single(ControlChange(c, 91, random_.Byte()));
  if (random_.Percent(40)) single(ControlChange(c, 93, random_.Byte()));
  if (random_.Percent(10)) single(ControlChange(c, 94, random_.Byte()));
  if (random_.Percent(30)) single(ControlChange(c, 11, Near(110, 17)));
  if (random_.Percent(10)) single(ControlChange(c, 1, random_.Byte()));
  if (random_.Percent(10)) single(ControlChange(c, 64, 0));
  if (!drums && random_.Percent(25)) {
    Mark(SongKind::kPitchBendRange);
    std::vector<Bytes> range = PitchBendRange(c, U8(random_.Between(1, 12)));
    if (random_.OneIn(3)) range.resize(3);  // no null parameter after it
    own.push_back({std::move(range)});
    selects_[c] = true;
  }
  if (!drums && random_.Percent(30)) {
    Mark(SongKind::kPartNrpn);
    for (unsigned n = random_.Between(1, 4); n > 0; --n) {
      nrpn(0x01, random_.Pick(kPartNrpnLsbs), Near(64, 30));
    }
    if (random_.OneIn(3)) nrpn(0x01, random_.Pick(kVibratoNrpnLsbs), Near(64, 20));
    if (random_.OneIn(2)) own.push_back({NullParameter(c)});
  }
  if (!drums && random_.Percent(30)) {
    Mark(SongKind::kSoundControllers);
    for (unsigned n = random_.Between(1, 3); n > 0; --n) {
      single(ControlChange(c, U8(random_.Between(71, 74)), Near(64, 30)));
    }
  }
  if (!drums && random_.Percent(15)) {
    Mark(SongKind::kEqNrpn);
    nrpn(0x01, U8(random_.Between(0x30, 0x35)), Near(64, 20));
  }
  if (drums && random_.Percent(30)) {
    nrpn(random_.Pick(kDrumNrpnsFollowed), random_.Pick(kDrumNotes), random_.Byte());
  }
  if (drums && random_.Percent(30)) {
    Mark(SongKind::kDrumNrpnOutside);
    nrpn(random_.Pick(kDrumNrpnsOutside), random_.Pick(kDrumNotes), Near(64, 30));
    if (random_.OneIn(2)) own.push_back({NullParameter(c)});
  }
  if (random_.Percent(12)) {
    Mark(SongKind::kPedals);
    single(ControlChange(c, random_.Pick(kPedalControllers), random_.OneIn(2) ? 0 : 0x40));
  }
  if (random_.Percent(8)) {
    Mark(SongKind::kPartPast);
    const std::uint8_t data[] = {Near(64, 20)};
    own.push_back({{ParameterChange(0, PartAddress(part, U8(random_.Between(0x72, 0x77))), data)}});
  }
}

// What the song sends for the whole tone generator, mostly in its first track.
void SongBuilder::ConductorSetUp() {
  std::vector<Item>& conductor = setUp_[0];
  const auto change = [&](std::uint32_t address, Bytes data) {
    conductor.push_back({{ParameterChange(0, address, data)}});
  };
  if (random_.Percent(30)) conductor.push_back({{MasterVolumeMessage(Near(110, 17))}});
  if (random_.Percent(25)) {
    Mark(SongKind::kDisplayText);
    static constexpr std::string_view kTexts[] = {"  Welcome  ", "Song by a friend", "VQ mix 2",
                                                  "Intro"};
    const std::string_view text = random_.Pick(kTexts);
    change(0x060000, Bytes(text.begin(), text.end()));
  }
  static constexpr struct {
    std::uint32_t address;
    std::string_view table;
  } kEffectTypes[] = {{0x020100, "EFDF_DEFTABLE_REVERB"},
                      {0x020120, "EFDF_DEFTABLE_CHORUS"},
                      {0x020140, "EFDF_DEFTABLE_VARIATION"}};
  for (const auto& effect : kEffectTypes) {
    const std::vector<std::uint16_t> types = EffectTypesWithRows(effect.table);
    if (types.empty() || !random_.Percent(20)) continue;
    Mark(SongKind::kEffectType);
    const std::uint16_t type = types[random_.Below(static_cast<unsigned>(types.size()))];
    change(effect.address, {U8(type >> 8), U8(type & 0xFF)});
  }
  if (random_.Percent(15)) {
    Mark(SongKind::kInsertionPast);
    const std::uint32_t address = random_.OneIn(2) ? 0x030000u + random_.Between(0x30, 0x42)
                                                   : 0x030100u + random_.Below(0x0C);
    change(address, {Near(64, 30)});
  }
  if (random_.Percent(15)) {
    Mark(SongKind::kPartAbove16);
    static constexpr std::uint8_t kOffsets[] = {0x03, 0x04, 0x0B, 0x0E, 0x13};
    change(0x080000u | random_.Between(0x10, 0x1F) << 8 | random_.Pick(kOffsets), {random_.Byte()});
  }
  if (random_.Percent(20)) {
    Mark(SongKind::kOtherModel);
    conductor.push_back(
        {{SysExEvent(random_.OneIn(2) ? Bytes{0x43, 0x10, 0x49, 0x00, 0x00, 0x12, 0x01, 0xF7}
                                      : Bytes{0x43, 0x73, 0x01, 0x14, 0x00, 0x01, 0xF7})}});
  }
}

// Two parts on one channel, as a song layers two voices: in one song in six, one or two parts
// set to receive another played channel, by parameter changes among the conductor's set-up.
void SongBuilder::LayeredParts() {
  if (!layering_.OneIn(6)) return;
  std::vector<std::uint8_t> played;
  for (std::uint8_t c = 0; c < 16; ++c) {
    if (homeTrack_[c] >= 0) played.push_back(c);
  }
  if (played.empty()) return;
  Mark(SongKind::kLayeredParts);
  std::vector<Item>& conductor = setUp_[0];
  for (unsigned n = layering_.Between(1, 2); n > 0; --n) {
    const std::uint8_t channel = played[layering_.Below(static_cast<unsigned>(played.size()))];
    const auto part = U8((channel + layering_.Between(1, 15)) % 16);
    const std::uint8_t data[] = {channel};
    const auto at = layering_.Below(static_cast<unsigned>(conductor.size() + 1));
    conductor.insert(
        conductor.begin() + static_cast<std::ptrdiff_t>(at),
        {{ParameterChange(0, PartAddress(part, tables::part_head::kReceiveChannel), data)}});
  }
}

// The event that cannot be followed, and the track it goes to.
Item SongBuilder::Unfollowable(SongKind kind, int& track) {
  track = static_cast<int>(random_.Below(static_cast<unsigned>(song_.trackCount)));
  if (track == ownDumpTrack_) track = 0;
  std::uint8_t channel = track > 0 ? U8(channelOf_[static_cast<std::size_t>(track)]) : 0;
  Item item;
  item.cannotFollow = true;
  switch (kind) {
    case SongKind::kOtherMaker:
      item.messages.push_back(SysExEvent(
          Bytes{0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}));  // another reset
      break;
    case SongKind::kUniversalMode:
      item.messages.push_back(SysExEvent(Bytes{0x7E, 0x7F, 0x09, 0x03, 0xF7}));
      break;
    case SongKind::kUnselectedDataEntry: {
      // In the track that selects parameter numbers on that channel, after them; a channel the
      // song selects on gets the null parameter first.
      track = parameterTrack_[channel];
      if (selects_[channel]) item.messages = NullParameter(channel);
      item.messages.push_back(ControlChange(channel, 6, Near(64, 20)));
      break;
    }
    default:
      item.messages.push_back(ControlChange(channel, U8(random_.Between(75, 78)), Near(64, 30)));
      break;
  }
  return item;
}

// Writes every track's set-up items from `start` on, each track with its own spacing, and
// gives the tick after the last of them. The event that cannot be followed is recorded.
std::uint32_t SongBuilder::LayOutSetUp(std::uint32_t start) {
  static constexpr std::uint32_t kSpacings[] = {0, 1, 2, 2, 3, 5, 10};
  std::uint32_t end = start;
  for (int t = 0; t < song_.trackCount; ++t) {
    const std::uint32_t spacing = random_.Pick(kSpacings);
    std::uint32_t tick = start;
    for (Item& item : setUp_[static_cast<std::size_t>(t)]) {
      for (Bytes& message : item.messages) {
        // The event that cannot be followed is the item's last message.
        if (item.cannotFollow)
          song_.cannotFollow.back() = {song_.cannotFollow.back().kind, t, tick};
        Add(t, tick, std::move(message));
        end = std::max(end, tick + 1);
        tick += spacing;
      }
    }
  }
  return end;
}

// A few bars of music from `start` on in every instrument track.
void SongBuilder::Music(std::uint32_t start) {
  const std::uint32_t bars = random_.Between(2, 4);
  const std::uint32_t step = division_ / 4;  // sixteenth notes
  const bool sweeps = random_.Percent(30);
  if (sweeps) Mark(SongKind::kMusicAfterDump);
  for (int t = 1; t < song_.trackCount; ++t) {
    const int channelOrNone = channelOf_[static_cast<std::size_t>(t)];
    if (channelOrNone < 0) continue;
    const auto c = U8(channelOrNone);
    const bool drums = c == kDrumChannel;
    const std::uint32_t steps = bars * measure_ / step;
    const std::uint8_t low = drums ? 35 : U8(random_.Between(36, 60));
    for (std::uint32_t s = random_.Below(2); s < steps;) {
      const std::uint32_t length = drums ? 1 : random_.Between(1, 4);
      const std::uint8_t note = drums ? random_.Pick(kDrumNotes) : U8(low + random_.Below(24));
      const std::uint32_t on = start + s * step;
      Add(t, on, {U8(0x90 | c), note, U8(random_.Between(50, 120))}, kNoteOn);
      Add(t, on + length * step - std::min<std::uint32_t>(step / 2, 10),
          random_.OneIn(3) ? Bytes{U8(0x80 | c), note, 0x40} : Bytes{U8(0x90 | c), note, 0x00},
          kNoteOff);
      s += length + random_.Below(drums ? 2 : 3);
    }
    if (!drums && random_.OneIn(3)) {
      for (std::uint32_t i = 0; i < 8; ++i) {
        const unsigned bend = 0x2000 + i * 0x180;
        Add(t, start + i * step / 2, PitchBend(c, static_cast<std::uint16_t>(bend)));
      }
      Add(t, start + measure_ - step, PitchBend(c, 0x2000));
    }
    if (!drums && random_.OneIn(2)) {
      for (std::uint32_t beat = 0; beat < bars * measure_ / division_; ++beat) {
        Add(t, start + beat * division_, ControlChange(c, 11, Near(100, 27)));
      }
    }
    if (sweeps && !drums && random_.OneIn(2)) {
      for (std::uint32_t i = 0; i < 8; ++i) {
        Add(t, start + step + i * step, ControlChange(c, 74, U8(32 + i * 10)));
      }
      Add(t, start + measure_, ControlChange(c, U8(random_.Between(75, 78)), Near(64, 30)));
      for (Bytes& message : NonRegisteredParameter(c, 0x01, 0x20, Near(64, 30))) {
        Add(t, start + measure_ + step, std::move(message));
      }
    }
  }
}

// A note at tick 0: a cymbal on the downbeat, or a held pad.
void SongBuilder::NotesAtTickZero() {
  Mark(SongKind::kNotesAtTickZero);
  std::vector<int> instruments;
  for (int t = 1; t < song_.trackCount; ++t) {
    if (channelOf_[static_cast<std::size_t>(t)] >= 0) instruments.push_back(t);
  }
  for (unsigned n = random_.Between(1, 2); n > 0; --n) {
    const int t = instruments[random_.Below(static_cast<unsigned>(instruments.size()))];
    const auto c = U8(channelOf_[static_cast<std::size_t>(t)]);
    const std::uint8_t note = c == kDrumChannel ? 49 : U8(random_.Between(48, 72));
    Add(t, 0, {U8(0x90 | c), note, 0x64}, kNoteOn);
    Add(t, random_.OneIn(2) ? division_ / 2 : measure_, {U8(0x80 | c), note, 0x40}, kNoteOff);
  }
}

RealSong SongBuilder::Build(bool withUnfollowable, unsigned unfollowableChoice) {
  ChooseLayout(withUnfollowable);
  const int count = song_.trackCount;

  // The start of every track: names, the conductor's tempo and time signature.
  Add(0, 0, TrackNameEvent("Conductor"), kMetaFirst);
  Add(0, 0, TimeSignatureEvent(U8(measure_ / division_), 2), kMetaFirst);
  Add(0, 0, TempoEvent(random_.Between(400000, 700000)), kMetaFirst);
  for (int t = 1; t < count; ++t) {
    const int channel = channelOf_[static_cast<std::size_t>(t)];
    Add(t, 0,
        TrackNameEvent(channel < 0 ? std::string("Set-up dump")
                                   : "Track " + std::to_string(t + 1) + " (channel " +
                                         std::to_string(channel + 1) + ")"),
        kMetaFirst);
  }

  // A System On at the start of the first track, or none.
  const unsigned reset = random_.Below(10);
  if (reset < 6) {
    Mark(SongKind::kSystemOn);
    if (reset < 4) Add(0, 0, GmSystemOn(), kReset);
    if (reset >= 2) Add(0, 0, VqSystemOn(), kReset);
  }

  ConductorSetUp();
  LayeredParts();
  for (std::uint8_t c = 0; c < 16; ++c) {
    if (homeTrack_[c] >= 0) ChannelSetUp(c);
  }
  if (withUnfollowable) {
    static constexpr SongKind kUnfollowable[] = {SongKind::kOtherMaker, SongKind::kUniversalMode,
                                                 SongKind::kUnselectedDataEntry,
                                                 SongKind::kController75To78};
    const SongKind kind = kUnfollowable[unfollowableChoice % std::size(kUnfollowable)];
    Mark(kind);
    int track = 0;
    Item item = Unfollowable(kind, track);
    std::vector<Item>& items = setUp_[static_cast<std::size_t>(track)];
    const auto at = kind == SongKind::kUnselectedDataEntry
                        ? items.size()
                        : random_.Below(static_cast<unsigned>(items.size() + 1));
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    song_.cannotFollow.push_back({kind, track, 0});
  }

  // The set-up from a little after the System On, the dump after it or before it.
  const std::uint32_t afterReset = song_.Holds(SongKind::kSystemOn) ? random_.Between(1, division_)
                                                                    : random_.Below(division_ / 8);
  const std::vector<Event> dump = DumpOf(MusiciansSettings());
  std::uint32_t dumpLength = 0;
  for (const Event& event : dump) dumpLength += event.delta;
  std::uint32_t setUpEnd = 0;
  if (song_.place == DumpPlace::kVeryStart) {
    song_.dumpTick = 0;
    setUpEnd = LayOutSetUp(dumpLength + random_.Between(1, division_));
  } else {
    setUpEnd = LayOutSetUp(afterReset);
    song_.dumpTick = setUpEnd + random_.Below(division_);
    if (random_.OneIn(2)) song_.dumpTick = (song_.dumpTick / division_ + 1) * division_;
  }
  std::uint32_t tick = song_.dumpTick;
  for (const Event& event : dump) {
    tick += event.delta;
    Add(song_.dumpTrack, tick, event.bytes);
  }

  // The music from the bar after the dump and the set-up.
  const std::uint32_t last = std::max(tick, setUpEnd);
  const std::uint32_t start = (last / measure_ + 1 + random_.Below(2)) * measure_;
  Music(start);
  if (random_.Percent(song_.place == DumpPlace::kVeryStart ? 40 : 15)) NotesAtTickZero();

  SmfSpec spec;
  spec.format = 1;
  spec.division = division_;
  spec.runningStatus = random_.OneIn(2);
  for (std::vector<TimedEvent>& events : tracks_) {
    std::stable_sort(events.begin(), events.end(), [](const TimedEvent& a, const TimedEvent& b) {
      return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    Track track;
    std::uint32_t now = 0;
    for (TimedEvent& event : events) {
      track.events.push_back({event.tick - now, std::move(event.bytes)});
      now = event.tick;
    }
    track.endDelta = random_.Below(division_);
    spec.tracks.push_back(std::move(track));
  }
  song_.bytes = BuildSmf(spec);
  return std::move(song_);
}

}  // namespace

std::string_view SongKindName(SongKind kind) {
  static constexpr std::string_view kNames[kSongKindCount] = {
      "System On",
      "program change",
      "voice byte by byte",
      "part NRPN",
      "control changes 71-74",
      "pitch bend range",
      "effect type",
      "two parts on one channel",
      "display text",
      "insertion past the tables",
      "part past the tables",
      "part above 16",
      "another model's message",
      "EQ NRPN",
      "drum NRPN outside the tables",
      "control changes 67, 84, 95",
      "another maker's message",
      "universal mode message",
      "data entry with nothing selected",
      "control changes 75-78",
      "notes at tick 0",
      "partial dump",
      "sweeps in the music",
  };
  return kNames[static_cast<int>(kind)];
}

std::string_view DumpPlaceName(DumpPlace place) {
  switch (place) {
    case DumpPlace::kAfterSetUp:
      return "after the set-up";
    case DumpPlace::kOwnTrack:
      return "in a track of its own";
    case DumpPlace::kVeryStart:
      return "at the very start";
  }
  return "";
}

RealSong MakeRealSong(std::uint64_t seed) {
  // One song in fifty sends an event that cannot be followed, each kind in turn.
  const bool unfollowable = seed % 50 == 25;
  return SongBuilder(seed).Build(unfollowable, static_cast<unsigned>(seed / 50));
}

}  // namespace dumpgen
