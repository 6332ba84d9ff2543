// The files one `pellum convert` takes: the files named, the MIDI files found in the folders
// named, and where each one's set-up goes.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/output_paths.h"

namespace cli {

struct CollectionItem {
  std::string input;   // as given, or the folder given followed by the path found in it
  std::string output;  // where its set-up goes
  bool found = false;  // found by a folder search (not named on the command line)
  // Set when the item fails before it is converted (a clash, a folder that cannot be read):
  // the whole message, "pellum: ...", without a line end.
  std::string refusal;
};

// Device and inode numbers of files, sorted.
using FileIds = std::vector<std::pair<dev_t, ino_t>>;
bool Holds(const FileIds& files, dev_t device, ino_t inode);

struct Collection {
  std::vector<CollectionItem> items;  // in the order of the inputs; a folder's files sorted
  // Device and inode of every input that exists, so that no output replaces an input.
  FileIds inputFiles;
  std::vector<std::string> emptyFolders;  // folders given that hold no file to take
};

// Names a folder search takes: .mid, .midi, .smf or .kar in any case, but not the names Pellum
// writes (-setup.mid, -song.mid in any case).
bool IsCollectedName(std::string_view name);

// How a folder search tells folders, links and files apart and sees which files are inputs:
// from the folder's own entries where its file system gives them (a stat of a file only where
// it does not), or by a stat of every entry (as on a file system that gives neither).
enum class EntryTypes { FromFolder, ByStat };

// The inputs as the command line gives them. Folders are searched through all their subfolders;
// links to folders are not followed. Outputs go beside their inputs, or under `outputDir`
// (when not empty), where the folders below a given folder are mirrored and a file given by
// itself goes straight in. Two items that would write the same output are both refused.
Collection GatherInputs(const std::vector<std::string>& inputs, const std::string& outputDir,
                        std::string_view suffix = kSetUpSuffix,
                        EntryTypes types = EntryTypes::FromFolder);

// True when `path` names a folder (following a link).
bool IsFolder(const std::string& path);

}  // namespace cli
