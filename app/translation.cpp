/*
 * Loads the application's translation from its compiled-in resources and, only when the user's
 * locale has one, looks for Qt's own texts to go with it.
 */
#include "app/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace translation {

std::unique_ptr<QTranslator> ForLocale(const QLocale& locale) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(locale, QStringLiteral("pellum"), QStringLiteral("_"),
                        QStringLiteral(":/i18n"))) {
    return nullptr;
  }
  return translator;
}

void InstallForUser() {
  const QLocale locale;
  if (std::unique_ptr<QTranslator> own = ForLocale(locale)) {
    QTranslator* installed = own.release();
    // The application object takes over the released pointer: installTranslator does not own its
    // argument, and the translator must outlive this function to be asked for texts.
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
