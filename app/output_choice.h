// Choosing the file to write, with Pellum's own checks before anything is asked: the file being
// converted is refused in Pellum's words (by any path or link), and only then does an existing
// file need the user's yes to be replaced. Either way the file dialog comes again.
#pragma once

#include <QString>

#include "app/file_chooser.h"

class QWidget;

// The chosen path, or empty when the user cancelled. `input` is the file converted (empty: none);
// `caption` names the command in the message boxes.
QString ChooseOutputFile(FileChooser& files, FileDialogKind kind, QWidget* owner,
                         const QString& proposed, const QString& input, const QString& caption);
