/*
 * Works out file locations from path text: one function names an output beside its input, the
 * other asks the file system whether a path's folder exists.
 */
#include "cli/output_paths.h"

#include <sys/stat.h>

#include <filesystem>

namespace cli {

namespace {

// The folder a path lies in, "." for a bare name.
std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

}  // namespace

std::string MissingFolder(const std::string& path) {
  const std::string folder = FolderOf(path);
  struct stat info {};
  // stat follows links, so a link to a folder counts as one.
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return folder;
  return {};
}

std::string DefaultOutputPath(const std::string& input, std::string_view suffix) {
  const std::filesystem::path path(input);
  // Only the last extension goes: songs/take.2.mid with -song.mid gives songs/take.2-song.mid.
  std::string name = path.stem().string() + std::string(suffix);
  const std::filesystem::path folder = path.parent_path();
  return folder.empty() ? name : (folder / name).string();
}

}  // namespace cli
