#include "app/desktop_run_ui.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <filesystem>

#include "app/file_chooser.h"
#include "app/messages.h"
#include "app/output_choice.h"
#include "app/progress_dialog.h"
#include "explain/not_midi.h"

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

// The context of this file's texts in the translations.
struct RunMessages {
  Q_DECLARE_TR_FUNCTIONS(RunMessages)
};

}  // namespace

OutputMaker::Made DesktopSongMaker::Make(std::span<const std::uint8_t> input,
                                         const ConversionResult& setup,
                                         std::string_view displayName) {
  Made made = maker_.Make(input, setup, displayName);
  if (!made.refusal.empty()) {
    const QString text =
        RunMessages::tr(
            "The song cannot be written with its set-up:\n  %1: %2.\n\nThe set-up file still "
            "works: choose \"set-up only\" in the Preferences.")
            .arg(FromPathBytes(displayName), FromUtf8(made.refusal));
    made.message = text.toStdString();
  }
  return made;
}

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
// reason before any question about replacing a file, and the dialog opens again.
void DesktopRunUi::ChooseOutputFile(FileChoice& choice) {
  const QString input = FromPathBytes(inputPath_);
  const QString path =
      ::ChooseOutputFile(files_, FileDialogKind::ConvertOutput, owner_,
                         ProposedOutputPath(input, song_), input, RunMessages::tr("Convert"));
  Fill(choice, path);
  outputChosen_ = choice.ok == 1;
}

void DesktopRunUi::ShowProgress(std::string_view displayName) {
  displayName_ = std::string(displayName);
  progress_ = std::make_unique<CProgressDialog>(FromPathBytes(displayName), owner_);
}

void DesktopRunUi::HideProgress() { progress_.reset(); }

void DesktopRunUi::ShowMessage(std::string_view text, std::string_view caption) {
  HideProgress();
  // The run's own message for a file without a dump is told in the desktop's language; the
  // others hold the file's name, which may not be UTF-8, and are decoded like a path.
  const QString shownCaption =
      caption == kConvertCaption ? RunMessages::tr("Convert") : FromUtf8(caption);
  if (text != NoBulkMessage(displayName_)) {
    messages::ShowMessage(owner_, shownCaption, FromPathBytes(text));
    return;
  }
  // A file that is no MIDI file at all is told first, in one sentence, as a fault.
  QFile input(FromPathBytes(inputPath_));
  const QByteArray head = input.open(QIODevice::ReadOnly) ? input.read(4096) : QByteArray();
  if (!head.startsWith("MThd") && input.isOpen()) {
    const auto kind =
        explain::WhatItHolds(std::span(reinterpret_cast<const std::uint8_t*>(head.constData()),
                                       static_cast<std::size_t>(head.size())));
    messages::ShowFileError(
        owner_, shownCaption,
        messages::NotMidiText(FromPathBytes(displayName_), kind == explain::NotMidi::kEmpty,
                              kind == explain::NotMidi::kText));
    return;
  }
  messages::ShowMessage(owner_, shownCaption,
                        messages::NoBulkDataText(FromPathBytes(displayName_), false));
}

void DesktopRunUi::ShowFileError(const platform::FileResult& failure) {
  HideProgress();
  const auto access = outputChosen_ ? messages::FileAccess::Write : messages::FileAccess::Read;
  messages::ShowFileError(owner_, RunMessages::tr("Convert"),
                          messages::FileErrorText(access, FromPathBytes(failure.path),
                                                  QString::fromLocal8Bit(failure.reason)));
}
