#include "app/pellum_app.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include "app/about_dialog.h"
#include "app/desktop_run_ui.h"
#include "app/file_chooser.h"
#include "app/from_midi_run.h"
#include "app/main_frame.h"
#include "app/messages.h"
#include "app/pellum_doc.h"
#include "app/pellum_view.h"
#include "app/preferences_dialog.h"
#include "run/conversion_run.h"
#include "run/profile.h"
#include "song/song_maker.h"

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
  const bool song = profile::ClampForConversion(settings_, nullptr).outputSong == 1;
  DesktopRunUi ui(mainFrame_.get(), *files_, song);
  song::SongMaker maker;
  ConversionRun run = song ? ConversionRun(ui, settings_, maker) : ConversionRun(ui, settings_);
  const RunReport report = run.Run();
  if (report.outcome == RunReport::Outcome::InputCancelled) return;
  const QString input = QFile::decodeName(QByteArray::fromStdString(report.inputPath));
  AddToRecentFiles(input);
  // A file whose dump was converted opens in a document window that explains it.
  if (report.outcome == RunReport::Outcome::OutputCancelled) OpenDocumentFile(input);
  if (report.outcome != RunReport::Outcome::Written) return;
  OpenDocumentFile(input);
  const QString written = QFile::decodeName(QByteArray::fromStdString(report.outputPath));
  const unsigned events =
      song ? static_cast<unsigned>(maker.Result().setupEvents) : report.setupEvents;
  mainFrame_->ShowStatus(messages::WrittenText(QFileInfo(written).fileName(), events));
}

// The dump straight from the tone generator; the set-up is saved as for a file, but there is
// no file to open or remember.
void CPellumApp::OnDoConvertingFromMidi() {
  const FromMidiReport report = ConvertFromMidi(mainFrame_.get(), *files_, settings_);
  if (report.run.outcome != RunReport::Outcome::Written) return;
  const QString written = QFile::decodeName(QByteArray::fromStdString(report.run.outputPath));
  mainFrame_->ShowStatus(
      messages::WrittenText(QFileInfo(written).fileName(), report.run.setupEvents) +
      QStringLiteral(" (") + report.summary.section('\n', 0, 0) + QStringLiteral(")"));
}

void CPellumApp::OnPreferences() {
  // From here on conversions use the profile's values, even when the dialog is cancelled.
  settings_ = profile::ReadPreferences(profilePath_);

  CPreferencesDialog dialog(mainFrame_.get(), &settings_);
  if (dialog.exec() != QDialog::Accepted) return;
  std::string reason;
  if (!profile::WritePreferences(profilePath_, settings_, &reason)) {
    messages::ShowFileError(mainFrame_.get(), QStringLiteral("Preferences"),
                            messages::ProfileErrorText(QString::fromLocal8Bit(reason)));
  }
  // The chosen values hold for this session even when they could not be stored.
}

void CPellumApp::OnFileNew() {
  auto* document = new CPellumDoc(mainFrame_.get());
  if (!document->OnNewDocument()) {
    delete document;
    return;
  }
  document->SetTitle(QString::fromUtf8(kDocumentBaseName) + QString::number(++untitledCount_));
  mainFrame_->AddDocumentWindow(document);
}

void CPellumApp::OnFileOpen() {
  const QString path = files_->Choose(FileDialogKind::OpenDocument, mainFrame_.get());
  if (!path.isEmpty()) OpenDocumentFile(path);
}

bool CPellumApp::OpenDocumentFile(QString path) {
  auto* document = new CPellumDoc(mainFrame_.get());
  document->SetPreferences(settings_);
  QString reason;
  if (!document->OnOpenDocument(path, &reason)) {
    delete document;
    RemoveFromRecentFiles(path);
    messages::ShowFileError(mainFrame_.get(), QString::fromUtf8(kTitle),
                            messages::FileErrorText(messages::FileAccess::Read, path, reason));
    return false;
  }
  mainFrame_->AddDocumentWindow(document);
  AddToRecentFiles(path);
  return true;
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
