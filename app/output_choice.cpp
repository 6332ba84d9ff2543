/*
 * Asks for an output file until the user cancels, which returns an empty path, or names one that
 * is acceptable; each new round starts from the same proposal.
 */
#include "app/output_choice.h"

#include <QFileInfo>

#include "app/messages.h"
#include "app/same_file.h"

QString ChooseOutputFile(FileChooser& files, FileDialogKind kind, QWidget* owner,
                         const QString& proposed, const QString& input, const QString& caption) {
  for (;;) {
    const QString path = files.Choose(kind, owner, proposed);
    if (path.isEmpty()) return path;
    // Tested before the replace question, so that a Yes there can't let the input through.
    if (!input.isEmpty() && SameFile(path, input)) {
      messages::ShowFileError(owner, caption, messages::InputAsOutputText(path));
      continue;
    }
    if (QFileInfo::exists(path) && !messages::AskReplace(owner, caption, path)) continue;
    return path;
  }
}
