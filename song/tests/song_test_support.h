// Helpers for the song tests: songs built with the generator, the conversion and the song made
// from it, and a listing of a file's events that reads well in a failure message.
#pragma once

#include <string>
#include <vector>

#include "run/convert_image.h"
#include "song/song.h"
#include "song/song_reader.h"
#include "tests/support/hex.h"
#include "tools/dumpgen/smf_writer.h"

namespace song_testing {

using Bytes = std::vector<std::uint8_t>;
using Listing = std::vector<std::vector<std::string>>;  // per track: "tick: HEX"

// The conversion of `input` into its format 0 set-up at `level`, as the song output takes it.
inline ConversionResult SetupOf(const Bytes& input, std::int16_t level = 0) {
  ConversionContext context(Preferences{0, level, 0});
  return ConvertImage(context, input);
}

// The conversion, then the song.
inline song::SongResult SongOf(const Bytes& input, std::int16_t level = 0) {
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

}  // namespace song_testing
