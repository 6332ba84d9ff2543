/*
 * Puts a bulk dump from another file into a song that has none. PrepareDump collects the dump's
 * blocks once; MakeSongInto then runs Make for each song and turns exhausted memory into a result.
 * Make finds the first note, plans the set-up's place and replays the song to learn the state
 * there. If that state is not power-on, it takes a set-up made against it and plans again. The
 * written bytes are handed out after a replay of both songs up to that note agrees.
 */
#include "song/song_into.h"

#include <climits>
#include <new>

#include "song/dump_blocks.h"
#include "song/song_plan.h"
#include "song/song_writer.h"
#include "state/play_order.h"

namespace song {
namespace {

bool IsEndOfTrack(std::span<const std::uint8_t> message) {
  return message.size() >= 2 && message[0] == 0xFF && message[1] == 0x2F;
}

std::string Counted(std::uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The first note in play order, the events before it per track, and T.
struct FirstNote {
  bool found = false;
  EventIndex place;
  std::uint64_t tick = 0;
  std::uint64_t start = 0;                  // T: the last event before it, End of Track aside
  std::vector<std::uint64_t> eventsBefore;  // per track
};

FirstNote FindFirstNote(const Song& song) {
  FirstNote first;
  first.eventsBefore.assign(song.tracks.size(), 0);
  state::PlayedEvent note;
  first.found = state::PlayUntil(
      song.file, [](const state::PlayedEvent& event) { return state::IsNoteOn(event.bytes); },
      [&](const state::PlayedEvent& event) {
        // Counts End of Track too, so the total is also the index of the track's first event that
        // follows: 3 events before the note give index 3.
        ++first.eventsBefore[event.track];
        // An End of Track may lie long after the last real event and would push T later for
        // nothing.
        if (!IsEndOfTrack(event.bytes)) first.start = event.tick;
      },
      &note);
  if (first.found) {
    first.place = {note.track, note.index};
    first.tick = note.tick;
    return first;
  }
  // No note: every End of Track follows the set-up.
  for (std::size_t t = 0; t < song.tracks.size(); ++t) {
    // In a track of 5 events, index 4 is its End of Track, so events 0 to 3 stay before the
    // set-up.
    first.eventsBefore[t] = song.tracks[t].eventCount - 1;
  }
  return first;
}

IntoResult Refused(std::string reason) {
  IntoResult result;
  result.song.refusal = std::move(reason);
  return result;
}

IntoResult Make(std::span<const std::uint8_t> input, const DumpForSongs& dump,
                const SongOptions& options) {
  SongReading reading = ReadSong(input);
  if (!reading.song) return Refused(std::move(reading.refusal));
  const Song& song = *reading.song;
  // Checked before planning, because the plan treats the blocks of its dump track as events to
  // remove.
  if (const int own = FirstDumpTrack(song); own >= 0) {
    IntoResult result = Refused("it holds a bulk dump of its own, in " + TrackName(own) +
                                ": write it as the song with its own set-up (--song) instead");
    result.ownDump = true;
    return result;
  }
  const bool ownTrack = song.format != 0;
  if (!ownTrack && song.tracks.size() != 1) {
    return Refused("it is a format 0 file with " + Counted(song.tracks.size(), "track", "tracks"));
  }
  // A song of 65,534 tracks still passes: the set-up's track makes it 65,535.
  if (ownTrack && song.tracks.size() >= 0xFFFF) {
    return Refused(
        "it holds 65,535 tracks, the most a MIDI file can count: no room for the set-up");
  }

  const FirstNote note = FindFirstNote(song);
  Insertion at;
  at.track = 0;
  at.ownTrack = ownTrack;
  at.start = note.start;
  at.followingIndex = note.eventsBefore;

  SetupEvents setup = SetupEventsOf(dump.setupFile);
  // This first plan gives the place at which the state is read; its ticks stand only if that state
  // is power-on.
  SongPlan plan = PlanInsertion(song, at, setup.ticks);
  const StateAtSetup state = StateAtSetupPlace(song, plan);
  if (!state.refusal.empty()) return Refused(state.refusal);
  const bool fromPowerOn = state.state == state::PowerOn();
  SetupEvents start;
  if (!fromPowerOn) {
    // Taken before the next assignment replaces the set-up with one that has no System On
    // messages.
    if (!state.systemOn) start = StartOf(setup);
    bool outOfMemory = false;
    setup = SetupAgainst(dump.file, state.state, dump.level, &outOfMemory);
    if (outOfMemory) throw std::bad_alloc();
    // The new set-up has its own ticks, so its room is worked out afresh. PlanStart comes after,
    // as it adds to this plan.
    plan = PlanInsertion(song, at, setup.ticks);
    if (!start.events.empty()) PlanStart(song, plan, start.ticks);
  }
  if (options.alterSetup) options.alterSetup(setup.events);

  SongWriting written = WriteSong(song, plan, start.events, setup.events, options.memory);
  if (!written.bytes) return Refused(std::move(written.refusal));

  // The check: the original up to its first note with the dump applied there, against the
  // written song up to the same note (or both to their ends).
  PlayedState expected =
      PlayToEvent(song.file, note.found ? note.place : EventIndex{UINT32_MAX, 0});
  // Applied in order, since a later block may write over an earlier one.
  for (const Bytes& block : dump.blocks) expected.state.Apply(block);
  EventIndex madeNote = note.found ? note.place : EventIndex{UINT32_MAX, 0};
  // In format 0 the added events share the note's track and come before it: index 10 with 2 start
  // events and 40 set-up events becomes 52.
  if (note.found && !ownTrack) madeNote.index += setup.events.size() + start.events.size();
  const PlayedState made = PlayToEvent(*written.bytes, madeNote);
  if (const std::string first = SetupDifference(song.file, expected, expected.state, made.state,
                                                dump.level, dump.unknown);
      !first.empty()) {
    return Refused("the song's set-up does not reproduce its dump: " + first);
  }

  IntoResult result;
  SongResult& made_ = result.song;
  made_.made = true;
  made_.bytes = std::move(*written.bytes);
  made_.format = song.format;
  made_.trackCount = song.tracks.size() + (ownTrack ? 1 : 0);
  made_.setupEvents = setup.events.size();
  made_.outsideEvents = state.outside;
  made_.firstOutside = state.firstOutside;
  made_.fromPowerOn = fromPowerOn;
  made_.startEvents = start.events.size();
  made_.startBars = plan.startBars;
  made_.startShift = plan.startShift;
  made_.setupStart = plan.setupStart;
  made_.bars = plan.bars;
  made_.shift = plan.shift;
  // Counted from 0: after a format 1 song of 3 tracks the set-up is in track 3.
  result.setupTrack = plan.dumpTrack;
  result.ownTrack = ownTrack;
  result.noteFound = note.found;
  result.noteTrack = note.found ? static_cast<int>(note.place.track) : -1;
  result.noteTick = note.tick;
  return result;
}

}  // namespace

DumpForSongs PrepareDump(std::span<const std::uint8_t> file, Bytes setupFile, int dumpTrack,
                         VqLevel level) {
  DumpForSongs dump;
  dump.file = file;
  dump.setupFile = std::move(setupFile);
  dump.dumpTrack = dumpTrack;
  dump.level = level;
  // The blocks of the converted track, as the model takes them; those it cannot follow the
  // set-up does not carry either.
  state::ToneState scratch;
  state::PlayOrder play(file);
  for (state::PlayedEvent event; play.Next(event);) {
    if (static_cast<int>(event.track) != dumpTrack) continue;
    // The track's other messages go through the model too, as its answer tells which ones are
    // blocks.
    state::ApplyResult applied = scratch.Apply(event.bytes);
    if (applied.kind != state::MessageKind::kBulkDump) continue;
    const std::span<const std::uint8_t> block = event.bytes;  // F0 43 0n 4C count address ...
    // The size check covers the reads up to byte 8. Count bytes 01 00 give 1 * 128 + 0 = 128, and
    // address bytes 02 01 00 give 0x020100. Both lists grow together, so a reason has the same
    // index as its range.
    if (applied.outcome != state::Outcome::kFollowed && block.size() >= 9) {
      dump.unknown.push_back(
          {(std::uint32_t{block[6]} << 16) | (std::uint32_t{block[7]} << 8) | block[8],
           std::uint32_t{block[4]} * 128 + block[5]});
      dump.leftOut.push_back(std::move(applied.reason));
    }
    // Blocks the model does not follow are kept here as well, so Make applies the whole dump to
    // the expected state.
    dump.blocks.emplace_back(block.begin(), block.end());
  }
  return dump;
}

IntoResult MakeSongInto(std::span<const std::uint8_t> input, const DumpForSongs& dump,
                        const SongOptions& options) {
  try {
    return Make(input, dump, options);
  } catch (const std::bad_alloc&) {
    // The flag lets a caller tell this from a refusal that is about the song itself.
    IntoResult result = Refused(std::string(kOutOfMemory));
    result.song.outOfMemory = true;
    return result;
  }
}

}  // namespace song
