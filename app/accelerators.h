// The main window's accelerator table: keys and the command each one gives. The table stays
// in force whichever menu the window shows, so Ctrl+D converts from a document window too.
#pragma once

#include <QKeyCombination>
#include <QKeySequence>
#include <QList>
#include <span>

namespace accelerators {

// A key of the table that no command of Pellum's carries.
inline constexpr int kNoCommand = 0;

struct Accelerator {
  QKeyCombination keys;
  int command;
};

// Table 2, in its own order, then Ctrl+P for Preferences, which the menu shows beside it, and
// the keys that users of today's programs expect (Ctrl+Q, Ctrl+A, Ctrl+W, Ctrl+PgDn, Ctrl+PgUp,
// F1).
std::span<const Accelerator> Table();

// The keys of one command: `shown` first when the table holds it (a menu shows the first key of
// an action), then the others in table order. Empty when the table has none.
QList<QKeySequence> KeysFor(int command, const QKeySequence& shown = {});

}  // namespace accelerators
