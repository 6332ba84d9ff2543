#include "cli/song_report.h"

namespace cli {
namespace {

std::string Counted(std::uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void ReportSong(const std::string& shownOutput, const FileOutcome& written, std::ostream& out) {
  out << "Wrote " << shownOutput << ": the song (format " << written.format << ", "
      << Counted(written.trackCount, "track", "tracks") << ") with "
      << Counted(written.setupEvents, "set-up event", "set-up events")
      << " in place of its bulk dump (" << Counted(written.removedBlocks, "block", "blocks")
      << "); ";
  const std::string bars = Counted(written.bars, "bar", "bars");
  if (written.bars + written.startBars == 0) {
    out << "its timing is unchanged.\n";
  } else if (written.setupAtStart || written.bars == 0) {
    out << "the song starts " << Counted(written.bars + written.startBars, "bar", "bars")
        << " later to make room for the set-up.\n";
  } else if (written.startBars > 0) {
    out << "the song starts " << Counted(written.startBars, "bar", "bars")
        << " later, and from its bulk dump on it plays " << bars
        << " more later, to make room for the set-up.\n";
  } else {
    out << "from its bulk dump on the song plays " << bars
        << " later to make room for the set-up.\n";
  }
}

void NoteOtherDumps(const FileOutcome& written, std::ostream& errors) {
  for (int track : written.otherDumpTracks) {
    errors << "pellum: track " << track + 1 << " also holds a bulk dump; it is left as it is\n";
  }
  if (written.keptBlocks == 1) {
    errors << "pellum: 1 block of the bulk dump stays in the song as it was, as the set-up does "
              "not carry it: "
           << written.keptReason << "\n";
  } else if (written.keptBlocks > 1) {
    errors << "pellum: " << written.keptBlocks
           << " blocks of the bulk dump stay in the song as they were, as the set-up does not "
              "carry them (the first: "
           << written.keptReason << ")\n";
  }
}

void NoteOutsideEvents(const FileOutcome& written, std::ostream& errors) {
  if (written.outsideEvents == 0) return;
  errors << "pellum: "
         << (written.outsideEvents == 1
                 ? std::string("1 event before the dump changes nothing the set-up holds and "
                               "stays as it is: ")
                 : std::to_string(written.outsideEvents) +
                       " events before the dump change nothing the set-up holds and stay as they "
                       "are; the first: ")
         << written.firstOutside << "\n";
}

std::string SongRefusal(const std::string& input, const std::string& reason, bool asked) {
  return "pellum: cannot write " + input + " as a song with its set-up: " + reason +
         "; nothing was written. The set-up file still works: run " +
         (asked ? "without --song" : "with --set-up-only");
}

}  // namespace cli
