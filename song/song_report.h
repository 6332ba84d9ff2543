// What Pellum tells of a song it wrote with its set-up, in words made once: the line about the
// song written, and the notes on other tracks that keep their dump, on the dump's blocks that
// stay, and on the events before the dump outside the model. The command and the web page print
// them; the desktop translates them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "run/words.h"
#include "song/song.h"

namespace song {

// What the report tells of a song: its result's figures without the song's bytes.
struct SongFacts {
  std::uint16_t format = 0;
  std::size_t trackCount = 0;
  std::size_t setupEvents = 0;
  std::size_t removedBlocks = 0;
  std::uint64_t bars = 0;       // the events after the set-up moved by so many bars
  std::uint64_t startBars = 0;  // the song moved by so many bars for the System Ons at its start
  bool setupAtStart = false;    // the dump, and so the set-up, lies at tick 0
  std::vector<int> otherDumpTracks;  // later tracks that keep their dump
  std::size_t keptBlocks = 0;        // blocks of the dump that stay in the song
  std::string keptReason;            // why the first of them stays
  std::size_t outsideEvents = 0;     // events before the dump outside the model
  std::string firstOutside;          // the first: "track 1, tick 1465, a message for ..."
};
SongFacts FactsOf(const SongResult& result);

// "Wrote NAME: the song (format 1, 3 tracks) with 174 set-up events in place of its bulk dump
// (204 blocks); its timing is unchanged."
Words SongWritten(const std::string& shownOutput, const SongFacts& facts);
// "the song (format 1, 3 tracks) with 174 set-up events in place of its bulk dump (204
// blocks); its timing is unchanged", what the song holds without the file's name.
Words SongHolds(const SongFacts& facts);

// The notes, in the order the command gives them: "track 5 also holds a bulk dump; it is left
// as it is" for each (tracks counted from 1), the dump's blocks that stay in the song and why,
// then "23 events before the dump change nothing the set-up holds and stay as they are; the
// first: track 1, tick 1465, a message for another model (F0 43 10 49 ...)".
std::vector<Words> OtherDumpNotes(const SongFacts& facts);
Words KeptBlocksNote(const SongFacts& facts);     // no pattern when no block stays
Words OutsideEventsNote(const SongFacts& facts);  // no pattern when there is none

// A song that cannot be written: "cannot write NAME as a song with its set-up: REASON; nothing
// was written"; each caller adds its own way to the set-up file.
Words SongRefused(const std::string& shownInput, const std::string& reason);

}  // namespace song
