// The message boxes of the desktop application.
#pragma once

#include <QString>

class QWidget;

namespace messages {

enum class FileAccess { Read, Write };

// "Cannot read file PATH:\nREASON." (or "write"); the reason begins with a capital letter.
QString FileErrorText(FileAccess access, const QString& path, const QString& reason);

// "PATH is the file being converted.\nChoose another name for the set-up file."
QString InputAsOutputText(const QString& path);

// The status bar's line after a conversion: "Wrote song-setup.mid: 176 set-up events".
QString WrittenText(const QString& fileName, unsigned setupEvents);

// The profile code's own reason, which names the file or folder: "Cannot write PATH: WHY."
QString ProfileErrorText(const QString& reason);

// A message box with one OK button and no icon, grey like the dialogs; returns when closed.
void ShowMessage(QWidget* owner, const QString& caption, const QString& text);
// The same with a warning icon, for files that could not be read or written.
void ShowFileError(QWidget* owner, const QString& caption, const QString& text);

}  // namespace messages
