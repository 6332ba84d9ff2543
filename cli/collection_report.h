// What a collection run tells: the progress line on a terminal, the summary line at the end,
// and the JSON document of --json.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "cli/collection_inputs.h"
#include "cli/convert_file.h"

namespace cli {

struct Totals {
  std::size_t files = 0;
  std::size_t written = 0;
  std::size_t noBulkDump = 0;
  std::size_t skipped = 0;
  std::size_t failed = 0;
  std::size_t notConverted = 0;  // left when the run was interrupted

  void Count(const FileOutcome& outcome);
};

// 1204 as "1,204".
std::string Grouped(std::size_t number);

// "1,204 files: 118 written, 1,079 without a bulk dump, 5 skipped, 2 failed (3.1 s)"; an
// interrupted run adds the files not converted and says so.
std::string SummaryLine(const Totals& totals, double seconds, bool interrupted);

// The line that a terminal shows while the run goes on, at most `width` characters: a bar,
// files done of all, written, failed and the time left.
std::string ProgressLine(const Totals& done, std::size_t total, double seconds, std::size_t width);

// The --json document: every item in input order with its output, outcome, set-up events and
// error, then the totals. One document, ending in a line end.
std::string JsonReport(const std::vector<CollectionItem>& items,
                       const std::vector<FileOutcome>& outcomes, const Totals& totals,
                       double seconds, bool interrupted);

}  // namespace cli
