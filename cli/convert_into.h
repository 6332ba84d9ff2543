// pellum convert DUMP --into SONG...: the set-up of one dump, put into each song just before its
// first note. One song, or a collection of them as `convert` takes its inputs.
#pragma once

#include <ostream>

#include "cli/convert_file.h"
#include "cli/options.h"
#include "convert/conversion_context.h"
#include "song/song_into.h"

namespace cli {

// One song of the run, within `context` (its memory seam), as ConvertFile converts one input.
FileOutcome IntoFile(const CollectionItem& item, const FileRules& rules,
                     const song::DumpForSongs& dump, const std::string& shownDump,
                     ConversionContext& context, platform::FileBytes* inputMemory = nullptr);

// Runs the command with `options.inputs` the dump and `options.into` the songs and folders;
// gives the exit status. `terminal`: `errors` is a terminal (the progress line is shown).
int RunConvertInto(const ConvertOptions& options, std::ostream& out, std::ostream& errors,
                   bool terminal = false);

}  // namespace cli
