#include "app/accelerators.h"

#include "app/commands.h"

namespace accelerators {
namespace {

constexpr Qt::KeyboardModifier kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifier kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifier kAlt = Qt::AltModifier;

const Accelerator kTable[] = {
    {kCtrl | Qt::Key_C, command::kEditCopy},
    {kCtrl | Qt::Key_D, command::kDoConverting},
    {kCtrl | Qt::Key_N, kNoCommand},  // New: a document is always a file's
    {kCtrl | Qt::Key_O, command::kFileOpen},
    {kCtrl | Qt::Key_S, command::kFileSave},
    {kCtrl | Qt::Key_V, command::kEditPaste},
    {kAlt | Qt::Key_Backspace, command::kEditUndo},
    {kShift | Qt::Key_Delete, command::kEditCut},
    {QKeyCombination(Qt::Key_F6), command::kNextPane},
    {kShift | Qt::Key_F6, command::kPreviousPane},
    {kCtrl | Qt::Key_Insert, command::kEditCopy},
    {kShift | Qt::Key_Insert, command::kEditPaste},
    {kCtrl | Qt::Key_X, command::kEditCut},
    {kCtrl | Qt::Key_Z, command::kEditUndo},
    // Not in the original table although the menu showed "Ctrl+P": added so the key works.
    {kCtrl | Qt::Key_P, command::kPreferences},
    // The usual keys to quit, to select every row, to close a document, to move between
    // documents and for the help page.
    {kCtrl | Qt::Key_Q, command::kAppExit},
    {kCtrl | Qt::Key_A, command::kEditSelectAll},
    {kCtrl | Qt::Key_W, command::kFileClose},
    {kCtrl | Qt::Key_PageDown, command::kNextPane},
    {kCtrl | Qt::Key_PageUp, command::kPreviousPane},
    {QKeyCombination(Qt::Key_F1), command::kHelp},
};

}  // namespace

std::span<const Accelerator> Table() { return kTable; }

QList<QKeySequence> KeysFor(int command, const QKeySequence& shown) {
  QList<QKeySequence> keys;
  for (const Accelerator& entry : kTable) {
    if (entry.command != command) continue;
    const QKeySequence key(entry.keys);
    if (key == shown) {
      keys.prepend(key);
    } else {
      keys.append(key);
    }
  }
  return keys;
}

}  // namespace accelerators
