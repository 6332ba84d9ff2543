// A collection converted on several threads, with its progress, its failures as they happen,
// the summary and the --json document.
#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

#include "cli/collection_inputs.h"
#include "cli/collection_report.h"
#include "cli/convert_file.h"
#include "convert/conversion_context.h"
#include "convert/preferences.h"
#include "platform/file.h"

namespace cli {

struct CollectionSettings {
  FileRules rules;  // inputFiles is taken from the collection
  Preferences preferences;
  unsigned jobs = 1;      // conversions at once
  bool json = false;      // the JSON document on standard output
  bool quiet = false;     // failures only
  bool terminal = false;  // `errors` is a terminal: show the progress line
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  // What is done with each file; empty: ConvertFile (--into puts a dump into each instead).
  std::function<FileOutcome(const CollectionItem&, const FileRules&, ConversionContext&,
                            platform::FileBytes*)>
      convertFile;
  // Tests: sets up each worker's conversion context before the run (its memory seam).
  std::function<void(ConversionContext&)> prepareContext;
};

// Converts every item of the collection; gives the exit status. A failure never stops the
// others. SIGINT and SIGTERM stop the run between files: no new file is started, those under
// way finish, the summary says what was done, and the status is 130.
int RunCollection(const Collection& collection, const CollectionSettings& settings,
                  std::ostream& out, std::ostream& errors);

// Makes a collection's output folder and its parents, once for the run: false, with the
// reason written to `errors`, when it cannot be made or is not a folder.
bool MakeOutputFolder(const std::string& folder, std::ostream& errors);

// The conversions at once: `asked` (--jobs) when given, else one per processor, 1 to
// platform::kMaxWritesAtOnce.
unsigned CollectionJobs(unsigned asked);

// The exit status of a run from its totals: 3 when a file failed, 130 when interrupted, 0 when
// a set-up was written (or skipped, being there already), else 1.
int CollectionStatus(const Totals& totals, bool interrupted);

}  // namespace cli
