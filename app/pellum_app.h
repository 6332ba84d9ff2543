// The application: sets up the block table and the preferences, opens the main window and
// carries the program's own commands (Do Converting, Preferences, About) and New and Open.
#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "convert/preferences.h"
#include "pellum_version.h"

class CMainFrame;
class FileChooser;

class CPellumApp : public QObject {
  Q_OBJECT

 public:
  // Title of the main window and of the application.
  static constexpr const char* kTitle = "Pellum " PELLUM_VERSION;
  // Base name of new documents: "Pellum1", "Pellum2", ...
  static constexpr const char* kDocumentBaseName = "Pellum";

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

 public slots:
  void OnAbout();         // 57664
  void OnDoConverting();  // 32772
  void OnPreferences();   // 32771
  void OnFileNew();       // 57600
  void OnFileOpen();      // 57601

 private:
  Preferences settings_;  // the values the Preferences dialog edits
  std::string profilePath_;
  std::unique_ptr<FileChooser> ownFiles_;
  FileChooser* files_;
  std::unique_ptr<CMainFrame> mainFrame_;
  int untitledCount_ = 0;
};
