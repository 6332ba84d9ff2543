// The conversion run's user interface on the command line: the file choices come from the
// arguments, messages go to standard error.
#pragma once

#include <ostream>
#include <string>

#include "run/conversion_run.h"

namespace cli {

class CliUi : public RunUi {
 public:
  // `output` may name an existing file only when `force` is set.
  CliUi(std::string input, std::string output, bool force, std::ostream& errors);

  void ChooseInputFile(FileChoice& choice) override;
  // Confirms the output unless it is the input itself, exists without --force, is not a file,
  // or lies in a folder that does not exist; then it says why and cancels.
  void ChooseOutputFile(FileChoice& choice) override;
  void ShowProgress(std::string_view) override {}
  void HideProgress() override {}
  void ShowMessage(std::string_view text, std::string_view caption) override;
  void ShowFileError(const platform::FileResult& failure) override;

  // True when ChooseOutputFile cancelled (the reason has been shown).
  bool OutputRefused() const { return outputRefused_; }

 private:
  // Why the output may not be written, or "" when it may.
  std::string OutputRefusal() const;

  std::string input_;
  std::string output_;
  bool force_;
  std::ostream& errors_;
  bool outputAsked_ = false;
  bool outputRefused_ = false;
};

// Where `pellum convert INPUT` writes without -o: <input name without extension>-setup.mid in
// the input's folder.
std::string DefaultOutputPath(const std::string& input);

// The folder `path` lies in ("." for a bare name) when it is not an existing folder; "" when it
// is.
std::string MissingFolder(const std::string& path);

}  // namespace cli
