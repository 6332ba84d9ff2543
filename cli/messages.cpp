/*
 * Builds the texts for failures and empty results as strings and prints nothing itself, so the
 * caller picks the stream and adds the line end.
 */
#include "cli/messages.h"

namespace cli {

std::string FileErrorMessage(const platform::FileResult& failure, FileRole role) {
  using platform::FileStatus;
  const std::string& path = failure.path;
  // An empty reason leaves no dangling colon: the path stands alone, or reads "song.mid:
  // Permission denied" when there is a reason.
  const std::string because = failure.reason.empty() ? "" : ": " + failure.reason;
  switch (failure.status) {
    case FileStatus::Ok:
      break;
    case FileStatus::CannotOpen:
      return "pellum: cannot open " + path + because;
    case FileStatus::NotRegularFile:
      // The same status needs different advice: an output can be renamed with -o, an input has to
      // be another file.
      if (role == FileRole::Output) {
        return "pellum: cannot write " + path + because + "; choose a file name with -o";
      }
      return "pellum: cannot read " + path + because + "; give the path of a MIDI file";
    case FileStatus::ShortRead:
      return "pellum: short read of " + path + because +
             "; the file may have changed while it was read, try again";
    case FileStatus::TooLarge:
      return "pellum: " + path + " is too large to read" + because;
    case FileStatus::CannotWrite:
      return "pellum: cannot write " + path + because +
             "; nothing was written or replaced, choose another place with -o";
  }
  // Ok ends up here, as would a status without a case.
  return "pellum: " + path + because;
}

std::string NoBulkDumpMessage(const std::string& path) {
  return "pellum: No VQ Bulk data found.\n  " + path;
}

std::string NothingSetUpMessage(const std::string& path) {
  return "pellum: No VQ Bulk data or set-up messages found.\n  " + path;
}

std::string NotMidiMessage(const std::string& path) {
  return "pellum: " + path + " is not a Standard MIDI File: it has no MThd header chunk";
}

}  // namespace cli
