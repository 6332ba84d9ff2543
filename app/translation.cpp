/*
 * Gives the application its texts and font for a locale. InstallForUser sets the font, then
 * installs the compiled translation and, only if that loaded, Qt's own. Lookups in the compiled
 * translation go through a wrapping translator that ties the end of a sentence to its full stop.
 * The QApplication must exist first: it holds the font and owns the installed translators.
 */
#include "app/translation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>

namespace translation {
namespace {

// The compiled translation, its sentences' ends kept together.
class JoiningTranslator final : public QTranslator {
 public:
  bool Load(const QLocale& locale) {
    return inner_.load(locale, QStringLiteral("pellum"), QStringLiteral("_"),
                       QStringLiteral(":/i18n"));
  }
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    return KeepSentenceEndsTogether(inner_.translate(context, source, disambiguation, n));
  }
  // The base class part never loads anything, so without this override Qt would take the
  // translator for an empty one.
  bool isEmpty() const override { return inner_.isEmpty(); }

 private:
  QTranslator inner_;
};

constexpr QChar kWordJoiner(0x2060);
constexpr QChar kFullStop(0x3002);
constexpr int kJoined = 3;  // the characters before the full stop that go with it

}  // namespace

QString KeepSentenceEndsTogether(const QString& text) {
  // Also keeps a null string null, which is how Qt learns that a text has no translation here and
  // looks further.
  if (!text.contains(kFullStop)) return text;
  QString joined;
  joined.reserve(text.size() + text.size() / 4);
  for (qsizetype i = 0; i < text.size(); ++i) {
    joined += text[i];
    // Before a character that the next few, up to a full stop, must stay with.
    if (i + 1 >= text.size() || text[i].unicode() < 0x3000) continue;
    // In "しました。" the first character finds no full stop within three places and stays free; each
    // of the next three finds it, so joiners follow ま, し and た and the last four characters wrap
    // as one.
    for (qsizetype ahead = i + 1; ahead <= i + kJoined && ahead < text.size(); ++ahead) {
      if (text[ahead] == kFullStop) {
        joined += kWordJoiner;
        break;
      }
      if (text[ahead].unicode() < 0x3000) break;
    }
  }
  return joined;
}

void UseProportionalFonts(const QLocale& locale) {
  if (locale.language() != QLocale::Japanese) return;
  QFont font = QApplication::font();
  const QStringList wanted{QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans"),
                           QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                           QStringLiteral("VL PGothic")};
  QStringList families;
  // The order is kept, as Qt takes a character from the first family that has it.
  for (const QString& family : wanted) {
    if (QFontDatabase::hasFamily(family)) families.append(family);
  }
  if (families.isEmpty()) return;
  font.setFamilies(families);
  QApplication::setFont(font);
}

std::unique_ptr<QTranslator> ForLocale(const QLocale& locale) {
  auto translator = std::make_unique<JoiningTranslator>();
  if (!translator->Load(locale)) return nullptr;
  return translator;
}

void InstallForUser() {
  const QLocale locale;
  UseProportionalFonts(locale);
  if (std::unique_ptr<QTranslator> own = ForLocale(locale)) {
    QTranslator* installed = own.release();
    // Installing does not pass ownership, so the application as parent deletes the translator.
    installed->setParent(QCoreApplication::instance());
    QCoreApplication::installTranslator(installed);
    // Qt's own texts in the same language, when the system has them.
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      QCoreApplication::installTranslator(qt);
    }
  }
}

}  // namespace translation
