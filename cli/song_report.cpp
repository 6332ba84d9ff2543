/*
 * Puts what is known of a written song into lines for the user. The wording comes from the song
 * functions; the code here adds the program's prefix to notes and sends them to the error stream,
 * while the result line goes to out without one.
 */
#include "cli/song_report.h"

namespace cli {

void ReportSong(const std::string& shownOutput, const FileOutcome& written, std::ostream& out) {
  out << song::SongWritten(shownOutput, written.facts).Text() << '\n';
}

void NoteOtherDumps(const FileOutcome& written, std::ostream& errors) {
  for (const Words& note : song::OtherDumpNotes(written.facts)) {
    errors << "pellum: " << note.Text() << '\n';
  }
  // An empty pattern means there is nothing to tell; without this test a bare prefix would be
  // printed.
  if (const Words kept = song::KeptBlocksNote(written.facts); !kept.pattern.empty()) {
    errors << "pellum: " << kept.Text() << '\n';
  }
}

void NoteOutsideEvents(const FileOutcome& written, std::ostream& errors) {
  if (const Words outside = song::OutsideEventsNote(written.facts); !outside.pattern.empty()) {
    errors << "pellum: " << outside.Text() << '\n';
  }
}

std::string SongRefusal(const std::string& input, const std::string& reason, bool asked) {
  return "pellum: " + song::SongRefused(input, reason).Text() +
         ". The set-up file still works: run " + (asked ? "without --song" : "with --set-up-only");
}

}  // namespace cli
