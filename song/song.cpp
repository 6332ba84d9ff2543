#include "song/song.h"

#include <climits>
#include <new>
#include <utility>
#include <vector>

#include "run/convert_image.h"
#include "song/dump_blocks.h"
#include "song/song_plan.h"
#include "song/song_state.h"
#include "song/song_writer.h"
#include "state/tone_state.h"

namespace song {
namespace {

SongResult Refused(std::string reason) {
  SongResult result;
  result.refusal = std::move(reason);
  return result;
}

SongResult OutOfMemory() {
  SongResult result = Refused(std::string(kOutOfMemory));
  result.outOfMemory = true;
  return result;
}

}  // namespace

SetupEvents SetupEventsOf(std::span<const std::uint8_t> setupFile) {
  SetupEvents setup;
  const SongReading reading = ReadSong(setupFile);
  if (!reading.song || reading.song->tracks.empty()) return setup;
  const Song& file = *reading.song;
  TrackEvents events(file, file.tracks[0]);
  for (SongEvent event; events.Next(event);) {
    const std::uint8_t type = event.MetaType(file.file);
    if (type == 0x51 || type == 0x58 || type == 0x2F) continue;
    setup.ticks.push_back(static_cast<std::uint32_t>(event.tick));
    setup.events.push_back(event.Full(file.file));
  }
  return setup;
}

namespace {

// The state at the set-up's place as the conversion's baseline.
class StateBaseline : public SetupBaseline {
 public:
  explicit StateBaseline(const state::ToneState& state) : state_(state) {}

  bool Read(std::uint32_t address, std::uint8_t* bytes, std::uint32_t size) const override {
    for (std::uint32_t k = 0; k < size; ++k) {
      if (!state_.ReadByte(address + k, bytes[k])) return false;
    }
    return true;
  }

  Start Starting() const override {
    Start start;
    for (int effect = 0; effect < 4; ++effect) {
      start.effectType[effect] = state_.EffectType(static_cast<state::EffectUnit>(effect));
    }
    for (int part = 0; part < state::kPartCount; ++part) {
      const auto at = [&](std::uint8_t offset) {
        std::uint8_t value = 0;
        state_.ReadByte(state::MakeAddress(0x08, static_cast<std::uint8_t>(part), offset), value);
        return value;
      };
      start.partProgram[part] =
          (std::uint32_t{at(0x01)} << 16) | (std::uint32_t{at(0x02)} << 8) | at(0x03);
      start.channelMap[part] = at(0x04);
      start.partMode[part] = at(0x07);
      start.elementReserve[part] = at(0x00);
    }
    for (int setup = 0; setup < 4; ++setup) start.drumKit[setup] = state_.DrumSetupKit(setup);
    state_.ReadByte(state::MakeAddress(0x02, 0x01, 0x5A), start.variationConnection);
    return start;
  }

 private:
  const state::ToneState& state_;
};

// A bank select the song sent before the dump waits for its program change, which may come
// after the dump. Where the set-up's own program change on that channel took it, the set-up
// ends by sending it again, a set-up file's gap after its last event, so that the song's
// program change finds it as it would have.
void HoldBanksAgain(const state::ToneState& at, SetupEvents& setup) {
  constexpr std::uint32_t kGap = 2;
  std::uint32_t programChanged = 0;  // a bit for each channel
  for (const Bytes& event : setup.events) {
    if (!event.empty() && (event[0] & 0xF0) == 0xC0) programChanged |= 1u << (event[0] & 0x0F);
  }
  for (int channel = 0; channel < 16; ++channel) {
    if (((programChanged >> channel) & 1) == 0) continue;
    const state::ChannelState& held = at.Channel(channel);
    const auto status = static_cast<std::uint8_t>(0xB0 | channel);
    for (const auto& [controller, value] :
         {std::pair<std::uint8_t, std::uint8_t>{0, held.heldBankMsb}, {32, held.heldBankLsb}}) {
      if (value == state::ChannelState::kNone) continue;
      setup.ticks.push_back(setup.ticks.empty() ? 0 : setup.ticks.back() + kGap);
      setup.events.push_back({status, controller, value});
    }
  }
}

// A VQ parameter change of a part's receive channel: F0, the length, 43 1n 4C 08 pp 04, the
// channel, F7.
Bytes ReceiveChannelChange(std::uint8_t device, int part, std::uint8_t channel) {
  Bytes change{0xF0, 0x08, 0x43, 0x10, 0x4C, 0x08, 0x00, 0x04, channel, 0xF7};
  change[3] |= device;
  change[6] = static_cast<std::uint8_t>(part);
  return change;
}

// The set-up sends a part's control and program changes on the channel of the part's number,
// and its receive channel changes after them, as from power-on, where each part receives only
// its own channel. Where the state has a part receiving another channel (two parts layered on
// one, a part moved or switched off), a channel message for one part would reach the other or
// none. The set-up then starts by putting each such part on its own channel, and ends by
// giving it back the channel the state has where its own receive channel change (from the
// dump) does not follow; the device number is the set-up's own.
void OwnChannelsFirst(const state::ToneState& at, SetupEvents& setup) {
  constexpr std::uint32_t kGap = 2;
  std::uint8_t device = 0;
  std::uint32_t received = 0;  // the parts whose receive channel the set-up sets
  bool deviceFound = false;
  for (const Bytes& event : setup.events) {
    if (event.size() < 9 || event[0] != 0xF0 || event[2] != 0x43 || (event[3] & 0xF0) != 0x10 ||
        event[4] != 0x4C) {
      continue;
    }
    if (!deviceFound) device = event[3] & 0x0F;
    deviceFound = true;
    if (event[1] == 0x08 && event[5] == 0x08 && event[6] < state::kPartCount && event[7] == 0x04) {
      received |= 1u << event[6];
    }
  }
  std::vector<std::pair<int, std::uint8_t>> moved;  // a part and the channel the state has
  for (int part = 0; part < state::kPartCount; ++part) {
    std::uint8_t channel = 0;
    at.ReadByte(state::MakeAddress(0x08, static_cast<std::uint8_t>(part), 0x04), channel);
    if (channel != part) moved.emplace_back(part, channel);
  }
  if (moved.empty()) return;
  SetupEvents made;
  const auto add = [&made](std::uint32_t tick, Bytes event) {
    made.ticks.push_back(tick);
    made.events.push_back(std::move(event));
  };
  std::uint32_t tick = 0;
  for (const auto& [part, channel] : moved) {
    add(tick, ReceiveChannelChange(device, part, static_cast<std::uint8_t>(part)));
    tick += kGap;
  }
  for (std::size_t i = 0; i < setup.events.size(); ++i) {
    add(setup.ticks[i] + tick, std::move(setup.events[i]));
  }
  tick = made.ticks.back();
  for (const auto& [part, channel] : moved) {
    if (((received >> part) & 1) != 0) continue;
    tick += kGap;
    add(tick, ReceiveChannelChange(device, part, channel));
  }
  setup = std::move(made);
}

}  // namespace

// The set-up that brings the state at T to the state after the dump: the conversion against
// that state, without its System On messages, its first event at tick 0.
SetupEvents SetupAgainst(std::span<const std::uint8_t> input, const state::ToneState& at,
                         VqLevel level, bool* outOfMemory, int firstTrack) {
  StateBaseline baseline(at);
  ConversionContext context(PreferencesFor(level));
  context.baseline = &baseline;
  const ConversionResult converted = ConvertImage(context, input, firstTrack);
  *outOfMemory = converted.outcome == ConversionResult::Outcome::OutOfMemory;
  SetupEvents all = SetupEventsOf(converted.output);
  SetupEvents setup;
  for (std::size_t i = 0; i < all.events.size(); ++i) {
    if (IsSystemOnMessage(all.events[i])) continue;
    setup.ticks.push_back(all.ticks[i]);
    setup.events.push_back(std::move(all.events[i]));
  }
  if (!setup.ticks.empty()) {
    const std::uint32_t first = setup.ticks.front();
    for (std::uint32_t& tick : setup.ticks) tick -= first;
  }
  OwnChannelsFirst(at, setup);
  HoldBanksAgain(at, setup);
  return setup;
}

// The System On messages of a set-up file's events with their ticks, and last the tick of the
// event after them: the room they need.
SetupEvents StartOf(const SetupEvents& setup) {
  SetupEvents start;
  for (std::size_t i = 0; i < setup.events.size(); ++i) {
    if (!IsSystemOnMessage(setup.events[i])) {
      if (!start.events.empty()) start.ticks.push_back(setup.ticks[i]);
      return start;
    }
    start.ticks.push_back(setup.ticks[i]);
    start.events.push_back(setup.events[i]);
  }
  if (!start.ticks.empty()) start.ticks.push_back(start.ticks.back());
  return start;
}

namespace {

SongResult Make(SongReading reading, std::span<const std::uint8_t> setupFile, int dumpTrack,
                const SongOptions& options) {
  // The song is read as it is written: its chunks first, then each track not checked yet
  // checked event by event as it is copied (CheckAndWriteSong), one pass over it. The planning
  // and the state before that read the tracks as the tolerant reader does, which stops at
  // damage; a refusal waits for the check of every track, since a damaged track is told first.
  if (!reading.song) return Refused(std::move(reading.refusal));
  Song& song = *reading.song;
  if (!reading.refusal.empty()) {
    std::string damage = CheckTracks(song);
    return Refused(damage.empty() ? std::move(reading.refusal) : std::move(damage));
  }

  // The conversion reads tracks with a tolerant reader; where it finds the dump elsewhere than
  // this reader does, the two read the tracks before it differently. Known once the tracks up
  // to the dump track are checked.
  const auto readDifferently = [&] { return dumpTrack < 0 || FirstDumpTrack(song) != dumpTrack; };
  const std::string kReadDifferently =
      "its tracks before the bulk dump are read differently by different readers";
  // A refusal: a damaged track first, the readers' disagreement next.
  const auto refuse = [&](std::string reason) {
    if (std::string damage = CheckTracks(song); !damage.empty()) return Refused(std::move(damage));
    return Refused(readDifferently() ? kReadDifferently : std::move(reason));
  };
  // The plan reads the dump track's blocks as this reader finds them.
  if (dumpTrack < 0 || static_cast<std::size_t>(dumpTrack) >= song.tracks.size() ||
      !CheckTrack(song, static_cast<std::size_t>(dumpTrack)).empty() ||
      !song.tracks[static_cast<std::size_t>(dumpTrack)].holdsBulkDump) {
    return refuse(kReadDifferently);
  }

  // The set-up file's events; where the song's events before the dump leave the tone
  // generator at another state than power-on, the set-up made against that state instead.
  SetupEvents setup = SetupEventsOf(setupFile);
  SongPlan plan = PlanSong(song, dumpTrack, setup.ticks);
  const StateAtSetup at = StateAtSetupPlace(song, plan);
  if (!at.refusal.empty()) return refuse(at.refusal);
  const bool fromPowerOn = at.state == state::PowerOn();
  SetupEvents start;
  if (!fromPowerOn) {
    // Without a System On of the song's own before T, what the tone generator held before the
    // song is unknown: the set-up's System On messages go to the very start of the song.
    if (!at.systemOn) start = StartOf(setup);
    bool outOfMemory = false;
    setup = SetupAgainst(song.file, at.state, options.level, &outOfMemory, dumpTrack);
    if (outOfMemory) {
      if (SongResult refused = refuse({}); !refused.refusal.empty()) return refused;
      throw std::bad_alloc();
    }
    plan = PlanSong(song, dumpTrack, setup.ticks);
    if (!start.events.empty()) PlanStart(song, plan, start.ticks);
  }
  if (options.alterSetup) options.alterSetup(setup.events);

  SongWriting written = CheckAndWriteSong(song, plan, start.events, setup.events, options.memory);
  if (!written.bytes) {
    return written.damaged ? Refused(std::move(written.refusal)) : refuse(written.refusal);
  }
  if (readDifferently()) return Refused(kReadDifferently);
  // Every track is checked now: the later tracks that hold a dump too.
  plan.otherDumpTracks.clear();
  for (std::size_t t = static_cast<std::size_t>(dumpTrack) + 1; t < song.tracks.size(); ++t) {
    if (HoldsBulkDump(song, song.tracks[t])) plan.otherDumpTracks.push_back(static_cast<int>(t));
  }

  // The last guard: the new song must leave the model as the original does just before the
  // first note after the dump (the same note in both), or at the end when no note follows.
  // Past that note the two play the same events from the same state, so they end alike.
  const auto track = static_cast<std::uint32_t>(dumpTrack);
  const PlayedState original = PlayToFirstNoteAfter(song.file, {track, plan.lastBlockIndex});
  EventIndex note = original.note;
  if (note.track == track) {
    note.index = note.index - plan.removedBlocks + setup.events.size() + start.events.size();
  }
  const PlayedState made = original.noteFound ? PlayToEvent(*written.bytes, note)
                                              : PlayToEvent(*written.bytes, {UINT32_MAX, 0});
  std::vector<AddressRange> unknown;
  for (const SongPlan::KeptBlock& kept : plan.keptBlocks) {
    unknown.push_back({kept.address, kept.count});
  }
  if (const std::string first =
          SetupDifference(song.file, original, original.state, made.state, options.level, unknown);
      !first.empty()) {
    return Refused("the song's set-up does not reproduce its dump: " + first);
  }

  SongResult result;
  result.made = true;
  result.bytes = std::move(*written.bytes);
  result.format = song.format;
  result.trackCount = song.tracks.size();
  result.setupEvents = setup.events.size();
  result.removedBlocks = plan.removedBlocks;
  for (const SongPlan::KeptBlock& kept : plan.keptBlocks) {
    result.keptBlocks.push_back({kept.tick, kept.reason});
  }
  result.outsideEvents = at.outside;
  result.firstOutside = at.firstOutside;
  result.fromPowerOn = fromPowerOn;
  result.startEvents = start.events.size();
  result.startBars = plan.startBars;
  result.startShift = plan.startShift;
  result.setupStart = plan.setupStart;
  result.bars = plan.bars;
  result.shift = plan.shift;
  result.otherDumpTracks = plan.otherDumpTracks;
  return result;
}

}  // namespace

SongResult MakeSong(std::span<const std::uint8_t> input, std::span<const std::uint8_t> setupFile,
                    int dumpTrack, const SongOptions& options) {
  try {
    return Make(ReadSongChunks(input), setupFile, dumpTrack, options);
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}

SongResult MakeSong(SongReading reading, std::span<const std::uint8_t> setupFile, int dumpTrack,
                    const SongOptions& options) {
  try {
    return Make(std::move(reading), setupFile, dumpTrack, options);
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}

CheckedSong CheckSong(std::span<const std::uint8_t> input) {
  CheckedSong checked;
  try {
    checked.reading = ReadSongChunks(input);
    if (!checked.reading->song || !checked.reading->refusal.empty()) return checked;
    Song& song = *checked.reading->song;
    if (!CheckTracks(song, CheckThreads(song)).empty()) return checked;
    const int first = FirstDumpTrack(song);
    checked.conversionStart = first >= 0 ? first : static_cast<int>(song.tracks.size());
  } catch (const std::bad_alloc&) {
    checked = {};
  }
  return checked;
}

}  // namespace song
