// pellum-gui: the desktop application.
#include <QApplication>
#include <QIcon>

#include "app/app_resources.h"
#include "app/pellum_app.h"
#include "pellum_version.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Pellum"));
  QApplication::setApplicationDisplayName(QString::fromUtf8(CPellumApp::kTitle));
  QApplication::setApplicationVersion(QStringLiteral(PELLUM_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("pellum"));
  app_resources::Load();
  QApplication::setWindowIcon(QIcon(QString::fromUtf8(app_resources::kAppIcon32)));

  // Files named on the command line are not opened.
  CPellumApp app;
  if (!app.InitInstance()) return 1;
  return qt.exec();
}
