// Helpers for the song tests: songs built with the generator, the conversion and the song made
// from it, and a listing of a file's events that reads well in a failure message.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "run/convert_image.h"
#include "song/song.h"
#include "song/song_reader.h"
#include "state/tone_state.h"
#include "tests/support/hex.h"
#include "tools/dumpgen/dump_settings.h"
#include "tools/dumpgen/smf_writer.h"
#include "tools/dumpgen/song_events.h"

namespace song_testing {

using Bytes = std::vector<std::uint8_t>;
using Listing = std::vector<std::vector<std::string>>;  // per track: "tick: HEX"

// The conversion of `input` into its format 0 set-up at `level`, as the song output takes it.
inline ConversionResult SetupOf(const Bytes& input, VqLevel level = VqLevel::kStandard) {
  ConversionContext context(PreferencesFor(level));
  return ConvertImage(context, input);
}

// The conversion, then the song.
inline song::SongResult SongOf(const Bytes& input, VqLevel level = VqLevel::kStandard) {
  const ConversionResult setup = SetupOf(input, level);
  if (setup.outcome != ConversionResult::Outcome::Converted) {
    song::SongResult none;
    none.refusal = "no bulk dump";
    return none;
  }
  song::SongOptions options;
  options.level = level;
  return song::MakeSong(input, setup.output, setup.dumpTrack, options);
}

// A song of `tracks` tracks (at least 3) as a sequencer writes one, its dump in the last: a
// conductor track (name, 4/4, 120 beats a minute), then tracks of notes on channels 1-16 and
// round again, each with its name and, at the start, a voice, volume and pan of its own (the
// set-up spread over the tracks), with running status, pitch bends and a note every quarter
// from the first bar on; the last track holds its name and the example's whole dump at the
// start of the second bar (tick 1920), where the earlier tracks play notes too. With
// `dumpTrack` another track (0 for the conductor track) holds the dump instead; the last then
// holds notes as the others do.
inline Bytes ManyTrackSong(int tracks, int dumpTrack = -1) {
  if (dumpTrack < 0) dumpTrack = tracks - 1;
  constexpr std::uint32_t kDumpTick = 1920;
  dumpgen::SmfSpec spec;
  spec.runningStatus = true;
  for (int t = 0; t < tracks; ++t) {
    dumpgen::Track track;
    std::uint32_t now = 0;
    const auto add = [&](std::uint32_t tick, Bytes bytes) {
      track.events.push_back({tick - now, std::move(bytes)});
      now = tick;
    };
    add(0, dumpgen::TrackNameEvent(t == 0 ? "Conductor" : "Track " + std::to_string(t + 1)));
    if (t == 0) {
      add(0, dumpgen::TimeSignatureEvent(4, 2));
      add(0, dumpgen::TempoEvent(500000));
    }
    const bool dumps = t == dumpTrack;
    const bool plays = t > 0 && !dumps;
    const auto channel = static_cast<std::uint8_t>((t - 1) % 16);
    if (plays) {
      add(0, dumpgen::ControlChange(channel, 0, 0));
      add(0, dumpgen::ProgramChange(channel, static_cast<std::uint8_t>(t * 5 % 128)));
      add(0, dumpgen::ControlChange(channel, 7, static_cast<std::uint8_t>(80 + t)));
      add(0, dumpgen::ControlChange(channel, 10, static_cast<std::uint8_t>(20 + 4 * t)));
    }
    if (dumps) {
      std::uint32_t tick = kDumpTick;
      for (dumpgen::Event& block : dumpgen::DumpEvents(dumpgen::ExampleSettings(), 0, 2)) {
        tick += block.delta;
        add(tick, std::move(block.bytes));
      }
    }
    if (plays) {
      const auto key = static_cast<std::uint8_t>(48 + t % 24);
      for (std::uint32_t tick = 0; tick < 4 * 1920; tick += 480) {
        if (tick % 1920 == 960) add(tick, dumpgen::PitchBend(channel, 8192 + 512 * (t % 4)));
        add(tick, {static_cast<std::uint8_t>(0x90 | channel), key, 100});
        add(tick + 240, {static_cast<std::uint8_t>(0x90 | channel), key, 0});
      }
    }
    spec.tracks.push_back(std::move(track));
  }
  return dumpgen::BuildSmf(spec);
}

// Every event of every track as "tick: HEX" (status byte always present); a file the strict
// reader refuses gives one track holding the refusal.
inline Listing ListEvents(const Bytes& file) {
  const song::SongReading reading = song::ReadSong(file);
  if (!reading.song) return {{"refused: " + reading.refusal}};
  Listing listing;
  for (const song::SongTrack& track : reading.song->tracks) {
    std::vector<std::string>& lines = listing.emplace_back();
    song::TrackEvents events(*reading.song, track);
    for (song::SongEvent event; events.Next(event);) {
      lines.push_back(std::to_string(event.tick) + ": " +
                      testing_support::ToHex(event.Full(reading.song->file)));
    }
  }
  return listing;
}

// Every event of one track of a song that the reader took, in order.
inline std::vector<song::SongEvent> EventsOf(const song::Song& song, const song::SongTrack& track) {
  std::vector<song::SongEvent> list;
  song::TrackEvents events(song, track);
  for (song::SongEvent event; events.Next(event);) list.push_back(event);
  return list;
}

// Songs whose own set-up leaves parts sharing a receive channel (layered, or a part moved away
// or switched off), each with a partial dump that holds some of those parts: the song's set-up
// messages (10 ticks apart, before the dump) and what the dump holds. Played up to the first
// note after the dump, the parts hold `expected`: address and value.
struct SharedChannelCase {
  const char* name;
  std::vector<Bytes> songSetUp;
  dumpgen::DumpSettings settings;
  std::uint16_t dumpParts;  // bit p: the dump holds part p
  std::vector<std::pair<std::uint32_t, std::uint8_t>> expected;
};

inline std::vector<SharedChannelCase> SharedChannelCases() {
  const auto receive = [](std::uint8_t part, std::uint8_t channel) {
    const std::uint8_t data[] = {channel};
    return dumpgen::ParameterChange(0, 0x080004u | std::uint32_t{part} << 8, data);
  };
  std::vector<SharedChannelCase> cases;
  {
    // The song's reverb send of channel 5 reached both; the dump keeps part 8's.
    SharedChannelCase& c = cases.emplace_back();
    c.name = "part 8 layered on part 5's channel, the dump sets them apart";
    c.songSetUp = {receive(7, 4), dumpgen::ControlChange(4, 7, 0x50),
                   dumpgen::ControlChange(4, 91, 0x10)};
    c.settings.parts[4].volume = 0x64;
    c.settings.parts[4].reverbSend = 0x60;
    c.settings.parts[7].volume = 0x50;
    c.settings.parts[7].reverbSend = 0x10;
    c.dumpParts = 1u << 4 | 1u << 7;
    c.expected = {{0x08040B, 0x64}, {0x080413, 0x60}, {0x080404, 4},
                  {0x08070B, 0x50}, {0x080713, 0x10}, {0x080704, 7}};
  }
  {
    SharedChannelCase& c = cases.emplace_back();
    c.name = "part 3 on channel 1, the dump holding part 1 only: part 3 stays there";
    c.songSetUp = {receive(2, 0), dumpgen::ControlChange(0, 7, 0x50)};
    c.settings.parts[0].volume = 0x70;
    c.dumpParts = 1u << 0;
    c.expected = {{0x08000B, 0x70}, {0x080004, 0}, {0x08020B, 0x50}, {0x080204, 0}};
  }
  {
    SharedChannelCase& c = cases.emplace_back();
    c.name = "part 4 switched off, the dump holding it off with a volume of its own";
    c.songSetUp = {receive(3, 0x7F)};
    c.settings.parts[3].receiveChannel = 0x7F;
    c.settings.parts[3].volume = 0x30;
    c.dumpParts = 1u << 3;
    c.expected = {{0x08030B, 0x30}, {0x080304, 0x7F}};
  }
  return cases;
}

// A track of the case's set-up messages, 10 ticks apart from tick 10 on.
inline dumpgen::Track SetUpTrack(const SharedChannelCase& c) {
  dumpgen::Track track;
  for (const Bytes& message : c.songSetUp) track.events.push_back({10, message});
  return track;
}

// That `held` holds what the case expects.
inline void ExpectParts(const state::ToneState& held, const SharedChannelCase& c) {
  for (const auto& [address, value] : c.expected) {
    std::uint8_t byte = 0;
    EXPECT_TRUE(held.ReadByte(address, byte)) << std::hex << address;
    EXPECT_EQ(byte, value) << std::hex << address;
  }
}

}  // namespace song_testing
