#include "cli/cli_ui.h"

#include <sys/stat.h>

#include <filesystem>
#include <utility>

#include "cli/messages.h"

namespace cli {
namespace {

// The folder a path lies in, "." for a bare name.
std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

}  // namespace

CliUi::CliUi(std::string input, std::string output, bool force, std::ostream& errors)
    : input_(std::move(input)), output_(std::move(output)), force_(force), errors_(errors) {}

void CliUi::ChooseInputFile(FileChoice& choice) {
  choice.ok = 1;
  choice.path = input_;
}

void CliUi::ChooseOutputFile(FileChoice& choice) {
  outputAsked_ = true;
  const std::string refusal = OutputRefusal();
  if (!refusal.empty()) {
    errors_ << refusal << '\n';
    outputRefused_ = true;
    choice.ok = 0;
    return;
  }
  choice.ok = 1;
  choice.path = output_;
}

std::string CliUi::OutputRefusal() const {
  struct stat target {};
  if (::stat(output_.c_str(), &target) != 0) {
    if (const std::string folder = MissingFolder(output_); !folder.empty()) {
      return "pellum: cannot write " + output_ + ": the folder " + folder +
             " does not exist; create it or choose another place with -o";
    }
    return {};
  }
  // The same file by any name (a link, another spelling of the path) is still the input.
  struct stat source {};
  if (::stat(input_.c_str(), &source) == 0 && source.st_dev == target.st_dev &&
      source.st_ino == target.st_ino) {
    return "pellum: " + output_ + " is the input file; choose another output name with -o";
  }
  if (!S_ISREG(target.st_mode)) {
    const auto failure = platform::FileResult::Failure(
        platform::FileStatus::NotRegularFile, output_,
        S_ISDIR(target.st_mode) ? "it is a folder" : "it is not a regular file");
    return FileErrorMessage(failure, FileRole::Output);
  }
  if (!force_) {
    return "pellum: " + output_ +
           " already exists; use --force to replace it or -o to choose another name";
  }
  return {};
}

// The run's one message, that no bulk dump was found, names the file by its last part; the
// command says it itself with the path as given.
void CliUi::ShowMessage(std::string_view, std::string_view) {}

void CliUi::ShowFileError(const platform::FileResult& failure) {
  errors_ << FileErrorMessage(failure, outputAsked_ ? FileRole::Output : FileRole::Input) << '\n';
}

std::string MissingFolder(const std::string& path) {
  struct stat folder {};
  const std::string folderPath = FolderOf(path);
  if (::stat(folderPath.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) return folderPath;
  return {};
}

std::string DefaultOutputPath(const std::string& input) {
  const std::filesystem::path path(input);
  std::string name = path.stem().string() + "-setup.mid";
  const std::filesystem::path folder = path.parent_path();
  return folder.empty() ? name : (folder / name).string();
}

}  // namespace cli
