#include "cli/collection_inputs.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "cli/options.h"
#include "cli/output_paths.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() &&
         SameIgnoringCase(text.substr(text.size() - ending.size()), ending);
}

// The output's name for an input's name: "song.mid" gives "song-setup.mid" (or "song-song.mid").
std::string OutputName(const fs::path& input, std::string_view suffix) {
  return input.stem().string() + std::string(suffix);
}

// What std::filesystem makes of these, with strings alone: a search of ten thousand files
// otherwise spends most of its time taking paths apart into their components.
//   Joined("a", "b") and Joined("a/", "b") are "a/b", as fs::path("a") / "b" (`name` a bare name).
std::string Joined(const std::string& folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}
//   Stem("song.mid") is "song", as fs::path("song.mid").stem(): a name that starts with its only
//   dot, ".", and ".." are their own stem.
std::string_view Stem(std::string_view name) {
  if (name == "." || name == "..") return name;
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

using FileId = std::pair<dev_t, ino_t>;

// An entry of a folder as the search takes it.
struct FolderEntry {
  enum class Kind { Folder, LinkToFolder, Other };
  std::string name;
  Kind kind = Kind::Other;
  std::optional<FileId> id;  // of what it names (through a link); none when that cannot be seen
};

// File systems whose folders give each entry's type, and for a file its own inode number (as its
// stat gives it, on the folder's device). Elsewhere (an overlay, a network file system) each
// file taken is looked at by a stat of its own.
bool GivesFileIds(int folder) {
  struct statfs info {};
  if (::fstatfs(folder, &info) != 0) return false;
  switch (static_cast<unsigned long>(info.f_type)) {
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
      return true;
    default:
      return false;
  }
}

// What `name` in `folder` is, by a stat of it: `follow` through a link.
void StatEntry(int folder, FolderEntry& entry, bool follow) {
  struct stat info {};
  if (::fstatat(folder, entry.name.c_str(), &info, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0) return;
  if (!follow && S_ISLNK(info.st_mode)) return StatEntry(folder, entry, true);
  if (S_ISDIR(info.st_mode)) {
    entry.kind = follow ? FolderEntry::Kind::LinkToFolder : FolderEntry::Kind::Folder;
  }
  entry.id = FileId{info.st_dev, info.st_ino};
}

// The entries of `folder` (but "." and ".."), in the order the folder gives them: 0, or the
// error that ended the reading. A file's type and identity come from the folder itself where
// it gives them, and from a stat of the file where it does not (or with EntryTypes::ByStat).
int ReadFolder(const std::string& path, EntryTypes types, std::vector<FolderEntry>& entries) {
  DIR* folder = ::opendir(path.c_str());
  if (folder == nullptr) return errno;
  const int fd = ::dirfd(folder);
  struct stat own {};
  const bool idsFromFolder =
      types == EntryTypes::FromFolder && ::fstat(fd, &own) == 0 && GivesFileIds(fd);
  int error = 0;
  while (true) {
    errno = 0;
    const dirent* found = ::readdir(folder);
    if (found == nullptr) {
      error = errno;
      break;
    }
    const std::string_view name = found->d_name;
    if (name == "." || name == "..") continue;
    FolderEntry& entry = entries.emplace_back();
    entry.name = name;
    const unsigned char type =
        types == EntryTypes::FromFolder ? found->d_type : static_cast<unsigned char>(DT_UNKNOWN);
    if (type == DT_DIR) {
      entry.kind = FolderEntry::Kind::Folder;
    } else if (type == DT_LNK) {
      StatEntry(fd, entry, true);
    } else if (type == DT_UNKNOWN) {
      StatEntry(fd, entry, false);
    } else if (IsCollectedName(name)) {  // only the files taken need their identity
      if (type == DT_REG && idsFromFolder) {
        entry.id = FileId{own.st_dev, found->d_ino};
      } else {
        StatEntry(fd, entry, true);  // a device or a pipe among them fails when it is read
      }
    }
  }
  ::closedir(folder);
  return error;
}

class Gatherer {
 public:
  Gatherer(const std::string& outputDir, std::string_view suffix, EntryTypes types,
           Collection& collection)
      : outputDir_(outputDir), suffix_(suffix), types_(types), collection_(collection) {}

  void AddFile(const std::string& input, const fs::path& mirrored, bool found) {
    AddItem(input,
            outputDir_.empty()
                ? DefaultOutputPath(input, suffix_)
                : (fs::path(outputDir_) / mirrored / OutputName(input, suffix_)).string(),
            found);
  }

  void AddItem(const std::string& input, std::string output, bool found) {
    struct stat info {};
    AddItem(input, std::move(output), found,
            ::stat(input.c_str(), &info) == 0 ? std::optional<FileId>({info.st_dev, info.st_ino})
                                              : std::nullopt);
  }

  void AddItem(const std::string& input, std::string output, bool found, std::optional<FileId> id) {
    CollectionItem item;
    item.input = input;
    item.found = found;
    item.output = std::move(output);
    if (id) collection_.inputFiles.push_back(*id);
    collection_.items.push_back(std::move(item));
  }

  // Every file with a collected name in `folder` and below, `mirrored` being the folder's place
  // under the output folder. Entries of one folder are taken in the order of their names.
  void AddFolder(const std::string& folder, const fs::path& mirrored) {
    std::vector<FolderEntry> entries;
    if (const int error = ReadFolder(folder, types_, entries); error != 0) {
      CollectionItem item;
      item.input = folder;
      item.refusal = "pellum: cannot read the folder " + folder + ": " +
                     std::generic_category().message(error);
      collection_.items.push_back(std::move(item));
      return;
    }
    // By name: a bare name compares as its path does.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    const std::string outputFolder =
        outputDir_.empty() ? std::string() : (fs::path(outputDir_) / mirrored).string();
    for (const FolderEntry& entry : entries) {
      const std::string path = Joined(folder, entry.name);
      // A link to a folder is not followed, so that no folder is searched twice or forever.
      if (entry.kind == FolderEntry::Kind::Folder) {
        AddFolder(path, mirrored / entry.name);
        continue;
      }
      if (entry.kind == FolderEntry::Kind::LinkToFolder || !IsCollectedName(entry.name)) continue;
      AddItem(path,
              outputFolder.empty()
                  ? DefaultOutputPath(path, suffix_)
                  : Joined(outputFolder, std::string(Stem(entry.name)) + std::string(suffix_)),
              true, entry.id);
    }
  }

 private:
  const std::string& outputDir_;
  std::string_view suffix_;
  EntryTypes types_;
  Collection& collection_;
};

std::string Normal(const std::string& path) { return fs::path(path).lexically_normal().string(); }

// Items that would write the same output are all refused, each naming another of them. The
// outputs are compared by a hash first, so that the check holds no second copy of every path.
void RefuseClashes(Collection& collection) {
  std::vector<std::pair<std::size_t, std::size_t>> byHash;  // hash of the output, item
  for (std::size_t i = 0; i < collection.items.size(); ++i) {
    const CollectionItem& item = collection.items[i];
    if (item.refusal.empty()) byHash.push_back({std::hash<std::string>{}(Normal(item.output)), i});
  }
  std::sort(byHash.begin(), byHash.end());
  std::vector<std::size_t> clashing;
  for (std::size_t first = 0, last = 0; first < byHash.size(); first = last) {
    while (last < byHash.size() && byHash[last].first == byHash[first].first) ++last;
    if (last - first == 1) continue;  // an output of its own
    // Items of one hash, in input order: those whose output one of the others shares.
    for (std::size_t a = first; a < last; ++a) {
      const std::size_t i = byHash[a].second;
      const std::string output = Normal(collection.items[i].output);
      for (std::size_t b = first; b < last; ++b) {
        const std::size_t j = byHash[b].second;
        if (j == i || Normal(collection.items[j].output) != output) continue;
        clashing.push_back(i);
        clashing.push_back(j);  // the other it names: the first in input order
        break;
      }
    }
  }
  for (std::size_t k = 0; k < clashing.size(); k += 2) {
    CollectionItem& item = collection.items[clashing[k]];
    item.refusal = "pellum: " + item.input + " and " + collection.items[clashing[k + 1]].input +
                   " would both write " + item.output +
                   "; neither is converted (rename one of them)";
  }
}

}  // namespace

bool IsCollectedName(std::string_view name) {
  if (EndsWithIgnoringCase(name, "-setup.mid") || EndsWithIgnoringCase(name, "-song.mid")) {
    return false;
  }
  for (std::string_view extension : {".mid", ".midi", ".smf", ".kar"}) {
    if (name.size() > extension.size() && EndsWithIgnoringCase(name, extension)) return true;
  }
  return false;
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

Collection GatherInputs(const std::vector<std::string>& inputs, const std::string& outputDir,
                        std::string_view suffix, EntryTypes types) {
  Collection collection;
  Gatherer gatherer(outputDir, suffix, types, collection);
  for (const std::string& input : inputs) {
    if (input != "-" && IsFolder(input)) {
      const std::size_t before = collection.items.size();
      gatherer.AddFolder(input, {});
      if (collection.items.size() == before) collection.emptyFolders.push_back(input);
    } else {
      gatherer.AddFile(input, {}, false);
    }
  }
  RefuseClashes(collection);
  std::sort(collection.inputFiles.begin(), collection.inputFiles.end());
  // The lists stay for the whole run: without the room their growth left.
  collection.items.shrink_to_fit();
  collection.inputFiles.shrink_to_fit();
  return collection;
}

bool Holds(const FileIds& files, dev_t device, ino_t inode) {
  return std::binary_search(files.begin(), files.end(), std::make_pair(device, inode));
}

}  // namespace cli
