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

std::string SongRefusal(const std::string& input, const std::string& reason, bool asked) {
  return "pellum: cannot write " + input + " as a song with its set-up: " + reason +
         "; nothing was written. The set-up file still works: run " +
         (asked ? "without --song" : "with --set-up-only");
}

}  // namespace cli
