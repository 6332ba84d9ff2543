/*
 * Turns the tally and the outcomes of a run into text, which the caller prints. Totals::Count
 * sorts one outcome at a time into the counters, and the summary line, the progress line and the
 * JSON document take their numbers from that tally without recounting. Files that were not
 * converted therefore have to be counted by the caller before the summary or the document is made.
 * The progress and summary lines come without a line end, while the document brings its own.
 */
#include "cli/collection_report.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "tables/hex_text.h"

namespace cli {
namespace {

// Exactly 1 takes the singular, so 0 gives "0 files".
std::string Counted(std::size_t count, const char* one, const char* many) {
  return Grouped(count) + " " + (count == 1 ? one : many);
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", seconds);
  return text;
}

// These names match the keys under "totals" in the JSON document, so a change to one belongs in
// both.
const char* OutcomeName(FileOutcome::Kind kind) {
  switch (kind) {
    case FileOutcome::Kind::Written:
      return "written";
    case FileOutcome::Kind::NoBulkDump:
      return "noBulkDump";
    case FileOutcome::Kind::Skipped:
      return "skipped";
    case FileOutcome::Kind::Failed:
      return "failed";
    case FileOutcome::Kind::NotConverted:
      break;
  }
  return "notConverted";
}

// A message without the program's name in front: the JSON document is about pellum anyway.
std::string WithoutProgramName(const std::string& message) {
  constexpr std::string_view kPrefix = "pellum: ";
  // Searching backwards from position 0 can only match at the very start, so a "pellum: " further
  // into the message stays.
  return message.rfind(kPrefix, 0) == 0 ? message.substr(kPrefix.size()) : message;
}

}  // namespace

void Totals::Count(const FileOutcome& outcome) {
  ++files;
  switch (outcome.kind) {
    case FileOutcome::Kind::Written:
      ++written;
      break;
    case FileOutcome::Kind::NoBulkDump:
      ++noBulkDump;
      break;
    case FileOutcome::Kind::Skipped:
      ++skipped;
      break;
    case FileOutcome::Kind::Failed:
      ++failed;
      break;
    case FileOutcome::Kind::NotConverted:
      ++notConverted;
      break;
  }
}

std::string Grouped(std::size_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: in 1204 that is
    // before the 2, with three left. The test of i keeps 204 from becoming ",204".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string SummaryLine(const Totals& totals, double seconds, bool interrupted) {
  std::string line = Counted(totals.files, "file", "files") + ": " + Grouped(totals.written) +
                     " written, " + Grouped(totals.noBulkDump) + " without a bulk dump, " +
                     Grouped(totals.skipped) + " skipped, " + Grouped(totals.failed) + " failed";
  if (interrupted) {
    return line + ", " + Grouped(totals.notConverted) + " not converted (interrupted after " +
           Seconds(seconds) + ")";
  }
  return line + " (" + Seconds(seconds) + ")";
}

std::string ProgressLine(const Totals& done, std::size_t total, double seconds, std::size_t width) {
  // (Appended piece by piece: GCC 12 warns wrongly about "literal" + std::string here.)
  std::string counts(" ");
  counts.append(Grouped(done.files)).append("/").append(Grouped(total)).append(" files, ");
  counts.append(Grouped(done.written)).append(" written, ");
  counts.append(Grouped(done.failed)).append(" failed");
  // With no file done there is no average to divide by, and with all done nothing is left to
  // estimate.
  if (done.files > 0 && done.files < total) {
    // The average time per finished file times the files remaining, rounded: 40 of 100 files in 10
    // s gives 0.25 * 60, shown as "0:15". Minutes are not carried into hours.
    const auto left = static_cast<long>(
        seconds / static_cast<double>(done.files) * static_cast<double>(total - done.files) + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, ", %ld:%02ld left", left / 60, left % 60);
    counts += text;
  }
  // The bar takes what the counts leave, between 10 and 30 places.
  const std::size_t room = width > counts.size() + 2 ? width - counts.size() - 2 : 0;
  const std::size_t places = std::min<std::size_t>(room, 30);
  // Without a bar, the space that would set the counts apart from it is dropped, and the text is
  // cut to the width.
  if (places < 10) return counts.substr(1, width);
  // Multiplying first keeps the integer division useful: 30 * 40 / 100 fills 12 places.
  // `done.files` must not exceed `total`, or the count of dots below would wrap around.
  const std::size_t filled = total == 0 ? places : places * done.files / total;
  std::string line("[");
  line.append(filled, '#').append(places - filled, '.').append("]").append(counts);
  return line;
}

std::string JsonReport(const std::vector<CollectionItem>& items,
                       const std::vector<FileOutcome>& outcomes, const Totals& totals,
                       double seconds, bool interrupted) {
  // The ordered kind keeps keys as inserted; plain nlohmann::json would sort them by name.
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The lists are matched by index, so `outcomes` needs an entry for every item, converted or
    // not.
    const FileOutcome& outcome = outcomes[i];
    nlohmann::ordered_json file;
    file["input"] = items[i].input;
    file["output"] = items[i].output;
    file["outcome"] = OutcomeName(outcome.kind);
    file["setupEvents"] = outcome.setupEvents;
    // "midiFile", "error" and "cut" are present only for the outcomes they concern, so a reader of
    // the document must allow for their absence.
    if (outcome.kind == FileOutcome::Kind::NoBulkDump) file["midiFile"] = !outcome.notMidi;
    if (outcome.kind == FileOutcome::Kind::Failed) {
      file["error"] = WithoutProgramName(outcome.message);
    }
    // A converted track that ends before its End of Track: what was read, and from where on
    // nothing.
    if (const TrackEnding& ending = outcome.ending;
        outcome.kind == FileOutcome::Kind::Written && ending.beforeEndOfTrack) {
      file["cut"] = {
          {"track", outcome.dumpTrack + 1},
          {"endsAt", ending.at},
          {"fileEnds", ending.fileEnds},
          {"blocksRead", ending.blocks},
          {"lastBlock", ending.blocks > 0 ? tables::HexText(ending.lastBlock) : ""},
      };
    }
    files.push_back(std::move(file));
  }
  nlohmann::ordered_json report;
  report["files"] = std::move(files);
  // Seconds are rounded to thousandths: 3.14159 becomes 3142, then 3.142.
  report["totals"] = {
      {"files", totals.files},
      {"written", totals.written},
      {"noBulkDump", totals.noBulkDump},
      {"skipped", totals.skipped},
      {"failed", totals.failed},
      {"notConverted", totals.notConverted},
      {"interrupted", interrupted},
      {"seconds", static_cast<double>(static_cast<long>(seconds * 1000 + 0.5)) / 1000},
  };
  // File names need not be UTF-8: bytes that are not become U+FFFD rather than an exception.
  return report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace cli
