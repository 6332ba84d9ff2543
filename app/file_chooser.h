// Where the application asks the user for a file name. The desktop shows file dialogs; tests
// answer from a script, so that no dialog opens.
#pragma once

#include <QString>

class QFileDialog;
class QWidget;

enum class FileDialogKind {
  ConvertInput,   // Do Converting: the MIDI file to convert (must exist)
  ConvertOutput,  // Do Converting: where to save the set-up file (asks before replacing)
  OpenDocument,   // File Open of a document window
  SaveDocument,   // File Save As of a document window
};

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // The chosen path, or an empty string when the user cancelled.
  virtual QString Choose(FileDialogKind kind, QWidget* owner) = 0;
};

// The filter of the conversion's dialogs. Matching ignores case, so SONG.MID is listed too.
inline constexpr const char* kMidiFilter = "MIDI Files (*.mid)";

// Sets the mode, filter and options of a file dialog of the given kind.
void ConfigureFileDialog(QFileDialog& dialog, FileDialogKind kind);

// Qt's own file dialogs (the same on every desktop, so that the filter ignores case everywhere).
// Each dialog starts in the folder of the last file chosen.
class DialogFileChooser final : public FileChooser {
 public:
  QString Choose(FileDialogKind kind, QWidget* owner) override;

 private:
  QString lastFolder_;
};
