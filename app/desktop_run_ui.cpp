#include "app/desktop_run_ui.h"

#include <QFile>
#include <QString>
#include <filesystem>

#include "app/file_chooser.h"
#include "app/messages.h"
#include "app/progress_dialog.h"
#include "app/same_file.h"

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Paths travel as the file system's bytes; names are shown decoded the same way.
QString FromPathBytes(std::string_view path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

void Fill(FileChoice& choice, const QString& path) {
  choice.ok = path.isEmpty() ? 0 : 1;
  choice.path = path.isEmpty() ? std::string() : QFile::encodeName(path).toStdString();
}

}  // namespace

DesktopRunUi::DesktopRunUi(QWidget* owner, FileChooser& files, bool song)
    : owner_(owner), files_(files), song_(song) {}

DesktopRunUi::~DesktopRunUi() = default;

void DesktopRunUi::ChooseInputFile(FileChoice& choice) {
  Fill(choice, files_.Choose(FileDialogKind::ConvertInput, owner_));
  inputPath_ = choice.path;
}

// The command's rule: the name without its last extension (".mid" stays a name of its own).
QString ProposedOutputPath(const QString& input, bool song) {
  const std::filesystem::path path(QFile::encodeName(input).toStdString());
  const std::filesystem::path name = path.stem().string() + (song ? "-song.mid" : "-setup.mid");
  const std::string proposed = (path.parent_path() / name).string();
  return QFile::decodeName(QByteArray::fromStdString(proposed));
}

// The dialog proposes <stem>-setup.mid (or -song.mid) beside the input. The set-up never replaces
// the file it comes from: choosing that file again (by any path or link) is refused with the
// reason, and the dialog opens again.
void DesktopRunUi::ChooseOutputFile(FileChoice& choice) {
  const QString proposed = ProposedOutputPath(FromPathBytes(inputPath_), song_);
  for (;;) {
    Fill(choice, files_.Choose(FileDialogKind::ConvertOutput, owner_, proposed));
    if (choice.ok == 0 || !SameFile(choice.path, inputPath_)) break;
    messages::ShowFileError(owner_, FromUtf8(kConvertCaption),
                            messages::InputAsOutputText(FromPathBytes(choice.path)));
  }
  outputChosen_ = choice.ok == 1;
}

void DesktopRunUi::ShowProgress(std::string_view displayName) {
  progress_ = std::make_unique<CProgressDialog>(FromPathBytes(displayName), owner_);
}

void DesktopRunUi::HideProgress() { progress_.reset(); }

void DesktopRunUi::ShowMessage(std::string_view text, std::string_view caption) {
  HideProgress();
  // The text holds the file's name, which may not be UTF-8; it is decoded like a path.
  messages::ShowMessage(owner_, FromUtf8(caption), FromPathBytes(text));
}

void DesktopRunUi::ShowFileError(const platform::FileResult& failure) {
  HideProgress();
  const auto access = outputChosen_ ? messages::FileAccess::Write : messages::FileAccess::Read;
  messages::ShowFileError(owner_, FromUtf8(kConvertCaption),
                          messages::FileErrorText(access, FromPathBytes(failure.path),
                                                  QString::fromLocal8Bit(failure.reason)));
}
