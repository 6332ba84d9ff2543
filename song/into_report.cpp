/*
 * Builds the sentences told about a song that received a set-up, or was refused one. Where and
 * Timing turn the numbers of an IntoResult into clauses, IntoMadeLine sets them into one line, and
 * IntoWrittenLine puts the output's name before that. Sentences stay patterns with their values
 * beside them, so they can still be translated.
 */
#include "song/into_report.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace song {
namespace {

Words Bars(std::uint64_t count) { return Counted(count, "1 bar", "%1 bars"); }

// Tracks are counted from 0 in the results and from 1 in the text: 4 is told as track 5.
Words TrackNumber(int track) { return Plain(static_cast<std::uint64_t>(track + 1)); }

// Where the set-up went: before the first note or after the last event, in the song's one
// track or in a track of its own.
Words Where(const IntoResult& result) {
  // Two flags give four cases. The one with both comes first, as either test below would also
  // accept it and lose half of what it tells.
  if (result.noteFound && result.ownTrack) {
    return Say(
        "in a track of its own (track %1), just before its first note (track %2, tick %3)",
        {TrackNumber(result.setupTrack), TrackNumber(result.noteTrack), Plain(result.noteTick)});
  }
  if (result.noteFound) {
    return Say("just before its first note (tick %1)", {Plain(result.noteTick)});
  }
  if (result.ownTrack) {
    return Say("in a track of its own (track %1), after its last event, as it holds no note",
               {TrackNumber(result.setupTrack)});
  }
  return Say("after its last event, as it holds no note");
}

// How the song's timing changed: the set-up's System On messages may have made room at the very
// start of the song, the rest of the set-up before its first note.
Words Timing(const SongResult& song) {
  const std::uint64_t all = song.bars + song.startBars;
  if (all == 0) return Say("its timing is unchanged.");
  // The delay is one number when the set-up starts at tick 0 or all the room is at the start:
  // startBars 1 and bars 2 with setupStart 0 give "3 bars". With setupStart 1920 the same counts
  // are told apart below, as 1 bar and 2 more.
  if (song.setupStart == 0 || song.bars == 0) {
    return Say("the song starts %1 later to make room for the set-up.", {Bars(all)});
  }
  if (song.startBars > 0) {
    return Say(
        "the song starts %1 later, and from its first note on it plays %2 more later, to make "
        "room for the set-up.",
        {Bars(song.startBars), Bars(song.bars)});
  }
  return Say("from its first note on the song plays %1 later to make room for the set-up.",
             {Bars(song.bars)});
}

}  // namespace

Words IntoWrittenLine(const std::string& shownOutput, const IntoResult& result) {
  return Say("Wrote %1: %2", {Plain(shownOutput), IntoMadeLine(result)});
}

Words IntoMadeLine(const IntoResult& result) {
  const SongResult& song = result.song;
  return Say("the song (format %1, %2) with %3 %4; %5",
             {Plain(std::uint64_t{song.format}), Counted(song.trackCount, "1 track", "%1 tracks"),
              Counted(song.setupEvents, "1 set-up event", "%1 set-up events"), Where(result),
              Timing(song)});
}

Words IntoOutsideNote(const IntoResult& result) {
  const SongResult& song = result.song;
  // Empty words mean there is nothing to tell, so the caller must test for them.
  if (song.outsideEvents == 0) return {};
  if (song.outsideEvents == 1) {
    return Say(
        "1 event before the first note changes nothing the set-up holds and stays as it is: %1",
        {Plain(song.firstOutside)});
  }
  return Say(
      "%1 events before the first note change nothing the set-up holds and stay as they are; "
      "the first: %2",
      {Plain(std::uint64_t{song.outsideEvents}), Plain(song.firstOutside)});
}

Words DumpLeftOutNote(const DumpForSongs& dump) {
  if (dump.leftOut.empty()) return {};
  // One block has a sentence of its own because the verb and pronoun change along with the number.
  if (dump.leftOut.size() == 1) {
    return Say("1 block of the bulk dump is not in the set-up, as the set-up does not carry it: %1",
               {Plain(dump.leftOut.front())});
  }
  return Say(
      "%1 blocks of the bulk dump are not in the set-up, as the set-up does not carry them (the "
      "first: %2)",
      {Plain(std::uint64_t{dump.leftOut.size()}), Plain(dump.leftOut.front())});
}

Words IntoRefusal(const std::string& shownDump, const std::string& shownSong,
                  const std::string& reason) {
  return Say("cannot put the set-up of %1 into %2: %3; nothing was written",
             {Plain(shownDump), Plain(shownSong), Plain(reason)});
}

}  // namespace song
