// What `pellum convert --song` tells: the line about the written song, the notes about other
// tracks with a dump, and why a song could not be written.
#pragma once

#include <ostream>
#include <string>

#include "cli/convert_file.h"

namespace cli {

// "Wrote SONG-song.mid: the song (format 1, 9 tracks) with 176 set-up events in place of its
// bulk dump (204 blocks); its timing is unchanged." on `out`.
void ReportSong(const std::string& shownOutput, const FileOutcome& written, std::ostream& out);

// "pellum: track 5 also holds a bulk dump; it is left as it is", one line for each (tracks
// counted from 1), and one line on the dump's blocks that stay in the song, as the set-up does
// not carry them, and why.
void NoteOtherDumps(const FileOutcome& written, std::ostream& errors);

// "pellum: 23 events before the dump change nothing the set-up holds and stay as they are; the
// first: track 1, tick 1465, a message for another model (F0 43 10 49 ...)", when there are
// any: events the model of the tone generator holds nothing of, which stay in the song.
void NoteOutsideEvents(const FileOutcome& written, std::ostream& errors);

// The message for a song that cannot be written; `asked` tells whether --song chose it (else
// the profile did).
std::string SongRefusal(const std::string& input, const std::string& reason, bool asked);

}  // namespace cli
