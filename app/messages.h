// The message boxes of the desktop application and the texts they show.
#pragma once

#include <QString>
#include <string>

class QWidget;

namespace messages {

enum class FileAccess { Read, Write };

// "Cannot read file PATH:\nREASON." (or "write"); the reason begins with a capital letter.
QString FileErrorText(FileAccess access, const QString& path, const QString& reason);

// "PATH is the file being converted.\nChoose another name for the set-up file."
QString InputAsOutputText(const QString& path);

// "No VQ Bulk data found.\n  NAME", and for a file that is no MIDI file at all the sentence
// that says so.
QString NoBulkDataText(const QString& name, bool notMidi);

// What is wrong with a file that is no MIDI file at all, first and in one sentence: "NAME is
// empty.", "NAME holds text, not MIDI data.", or "NAME is not a Standard MIDI File: it does not
// start with a MIDI header."
QString NotMidiText(const QString& name, bool empty, bool text);

// No MIDI system could be opened: what is wrong and what to do, in the application's language;
// the system's own reason (`problem`, as the MIDI module gives it) in brackets.
QString NoMidiSystemText(const std::string& problem);

// "No VQ Bulk data or set-up messages found.\n  NAME": a MIDI file without a dump that sets
// nothing up before its first note either.
QString NoSetUpText(const QString& name);

// The profile code's own reason, which names the file or folder: "Cannot write PATH: WHY."
QString ProfileErrorText(const QString& reason);

// A message box with one OK button and no icon, grey like the dialogs; returns when closed.
void ShowMessage(QWidget* owner, const QString& caption, const QString& text);
// The same with a warning icon, for files that could not be read or written.
void ShowFileError(QWidget* owner, const QString& caption, const QString& text);
// "PATH already exists.\nDo you want to replace it?" with Yes and No (the default); true for Yes.
bool AskReplace(QWidget* owner, const QString& caption, const QString& path);

}  // namespace messages
