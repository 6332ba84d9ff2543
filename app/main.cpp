// pellum-gui: the desktop application.
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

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

const char* Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// While the toolkit starts: a window system named but not reachable (DISPLAY names no running
// server) ends here with one line instead of the toolkit's abort. Other messages go on as before.
QtMessageHandler previous_handler = nullptr;

void StartupMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    if (previous_handler != nullptr) previous_handler(type, context, message);
    return;
  }
  std::string where = "DISPLAY is '" + std::string(Environment("DISPLAY")) + "'";
  if (*Environment("WAYLAND_DISPLAY") != '\0') {
    where += ", WAYLAND_DISPLAY '" + std::string(Environment("WAYLAND_DISPLAY")) + "'";
  }
  if (*Environment("QT_QPA_PLATFORM") != '\0') {
    where += ", QT_QPA_PLATFORM '" + std::string(Environment("QT_QPA_PLATFORM")) + "'";
  }
  std::fprintf(stderr, "pellum-gui: no display to open a window on (none could be reached: %s)\n",
               where.c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

int UsageError(const std::string& error) {
  std::cerr << "pellum-gui: " << error << "\nTry 'pellum-gui --help'.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version print and end before the toolkit looks for a display.
  const gui_command_line::Action early = gui_command_line::EarlyAction(argc, argv);
  if (early != gui_command_line::Action::Run) return PrintAndExit(early);

  // A wrong command line and a missing display are told before the toolkit starts too.
  const gui_command_line::Arguments before = gui_command_line::ParseBeforeToolkit(argc, argv);
  if (before.action == gui_command_line::Action::UsageError) return UsageError(before.error);
  const std::string missing =
      gui_command_line::MissingDisplay(argc, argv, std::getenv("QT_QPA_PLATFORM"),
                                       std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
  if (!missing.empty()) {
    std::cerr << "pellum-gui: " << missing << '\n';
    return 1;
  }

  previous_handler = qInstallMessageHandler(StartupMessages);
  QApplication qt(argc, argv);
  qInstallMessageHandler(previous_handler);
  const gui_command_line::Arguments arguments = gui_command_line::Parse(argc, argv);
  if (arguments.action == gui_command_line::Action::UsageError) return UsageError(arguments.error);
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
