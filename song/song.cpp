#include "song/song.h"

#include <new>

#include "song/dump_blocks.h"
#include "song/song_plan.h"
#include "song/song_writer.h"

namespace song {
namespace {

SongResult Refused(std::string reason) {
  SongResult result;
  result.refusal = std::move(reason);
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

SongResult Make(std::span<const std::uint8_t> input, std::span<const std::uint8_t> setupFile,
                int dumpTrack, const SongOptions& options) {
  SongReading reading = ReadSong(input);
  if (!reading.song) return Refused(std::move(reading.refusal));
  const Song& song = *reading.song;

  // The conversion reads tracks with a tolerant reader; where it finds the dump elsewhere than
  // this reader does, the two read the tracks before it differently.
  if (dumpTrack < 0 || FirstDumpTrack(song) != dumpTrack) {
    return Refused("its tracks before the bulk dump are read differently by different readers");
  }

  const SetupEvents setup = SetupEventsOf(setupFile);
  const SongPlan plan = PlanSong(song, dumpTrack, setup.ticks);
  SongWriting written = WriteSong(song, plan, setup.events, options.memory);
  if (!written.bytes) return Refused(std::move(written.refusal));

  SongResult result;
  result.made = true;
  result.bytes = std::move(*written.bytes);
  result.format = song.format;
  result.trackCount = song.tracks.size();
  result.setupEvents = setup.events.size();
  result.removedBlocks = plan.removedBlocks;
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
    return Make(input, setupFile, dumpTrack, options);
  } catch (const std::bad_alloc&) {
    SongResult result = Refused(std::string(kOutOfMemory));
    result.outOfMemory = true;
    return result;
  }
}

}  // namespace song
