// pellum-gui: the desktop application.
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QStringList>
#include <iostream>

#include "app/app_resources.h"
#include "app/command_line.h"
#include "app/pellum_app.h"
#include "app/translation.h"
#include "pellum_version.h"

namespace {

int PrintAndExit(gui_command_line::Action action) {
  if (action == gui_command_line::Action::Help) {
    std::cout << gui_command_line::HelpText();
  } else {
    std::cout << CPellumApp::kTitle << '\n';
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version print and end before the toolkit looks for a display.
  const gui_command_line::Action early = gui_command_line::EarlyAction(argc, argv);
  if (early != gui_command_line::Action::Run) return PrintAndExit(early);

  QApplication qt(argc, argv);
  const gui_command_line::Arguments arguments = gui_command_line::Parse(argc, argv);
  if (arguments.action == gui_command_line::Action::UsageError) {
    std::cerr << "pellum-gui: " << arguments.error << "\nTry 'pellum-gui --help'.\n";
    return 2;
  }
  QApplication::setApplicationName(QStringLiteral("Pellum"));
  QApplication::setApplicationDisplayName(QString::fromUtf8(CPellumApp::kTitle));
  QApplication::setApplicationVersion(QStringLiteral(PELLUM_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("pellum"));
  translation::InstallForUser();
  app_resources::Load();
  QApplication::setWindowIcon(QIcon(QString::fromUtf8(app_resources::kAppIcon32)));

  CPellumApp app;
  if (!app.InitInstance()) return 1;
  // Files named on the command line open as dropped files do.
  QStringList files;
  for (const std::string& file : arguments.files) {
    files.append(QFile::decodeName(QByteArray::fromStdString(file)));
  }
  app.OpenDocumentFiles(files);
  return qt.exec();
}
