// What Pellum tells of a song it wrote with the set-up of a dump recorded apart, in words made
// once: where the set-up went and how the song's timing changed, the notes on events before
// the first note outside the model and on the dump's blocks the set-up does not carry, and a
// song refused. The command and the web page print them; the desktop translates them.
#pragma once

#include <string>

#include "run/words.h"
#include "song/song_into.h"

namespace song {

// "Wrote OUT: the song (format 1, 5 tracks) with 174 set-up events in a track of its own
// (track 5), just before its first note (track 2, tick 1920); its timing is unchanged."
Words IntoWrittenLine(const std::string& shownOutput, const IntoResult& result);
// The same line without "Wrote OUT: ", for a song made and not yet written (the desktop's tab):
// "the song (format 1, 5 tracks) with 174 set-up events ...; its timing is unchanged."
Words IntoMadeLine(const IntoResult& result);
// "3 events before the first note change nothing the set-up holds and stay as they are; the
// first: ..." for a written song that holds such events; no pattern for one that holds none.
Words IntoOutsideNote(const IntoResult& result);
// For the blocks of the dump that the set-up does not carry, for the dump as a whole: "1 block
// of the bulk dump is not in the set-up, as the set-up does not carry it: ..."; no pattern when
// the set-up carries them all.
Words DumpLeftOutNote(const DumpForSongs& dump);
// "cannot put the set-up of DUMP into SONG: REASON; nothing was written"
Words IntoRefusal(const std::string& shownDump, const std::string& shownSong,
                  const std::string& reason);

}  // namespace song
