#include "app/pellum_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

#include "app/about_dialog.h"
#include "app/desktop_run_ui.h"
#include "app/file_chooser.h"
#include "app/from_midi_run.h"
#include "app/help_dialog.h"
#include "app/main_frame.h"
#include "app/messages.h"
#include "app/pellum_doc.h"
#include "app/pellum_view.h"
#include "app/play_run.h"
#include "app/preferences_dialog.h"
#include "app/report_text.h"
#include "app/same_file.h"
#include "explain/explanation.h"
#include "run/conversion_run.h"
#include "run/profile.h"
#include "song/song_maker.h"

namespace {

bool SameChoices(const Preferences& a, const Preferences& b) {
  const Preferences x = profile::ClampForConversion(a, nullptr);
  const Preferences y = profile::ClampForConversion(b, nullptr);
  return x.outputVQLevel == y.outputVQLevel && x.outputSong == y.outputSong &&
         (x.outputSong == 1 || x.outputSMFFormat == y.outputSMFFormat);
}

ReadFacts ReadOf(const RunReport& report, const explain::LeftOutCounter& counted) {
  return {report.dumpTrack, report.ending, {counted.NotSent(), counted.BankLsbCleared()}};
}

// A stored level out of range, which the conversion took to the nearest: told first, in the
// command's words.
void NoteStoredLevel(const Preferences& stored, const std::string& path, WrittenReport& told) {
  std::string warning;
  profile::ConversionLevel(stored, path, &warning);
  if (!warning.empty()) {
    told.notes.prepend(
        QCoreApplication::translate("Report", "Warning: %1.").arg(QString::fromStdString(warning)));
    told.warns = true;
  }
}

}  // namespace

CPellumApp::CPellumApp() : CPellumApp(Options{}) {}

CPellumApp::CPellumApp(Options options)
    : profilePath_(options.profilePath.empty() ? profile::DefaultProfilePath()
                                               : std::move(options.profilePath)),
      files_(options.files) {
  // Before anything else: the preferences at their start values.
  settings_ = Preferences{};
  if (files_ == nullptr) {
    ownFiles_ = std::make_unique<DialogFileChooser>();
    files_ = ownFiles_.get();
  }
}

CPellumApp::~CPellumApp() = default;

bool CPellumApp::InitInstance() {
  // The stored preferences take effect at once; keys the profile lacks stay 0.
  settings_ = profile::ReadPreferences(profilePath_);
  recent_.Load(profilePath_);

  mainFrame_ = std::make_unique<CMainFrame>(*this);
  mainFrame_->show();
  return true;
}

void CPellumApp::OnAbout() {
  CAboutDialog about(mainFrame_.get());
  about.exec();
}

void CPellumApp::OnDoConverting() {
  if (settings_.inputVQBulkData == 1) {
    OnDoConvertingFromMidi();
    return;
  }
  // The preference names the kind of file: the set-up file, or the song with its set-up.
  // An edited profile's value out of range is brought into range, as for the command.
  const Preferences used = profile::ClampForConversion(settings_, nullptr);
  const bool song = used.outputSong == 1;
  DesktopRunUi ui(mainFrame_.get(), *files_, song);
  DesktopSongMaker maker;
  ConversionRun run = song ? ConversionRun(ui, used, maker) : ConversionRun(ui, used);
  explain::LeftOutCounter leftOut;
  run.Context().observer = &leftOut;
  const RunReport report = run.Run();
  if (report.outcome == RunReport::Outcome::InputCancelled) return;
  const QString input = QFile::decodeName(QByteArray::fromStdString(report.inputPath));
  if (report.outcome == RunReport::Outcome::NoBulkData ||
      report.outcome == RunReport::Outcome::ReadFailed) {
    RemoveFromRecentFiles(input);
  }
  // A file whose dump was converted opens as a document that explains it, with the choices
  // it was converted with.
  if (report.outcome != RunReport::Outcome::Written &&
      report.outcome != RunReport::Outcome::OutputCancelled) {
    return;
  }
  CPellumDoc* document = OpenDocumentFile(input, &used);
  if (report.outcome != RunReport::Outcome::Written) return;
  const QString written = QFile::decodeName(QByteArray::fromStdString(report.outputPath));
  if (document != nullptr) document->MarkWritten(written);
  const QString name = QFileInfo(written).fileName();
  const VqLevel level = NearestLevel(used.outputVQLevel);
  WrittenReport told = song ? SongWritten(name, maker.Result(), level, ReadOf(report, leftOut))
                            : SetupWritten(name, report.format, report.trackCount,
                                           report.setupEvents, level, ReadOf(report, leftOut));
  NoteStoredLevel(settings_, profilePath_, told);
  mainFrame_->TellWritten(told);
}

// The dump straight from the tone generator; the set-up is saved as for a file, but there is
// no file to open or remember.
void CPellumApp::OnDoConvertingFromMidi() {
  const FromMidiReport report = ConvertFromMidi(mainFrame_.get(), *files_, settings_);
  if (report.run.outcome != RunReport::Outcome::Written) return;
  const QString written = QFile::decodeName(QByteArray::fromStdString(report.run.outputPath));
  WrittenReport told =
      SetupWritten(QFileInfo(written).fileName(), report.run.format, report.run.trackCount,
                   report.run.setupEvents, NearestLevel(settings_.outputVQLevel),
                   {report.run.dumpTrack, report.run.ending, report.leftOut});
  told.notes.prepend(report.summary);
  NoteStoredLevel(settings_, profilePath_, told);
  mainFrame_->TellWritten(told);
}

void CPellumApp::OnPreferences() {
  // From here on conversions use the profile's values, even when the dialog is cancelled.
  settings_ = profile::ReadPreferences(profilePath_);

  CPreferencesDialog dialog(mainFrame_.get(), &settings_);
  AddSoundFontRow(&dialog, profilePath_, [this](QWidget* owner) {
    return files_->Choose(FileDialogKind::SoundFont, owner);
  });
  if (dialog.exec() != QDialog::Accepted) return;
  std::string reason;
  if (!profile::WritePreferences(profilePath_, settings_, &reason)) {
    messages::ShowFileError(mainFrame_.get(), QStringLiteral("Preferences"),
                            messages::ProfileErrorText(QString::fromLocal8Bit(reason)));
  }
  // The chosen values hold for this session even when they could not be stored.
}

void CPellumApp::OnHelp() {
  CHelpDialog help(mainFrame_.get());
  help.exec();
}

void CPellumApp::OnFileOpen() {
  const QString path = files_->Choose(FileDialogKind::OpenDocument, mainFrame_.get());
  if (!path.isEmpty()) OpenDocumentFile(path);
}

CPellumDoc* CPellumApp::OpenDocumentFile(QString path) { return OpenDocumentFile(path, nullptr); }

CPellumDoc* CPellumApp::OpenDocumentFile(const QString& path, const Preferences* choices) {
  // A document already open on the file, with the same choices, is shown instead.
  for (QMdiSubWindow* window : mainFrame_->MdiArea()->subWindowList()) {
    auto* view = qobject_cast<CPellumView*>(window->widget());
    CPellumDoc* open = view != nullptr ? view->GetDocument() : nullptr;
    if (open == nullptr || !SameFile(open->OpenedFrom(), path)) continue;
    if (choices != nullptr && !SameChoices(open->Choices(), *choices)) continue;
    mainFrame_->MdiArea()->setActiveSubWindow(window);
    AddToRecentFiles(path);
    return open;
  }
  auto document = std::make_unique<CPellumDoc>(mainFrame_.get());
  document->SetPreferences(choices != nullptr ? *choices : settings_);
  QString reason;
  if (!document->OnOpenDocument(path, &reason)) {
    RemoveFromRecentFiles(path);
    messages::ShowFileError(mainFrame_.get(), CMainFrame::Caption(),
                            messages::FileErrorText(messages::FileAccess::Read, path, reason));
    return nullptr;
  }
  // A file without a dump is no document: the message says so, and the list forgets it.
  if (document->Explanation() == nullptr) {
    RemoveFromRecentFiles(path);
    // A file that is no MIDI file at all is a fault, said with the warning's icon.
    if (document->Content().notMidi) {
      messages::ShowFileError(mainFrame_.get(), CMainFrame::Caption(), document->Problem());
    } else {
      messages::ShowMessage(mainFrame_.get(), CMainFrame::Caption(), document->Problem());
    }
    return nullptr;
  }
  CPellumDoc* opened = document.release();
  mainFrame_->AddDocumentWindow(opened);
  AddToRecentFiles(path);
  return opened;
}

void CPellumApp::OpenDocumentFiles(const QStringList& paths) {
  for (const QString& path : paths) OpenDocumentFile(path);
}

void CPellumApp::AddToRecentFiles(const QString& path) {
  recent_.Add(path);
  StoreRecentFiles();
}

void CPellumApp::RemoveFromRecentFiles(const QString& path) {
  if (!recent_.Files().contains(QFileInfo(path).absoluteFilePath())) return;
  recent_.Remove(path);
  StoreRecentFiles();
}

// The list is kept in the profile at once, as the preferences are. It is a convenience: when the
// profile cannot be written, the menu still shows the list and nothing is reported.
void CPellumApp::StoreRecentFiles() {
  std::string reason;
  recent_.Save(profilePath_, &reason);
  if (mainFrame_) mainFrame_->UpdateRecentFileMenu();
}
