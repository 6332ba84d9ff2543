// Where the application asks the user for a file name. The desktop shows file dialogs; tests
// answer from a script, so that no dialog opens.
#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

enum class FileDialogKind {
  ConvertInput,   // Do Converting: the MIDI file to convert (must exist)
  ConvertOutput,  // Do Converting: where to save the set-up file
  OpenDocument,   // File Open of a document window
  SaveDocument,   // File Save As of a document window
  SoundFont,      // Preferences: the SoundFont Play sounds through (must exist)
  IntoSongs,      // Put Set-up Into Song: the songs to put a dump's set-up into (one or more)
};

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // The chosen path, or an empty string when the user cancelled. A save dialog starts with
  // `proposed` (folder and name) when it is given.
  virtual QString Choose(FileDialogKind kind, QWidget* owner, const QString& proposed) = 0;
  QString Choose(FileDialogKind kind, QWidget* owner) { return Choose(kind, owner, QString()); }
  // Several existing files at once; none when the user cancelled. By default one, by Choose.
  virtual QStringList ChooseFiles(FileDialogKind kind, QWidget* owner);
};

// The filters of every file dialog, the first one chosen. Matching ignores case, so SONG.MID
// is listed too.
inline constexpr const char* kMidiFilter = "MIDI Files (*.mid *.midi *.smf *.kar)";
inline constexpr const char* kAllFilesFilter = "All Files (*)";
inline constexpr const char* kSoundFontFilter = "SoundFonts (*.sf2 *.sf3 *.dls)";

// Sets the mode, filters and options of a file dialog of the given kind, and the proposed file
// of a save dialog. A name typed without an extension in a save dialog gets ".mid".
void ConfigureFileDialog(QFileDialog& dialog, FileDialogKind kind, const QString& proposed = {});

// Qt's own file dialogs (the same on every desktop, so that the filter ignores case everywhere).
// Each dialog starts in the folder of the last file chosen.
class DialogFileChooser final : public FileChooser {
 public:
  using FileChooser::Choose;
  QString Choose(FileDialogKind kind, QWidget* owner, const QString& proposed) override;
  QStringList ChooseFiles(FileDialogKind kind, QWidget* owner) override;

 private:
  QString lastFolder_;
};
