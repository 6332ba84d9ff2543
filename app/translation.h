// The menus' translations. The texts in the code are English; the Japanese ones (the menu texts
// of earlier versions) come from translations/pellum_ja.ts, compiled into the program.
#pragma once

#include <QLocale>
#include <QString>
#include <memory>

class QTranslator;

namespace translation {

// Pellum's own translation for `locale`, or null when there is none (an English locale, or a
// build without Qt's translation tools).
std::unique_ptr<QTranslator> ForLocale(const QLocale& locale);

// A sentence's last few characters joined to its full stop (U+2060 WORD JOINER between them),
// so that a line never begins with a lone "ん。": Japanese text may break between any two kana.
QString KeepSentenceEndsTogether(const QString& text);

// Under a Japanese locale, a proportional font for Latin text with a proportional Japanese font
// after it (the system's choice for Japanese is often a monospaced one, Latin letters included).
void UseProportionalFonts(const QLocale& locale);

// Installs Pellum's translation and Qt's own (the file dialogs' and message boxes' buttons) for
// the user's locale, for the life of the application.
void InstallForUser();

}  // namespace translation
