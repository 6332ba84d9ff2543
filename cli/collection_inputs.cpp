#include "cli/collection_inputs.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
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

class Gatherer {
 public:
  Gatherer(const std::string& outputDir, std::string_view suffix, Collection& collection)
      : outputDir_(outputDir), suffix_(suffix), collection_(collection) {}

  void AddFile(const std::string& input, const fs::path& mirrored, bool found) {
    AddItem(input,
            outputDir_.empty()
                ? DefaultOutputPath(input, suffix_)
                : (fs::path(outputDir_) / mirrored / OutputName(input, suffix_)).string(),
            found);
  }

  // A file found in a folder: `name` in it, and the folder its output goes to ("" beside it).
  void AddFound(const std::string& input, std::string_view name, const std::string& outputFolder) {
    AddItem(input,
            outputFolder.empty()
                ? DefaultOutputPath(input, suffix_)
                : Joined(outputFolder, std::string(Stem(name)) + std::string(suffix_)),
            true);
  }

  void AddItem(const std::string& input, std::string output, bool found) {
    CollectionItem item;
    item.input = input;
    item.found = found;
    item.output = std::move(output);
    struct stat info {};
    if (::stat(input.c_str(), &info) == 0)
      collection_.inputFiles.push_back({info.st_dev, info.st_ino});
    collection_.items.push_back(std::move(item));
  }

  // Every file with a collected name in `folder` and below, `mirrored` being the folder's place
  // under the output folder. Entries of one folder are taken in the order of their names.
  void AddFolder(const std::string& folder, const fs::path& mirrored) {
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      entries.push_back(*it);
    }
    if (error) {
      CollectionItem item;
      item.input = folder;
      item.refusal = "pellum: cannot read the folder " + folder + ": " + error.message();
      collection_.items.push_back(std::move(item));
      return;
    }
    // By name: a bare name compares as its path does.
    std::vector<std::pair<std::string, std::size_t>> names;
    names.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      names.emplace_back(entries[i].path().filename().string(), i);
    }
    std::sort(names.begin(), names.end());
    const std::string outputFolder =
        outputDir_.empty() ? std::string() : (fs::path(outputDir_) / mirrored).string();
    for (const auto& [name, index] : names) {
      const fs::directory_entry& entry = entries[index];
      const std::string path = Joined(folder, name);
      std::error_code ignored;
      const bool link = entry.is_symlink(ignored);
      // A link to a folder is not followed, so that no folder is searched twice or forever.
      if (entry.is_directory(ignored)) {
        if (!link) AddFolder(path, mirrored / name);
        continue;
      }
      if (IsCollectedName(name)) AddFound(path, name, outputFolder);
    }
  }

 private:
  const std::string& outputDir_;
  std::string_view suffix_;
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
                        std::string_view suffix) {
  Collection collection;
  Gatherer gatherer(outputDir, suffix, collection);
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
