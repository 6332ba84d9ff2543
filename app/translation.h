// The menus' translations. The texts in the code are English; the Japanese ones (the menu texts
// of earlier versions) come from translations/pellum_ja.ts, compiled into the program.
#pragma once

#include <QLocale>
#include <memory>

class QTranslator;

namespace translation {

// Pellum's own translation for `locale`, or null when there is none (an English locale, or a
// build without Qt's translation tools).
std::unique_ptr<QTranslator> ForLocale(const QLocale& locale);

// Installs Pellum's translation and Qt's own (the file dialogs' and message boxes' buttons) for
// the user's locale, for the life of the application.
void InstallForUser();

}  // namespace translation
