// The application: sets up the block table and the preferences, opens the main window and
// carries the program's own commands (Do Converting, Preferences, About, Help), Open, and the
// recent-file list.
#pragma once

#include <QObject>
#include <QStringList>
#include <memory>
#include <string>

#include "app/recent_files.h"
#include "convert/preferences.h"
#include "pellum_version.h"

class CMainFrame;
class CPellumDoc;
class FileChooser;

class CPellumApp : public QObject {
  Q_OBJECT

 public:
  // Title of the main window and of the application.
  static constexpr const char* kTitle = "Pellum " PELLUM_VERSION;

  struct Options {
    std::string profilePath;       // empty: the default profile (see profile::DefaultProfilePath)
    FileChooser* files = nullptr;  // null: file dialogs; tests pass their own (not owned)
  };

  CPellumApp();
  explicit CPellumApp(Options options);
  ~CPellumApp() override;

  // Reads the profile, creates and shows the main window. False when there is no window.
  bool InitInstance();

  CMainFrame* MainFrame() const { return mainFrame_.get(); }
  const Preferences& Settings() const { return settings_; }
  const std::string& ProfilePath() const { return profilePath_; }
  FileChooser& Files() const { return *files_; }
  const RecentFiles& Recent() const { return recent_; }

  // Opens `path` as a document, as File > Open does, or shows the document already open on it.
  // A file that cannot be read or holds no dump is reported (and leaves the recent-file list);
  // one that opens comes first in the list. Gives the document, or null.
  CPellumDoc* OpenDocumentFile(QString path);  // a copy: the list may change meanwhile
  // Opens each file in a window of its own (files dropped on the window, or named on the
  // command line).
  void OpenDocumentFiles(const QStringList& paths);

 public slots:
  void OnAbout();         // 57664
  void OnDoConverting();  // 32772
  void OnPreferences();   // 32771
  void OnHelp();          // 57667
  void OnFileOpen();      // 57601

 private:
  // Puts a file opened or converted first in the recent-file list and stores the list.
  void AddToRecentFiles(const QString& path);
  void RemoveFromRecentFiles(const QString& path);
  void StoreRecentFiles();
  // Opens with `choices` (null: the preferences).
  CPellumDoc* OpenDocumentFile(const QString& path, const Preferences* choices);
  // Do Converting with the bulk data "from MIDI".
  void OnDoConvertingFromMidi();

  Preferences settings_;  // the values the Preferences dialog edits
  std::string profilePath_;
  std::unique_ptr<FileChooser> ownFiles_;
  FileChooser* files_;
  std::unique_ptr<CMainFrame> mainFrame_;
  RecentFiles recent_;
};
