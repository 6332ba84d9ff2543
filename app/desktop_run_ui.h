// The conversion run's user interface on the desktop: file dialogs, the progress dialog and
// message boxes.
#pragma once

#include <QString>
#include <memory>
#include <string>

#include "run/conversion_run.h"
#include "run/output_maker.h"
#include "song/song_maker.h"

class CProgressDialog;
class FileChooser;
class QWidget;

// What the save dialog proposes for the set-up of `input`: <stem>-setup.mid in its folder, or
// <stem>-song.mid for the song with its set-up.
QString ProposedOutputPath(const QString& input, bool song = false);

// The song with its set-up, as the run makes it, with the desktop's own message for a song that
// cannot be made.
class DesktopSongMaker final : public OutputMaker {
 public:
  Made Make(std::span<const std::uint8_t> input, const ConversionResult& setup,
            std::string_view displayName) override;
  const song::SongResult& Result() const { return maker_.Result(); }

 private:
  song::SongMaker maker_;
};

class DesktopRunUi final : public RunUi {
 public:
  // `owner` is the main window: the dialogs stay above it and keep it from being used meanwhile.
  // `song`: the run writes the song with its set-up, and the save dialog proposes its name.
  DesktopRunUi(QWidget* owner, FileChooser& files, bool song = false);
  ~DesktopRunUi() override;

  void ChooseInputFile(FileChoice& choice) override;
  void ChooseOutputFile(FileChoice& choice) override;
  void ShowProgress(std::string_view displayName) override;
  void HideProgress() override;
  void ShowMessage(std::string_view text, std::string_view caption) override;
  void ShowFileError(const platform::FileResult& failure) override;
  // The conversion is kept after a file error in the save step: the save dialog comes again.
  bool ChoosesAgainAfterWriteFailure() const override { return true; }

 private:
  QWidget* owner_;
  FileChooser& files_;
  bool song_;
  std::unique_ptr<CProgressDialog> progress_;
  std::string inputPath_;      // the file being converted, as the file system's bytes
  std::string displayName_;    // its name as the run shows it
  bool outputChosen_ = false;  // a file error after this is the output's
};
