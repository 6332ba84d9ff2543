#include "tools/dumpgen/generated_files.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

#include "tools/dumpgen/random.h"

namespace dumpgen {
namespace {

constexpr std::uint16_t kDivision = 480;
constexpr std::uint32_t kMeasure = 4 * kDivision;  // 4/4
constexpr std::uint32_t kTempo = 500000;           // 120 quarter notes a minute
constexpr std::uint32_t kDumpSpacing = 4;          // ticks between two dump blocks
constexpr std::size_t kHeaderChunkSize = 14;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kEndOfTrackSize = 4;  // 00 FF 2F 00

std::uint8_t U8(unsigned value) { return static_cast<std::uint8_t>(value); }

// An event at an absolute time; `order` puts events of the same tick in place (note-offs
// before controllers before note-ons).
struct TimedEvent {
  std::uint32_t tick;
  int order;
  Bytes bytes;
};

std::vector<TimedEvent> SortedByTime(std::vector<TimedEvent> events) {
  std::stable_sort(events.begin(), events.end(), [](const TimedEvent& a, const TimedEvent& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  return events;
}

// Writes the events in time order with delta times counted from `now`, which moves on.
void AddTimed(TrackBuilder& track, std::vector<TimedEvent> events, std::uint32_t& now) {
  for (const TimedEvent& event : SortedByTime(std::move(events))) {
    assert(event.tick >= now);
    track.Add(event.tick - now, event.bytes);
    now = event.tick;
  }
}

Bytes Channel(unsigned status, unsigned data1, unsigned data2) {
  return {U8(status), U8(data1), U8(data2)};
}

// Appends the dump of `settings` and gives the tick of its last block.
std::uint32_t AddDump(TrackBuilder& track, const DumpSettings& settings) {
  std::uint32_t ticks = 0;
  for (const Event& event : DumpEvents(settings, 0, kDumpSpacing)) {
    track.Add(event.delta, event.bytes);
    ticks += event.delta;
  }
  return ticks;
}

// --- the example ---------------------------------------------------------------------------

// Two measures from the second one on: a melody for part 1 and a beat for the tenth part.
std::vector<TimedEvent> ExampleNotes() {
  static constexpr std::uint8_t kMelody[] = {60, 62, 64, 65, 67, 65, 64, 62,
                                             60, 64, 67, 72, 67, 64, 60, 60};
  constexpr std::uint32_t kEighth = kDivision / 2;
  std::vector<TimedEvent> events;
  for (std::uint32_t i = 0; i < std::size(kMelody); ++i) {
    const std::uint32_t at = kMeasure + i * kEighth;
    events.push_back({at, 2, Channel(0x90, kMelody[i], 0x50)});
    events.push_back({at + kEighth - 20, 0, Channel(0x90, kMelody[i], 0x00)});
    events.push_back({at, 2, Channel(0x99, 42, 0x40)});                  // closed hi-hat
    if (i % 4 == 0) events.push_back({at, 2, Channel(0x99, 36, 0x64)});  // bass drum
    if (i % 4 == 2) events.push_back({at, 2, Channel(0x99, 38, 0x60)});  // snare
  }
  // Drum notes are switched off right away.
  for (std::size_t i = 0, n = events.size(); i < n; ++i) {
    if (events[i].bytes[0] == 0x99 && events[i].bytes[2] != 0) {
      events.push_back({events[i].tick + 60, 0, Channel(0x99, events[i].bytes[1], 0x00)});
    }
  }
  return events;
}

// --- dense files ---------------------------------------------------------------------------

constexpr std::size_t kMaxPhraseBytes = 64;  // a phrase below takes at most 46

// A chord, a controller move and the chord's note-offs, each group under one status byte.
void AddDensePhrase(TrackBuilder& track, std::uint8_t channel, Random& random) {
  static constexpr std::uint8_t kChord[] = {0, 4, 7, 12};
  static constexpr std::uint8_t kControllers[] = {1, 7, 10, 11, 64, 74};
  const unsigned notes = 1 + random.Below(4);
  const unsigned root = 36 + random.Below(48);
  // One draw a statement: the order of a call's arguments is the compiler's, and the same
  // file must come of every build. The velocity (the value) is drawn before the delta time.
  for (unsigned i = 0; i < notes; ++i) {
    const unsigned velocity = 40 + random.Below(80);
    const unsigned delta = i == 0 ? random.Below(24) : 0;
    track.AddChannel(delta, U8(0x90 | channel), U8(root + kChord[i]), U8(velocity));
  }
  const unsigned moves = 1 + random.Below(6);
  const std::uint8_t controller = kControllers[random.Below(6)];
  for (unsigned i = 0; i < moves; ++i) {
    const unsigned value = random.Below(128);
    const unsigned delta = 1 + random.Below(8);
    track.AddChannel(delta, U8(0xB0 | channel), controller, U8(value));
  }
  for (unsigned i = 0; i < notes; ++i) {
    // 60-479 ticks: often a two-byte delta time.
    track.AddChannel(i == 0 ? 60 + random.Below(420) : 0, U8(0x80 | channel), U8(root + kChord[i]),
                     0x40);
  }
}

// Closes the track so that its data is exactly `budget` bytes where that is possible: a text
// meta event of the right length, then the end-of-track event.
void PadAndClose(TrackBuilder& track, std::size_t budget) {
  if (track.size() + kEndOfTrackSize + 4 <= budget) {
    const std::size_t room = budget - track.size() - kEndOfTrackSize;  // >= 4
    // 00 FF 01 <length> <text>: 3 bytes, the length's bytes and the text.
    for (std::size_t lengthBytes = 1; lengthBytes <= 4; ++lengthBytes) {
      const std::size_t text = room - 3 - lengthBytes;
      if (VarLen(static_cast<std::uint32_t>(text)).size() == lengthBytes) {
        track.Add(0, TextMetaEvent(0x01, std::string(text, '.')));
        break;
      }
    }
  }
  track.AddEndOfTrack();
}

// The marker that opens the second measure of a dense track with a set-up measure: 2 bytes of
// delta time, FF 06 01 "A".
constexpr std::uint64_t kMarkerBytes = 6;
Bytes MarkerEvent() { return TextMetaEvent(0x06, "A"); }

std::size_t DumpTrackBytes() {
  TrackBuilder track;
  AddDump(track, ExampleSettings());
  return track.size();
}

// --- the song ------------------------------------------------------------------------------

struct SongPart {
  std::uint8_t channel;
  const char* name;
  std::uint8_t lowNote;
  std::uint8_t range;
  bool drums;
};

constexpr SongPart kSongParts[] = {
    {9, "Drums", 35, 0, true},          {1, "Percussion", 35, 0, true},
    {3, "Bass", 28, 24, false},         {0, "Piano", 48, 36, false},
    {2, "Pad", 48, 24, false},          {4, "Lead", 60, 24, false},
    {5, "Piano double", 48, 36, false}, {6, "Strings", 43, 36, false},
    {7, "Brass", 52, 24, false},        {8, "Guitar", 40, 36, false},
    {10, "Organ", 48, 24, false},       {11, "Arpeggio", 60, 24, false},
};

// One measure of a part, starting at `start`.
std::vector<TimedEvent> SongMeasure(const SongPart& part, std::uint32_t start, Random& random) {
  constexpr std::uint32_t kStep = kDivision / 4;  // sixteenth notes
  const unsigned on = 0x90 | part.channel;
  std::vector<TimedEvent> events;
  if (part.drums) {
    for (std::uint32_t step = 0; step < 16; ++step) {
      const std::uint32_t at = start + step * kStep;
      auto hit = [&](unsigned note, unsigned velocity) {
        events.push_back({at, 2, Channel(on, note, velocity)});
        events.push_back({at + kStep / 2, 0, Channel(on, note, 0)});
      };
      if (step % 2 == 0) hit(42, 50 + random.Below(40));        // closed hi-hat
      if (step % 8 == 0 || random.Below(8) == 0) hit(36, 100);  // bass drum
      if (step % 8 == 4) hit(38, 90 + random.Below(30));        // snare
      if (random.Below(6) == 0) {  // a tom or a cymbal: the velocity drawn first, as above
        const unsigned velocity = 40 + random.Below(60);
        hit(part.lowNote + 4 + random.Below(40), velocity);
      }
    }
    return events;
  }
  std::uint32_t step = random.Below(2);
  while (step < 16) {
    const std::uint32_t length = 1 + random.Below(4);
    const std::uint32_t end = std::min<std::uint32_t>(step + length, 16);
    const unsigned note = part.lowNote + random.Below(part.range);
    events.push_back({start + step * kStep, 2, Channel(on, note, 60 + random.Below(50))});
    events.push_back({start + end * kStep - 10, 0, Channel(on, note, 0)});
    step = end + random.Below(2);
  }
  // Expression moves every eighth note, and now and then a pitch bend sweep.
  for (std::uint32_t eighth = 0; eighth < 8; ++eighth) {
    events.push_back(
        {start + eighth * 2 * kStep, 1, Channel(0xB0 | part.channel, 11, 80 + random.Below(47))});
  }
  if (random.Below(4) == 0) {
    for (std::uint32_t i = 0; i < 16; ++i) {
      const unsigned bend = 0x2000 + i * 0x100;
      events.push_back({start + i * 30, 1, Channel(0xE0 | part.channel, bend & 0x7F, bend >> 7)});
    }
    events.push_back({start + kMeasure - 30, 1, Channel(0xE0 | part.channel, 0x00, 0x40)});
  }
  return events;
}

}  // namespace

Bytes ExampleFile() {
  SmfSpec spec;
  spec.format = 1;
  spec.division = kDivision;
  spec.runningStatus = true;

  Track conductor;
  conductor.events.push_back({0, TrackNameEvent("Set-up dump example")});
  conductor.events.push_back({0, TimeSignatureEvent(4, 2)});
  conductor.events.push_back({0, TempoEvent(kTempo)});
  conductor.endDelta = 3 * kMeasure;
  spec.tracks.push_back(std::move(conductor));

  Track dump;
  dump.events.push_back({0, TrackNameEvent("Bulk dump")});
  for (Event& event : DumpEvents(ExampleSettings(), 0, kDumpSpacing)) {
    dump.events.push_back(std::move(event));
  }
  spec.tracks.push_back(std::move(dump));

  Track notes;
  notes.events.push_back({0, TrackNameEvent("Notes")});
  std::uint32_t now = 0;
  for (TimedEvent& event : SortedByTime(ExampleNotes())) {
    notes.events.push_back({event.tick - now, std::move(event.bytes)});
    now = event.tick;
  }
  spec.tracks.push_back(std::move(notes));
  return BuildSmf(spec);
}

std::uint64_t MinimumDenseSize(const DenseOptions& options) {
  const std::uint64_t tracks = static_cast<std::uint64_t>(std::max(options.tracks, 1));
  const std::uint64_t perTrack = kChunkHeaderSize + kEndOfTrackSize + 4;
  const std::uint64_t marker = options.setUpMeasure ? kMarkerBytes : 0;
  return kHeaderChunkSize + tracks * (perTrack + marker) +
         (options.dumpInLastTrack ? DumpTrackBytes() : 0);
}

Bytes DenseFile(const DenseOptions& options) {
  assert(options.tracks >= 1 && options.tracks <= 0xFFFF);
  const std::size_t tracks = static_cast<std::size_t>(options.tracks);
  const std::uint64_t size = std::max(options.size, MinimumDenseSize(options));
  const std::uint64_t dumpBytes = options.dumpInLastTrack ? DumpTrackBytes() : 0;

  // The data bytes of each track chunk; the last track takes what is left over.
  const std::uint64_t data = size - kHeaderChunkSize - tracks * kChunkHeaderSize;
  std::uint64_t perTrack = data / tracks;
  std::uint64_t last = data - perTrack * (tracks - 1);
  const std::uint64_t marker = options.setUpMeasure ? kMarkerBytes : 0;
  const std::uint64_t lastMinimum = dumpBytes + marker + kEndOfTrackSize + 4;
  if (tracks > 1 && last < lastMinimum) {
    last = lastMinimum;
    perTrack = (data - last) / (tracks - 1);
    last = data - perTrack * (tracks - 1);
  }

  Bytes out;
  out.reserve(static_cast<std::size_t>(size));
  AppendHeaderChunk(out, 1, static_cast<std::uint16_t>(tracks), kDivision);
  Random random(0x50E11A11D3u);
  for (std::size_t t = 0; t < tracks; ++t) {
    const bool isLast = t + 1 == tracks;
    const auto budget = static_cast<std::size_t>(isLast ? last : perTrack);
    const auto channel = static_cast<std::uint8_t>(t % 16);
    TrackBuilder track(true);
    track.Reserve(budget);
    const std::uint32_t dumpTicks =
        isLast && options.dumpInLastTrack ? AddDump(track, ExampleSettings()) : 0;
    if (options.setUpMeasure) track.Add(kMeasure - dumpTicks, MarkerEvent());
    while (track.size() + kMaxPhraseBytes + kEndOfTrackSize + 4 <= budget) {
      AddDensePhrase(track, channel, random);
    }
    PadAndClose(track, budget);
    AppendChunk(out, "MTrk", track.data());
  }
  return out;
}

Bytes SongFile() {
  constexpr std::size_t kTargetSize = 200 * 1024;
  const std::size_t trackCount = 1 + std::size(kSongParts);

  TrackBuilder setup(true);
  setup.Add(0, TrackNameEvent("Set-up"));
  setup.Add(0, TimeSignatureEvent(4, 2));
  setup.Add(0, TempoEvent(kTempo));
  const std::uint32_t dumpTicks = AddDump(setup, ExampleSettings());
  setup.AddEndOfTrack(kMeasure - dumpTicks);

  Bytes out;
  out.reserve(kTargetSize + 4096);
  AppendHeaderChunk(out, 1, static_cast<std::uint16_t>(trackCount), kDivision);
  AppendChunk(out, "MTrk", setup.data());

  // All parts play the same number of measures: as many as bring the file to the target.
  std::vector<TrackBuilder> tracks;
  for (const SongPart& part : kSongParts) {
    tracks.emplace_back(true);
    tracks.back().Add(0, TrackNameEvent(part.name));
  }
  std::vector<std::uint32_t> now(tracks.size(), 0);
  std::size_t size =
      kHeaderChunkSize + trackCount * (kChunkHeaderSize + kEndOfTrackSize) + setup.size();
  for (const TrackBuilder& track : tracks) size += track.size();
  Random random(0x5096u);
  for (std::uint32_t start = kMeasure; size < kTargetSize; start += kMeasure) {
    for (std::size_t i = 0; i < tracks.size(); ++i) {
      const std::size_t before = tracks[i].size();
      AddTimed(tracks[i], SongMeasure(kSongParts[i], start, random), now[i]);
      size += tracks[i].size() - before;
    }
  }
  for (TrackBuilder& track : tracks) {
    track.AddEndOfTrack();
    AppendChunk(out, "MTrk", track.data());
  }
  return out;
}

}  // namespace dumpgen
