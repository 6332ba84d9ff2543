/*
 * Turns the figures of a song result into sentences for the user. FactsOf copies the figures out
 * of the result, and every other public function builds its sentence from those facts or from
 * plain strings, so none of them needs the song's bytes. The two sentences about a written song
 * share one argument list, in which the timing sentence comes last. Nothing here keeps state
 * between calls.
 */
#include "song/song_report.h"

namespace song {
namespace {

Words Bars(std::uint64_t count) { return Counted(count, "1 bar", "%1 bars"); }

// How the song's timing changed: the set-up's System On messages may have made room at the very
// start of the song, the rest of the set-up at its bulk dump.
Words Timing(const SongFacts& facts) {
  if (facts.bars + facts.startBars == 0) return Say("its timing is unchanged.");
  // With the set-up at tick 0, or with only the start moved, one figure tells it all: startBars 1
  // and bars 2 at tick 0 give "3 bars".
  if (facts.setupAtStart || facts.bars == 0) {
    return Say("the song starts %1 later to make room for the set-up.",
               {Bars(facts.bars + facts.startBars)});
  }
  // Here bars is above 0 and the set-up lies later, so the two moves stay apart: startBars 1 and
  // bars 2 read "1 bar later", then "2 bars more".
  if (facts.startBars > 0) {
    return Say(
        "the song starts %1 later, and from its bulk dump on it plays %2 more later, to make "
        "room for the set-up.",
        {Bars(facts.startBars), Bars(facts.bars)});
  }
  return Say("from its bulk dump on the song plays %1 later to make room for the set-up.",
             {Bars(facts.bars)});
}

// The order is fixed by the placeholders %1 to %5 in SongHolds; a change here must be made in both
// patterns.
std::vector<Words> Figures(const SongFacts& facts) {
  return {Plain(std::uint64_t{facts.format}), Counted(facts.trackCount, "1 track", "%1 tracks"),
          Counted(facts.setupEvents, "1 set-up event", "%1 set-up events"),
          Counted(facts.removedBlocks, "1 block", "%1 blocks"), Timing(facts)};
}

}  // namespace

SongFacts FactsOf(const SongResult& result) {
  SongFacts facts;
  facts.format = result.format;
  facts.trackCount = result.trackCount;
  facts.setupEvents = result.setupEvents;
  facts.removedBlocks = result.removedBlocks;
  facts.bars = result.bars;
  facts.startBars = result.startBars;
  facts.setupAtStart = result.setupStart == 0;
  facts.otherDumpTracks = result.otherDumpTracks;
  facts.keptBlocks = result.keptBlocks.size();
  // front() needs a non-empty list; without kept blocks the reason stays empty.
  if (!result.keptBlocks.empty()) facts.keptReason = result.keptBlocks.front().reason;
  facts.outsideEvents = result.outsideEvents;
  facts.firstOutside = result.firstOutside;
  return facts;
}

Words SongWritten(const std::string& shownOutput, const SongFacts& facts) {
  std::vector<Words> arguments = Figures(facts);
  // The name becomes %1 and pushes each figure up by one, so the format is %2 here but %1 in
  // SongHolds.
  arguments.insert(arguments.begin(), Plain(shownOutput));
  return Say("Wrote %1: the song (format %2, %3) with %4 in place of its bulk dump (%5); %6",
             std::move(arguments));
}

Words SongHolds(const SongFacts& facts) {
  return Say("the song (format %1, %2) with %3 in place of its bulk dump (%4); %5", Figures(facts));
}

std::vector<Words> OtherDumpNotes(const SongFacts& facts) {
  std::vector<Words> notes;
  for (int track : facts.otherDumpTracks) {
    // Tracks are held counted from 0, so a stored 4 is shown as track 5.
    notes.push_back(Say("track %1 also holds a bulk dump; it is left as it is",
                        {Plain(static_cast<std::uint64_t>(track + 1))}));
  }
  return notes;
}

Words KeptBlocksNote(const SongFacts& facts) {
  if (facts.keptBlocks == 0) return {};
  // The verb and pronoun change along with the noun, so one block has a whole pattern of its own.
  if (facts.keptBlocks == 1) {
    return Say(
        "1 block of the bulk dump stays in the song as it was, as the set-up does not carry "
        "it: %1",
        {Plain(facts.keptReason)});
  }
  return Say(
      "%1 blocks of the bulk dump stay in the song as they were, as the set-up does not carry "
      "them (the first: %2)",
      {Plain(std::uint64_t{facts.keptBlocks}), Plain(facts.keptReason)});
}

Words OutsideEventsNote(const SongFacts& facts) {
  if (facts.outsideEvents == 0) return {};
  if (facts.outsideEvents == 1) {
    return Say("1 event before the dump changes nothing the set-up holds and stays as it is: %1",
               {Plain(facts.firstOutside)});
  }
  return Say(
      "%1 events before the dump change nothing the set-up holds and stay as they are; the "
      "first: %2",
      {Plain(std::uint64_t{facts.outsideEvents}), Plain(facts.firstOutside)});
}

// The sentence itself says that nothing was written, so it fits only where no output has been left
// behind.
Words SongRefused(const std::string& shownInput, const std::string& reason) {
  return Say("cannot write %1 as a song with its set-up: %2; nothing was written",
             {Plain(shownInput), Plain(reason)});
}

}  // namespace song
