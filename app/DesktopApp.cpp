#include "app/DesktopApp.h"

#include <QApplication>
#include <QSessionManager>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/InstanceLock.h"
#include "app/QtTranslation.h"
#include "app/SignalWatcher.h"
#include "app/TFrmMain.h"
#include "app/UserDialogs.h"
#include "site/SiteConfig.h"

namespace gleanory {
namespace {

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

int RunDesktopApp(int argc, char** argv) {
  // Without a display Qt would abort; say what to do instead.
  if (!HasDisplay()) {
    std::fputs(
        "gleanory: no desktop display to open the window on (DISPLAY is not set);\n"
        "          run it on a desktop, or see `gleanory --help` for the command line.\n",
        stderr);
    return 3;
  }
  // Released last, when the process is done with everything else.
  const auto lock = InstanceLock::TryAcquire(kInstanceLockName);
  if (!lock) return 1;

  QApplication app(argc, argv);
  QApplication::setApplicationName("Gleanory");
  QGuiApplication::setDesktopFileName("gleanory");
  InstallJapaneseQtTexts(app);
  DesktopDialogs dialogs;
  try {
    TFrmMain window(dialogs, SiteConfig::FromEnvironment());
    dialogs.SetParent(&window);
    // The first stop signal ends the program as closing the window does; a
    // second one ends it at once, keeping the records written so far.
    SignalWatcher stopSignals;
    QObject::connect(&stopSignals, &SignalWatcher::Received, &window,
                     [&window](int signal, int count) {
                       if (count > 1) {
                         window.SalvageResults();
                         std::_Exit(SignalExitStatus(signal));
                       }
                       window.StopForSignal();
                     });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.StopForSessionEnd(); });
    window.show();
    QApplication::exec();
    if (stopSignals.First() != 0) return SignalExitStatus(stopSignals.First());
  } catch (const std::exception& error) {
    dialogs.SetParent(nullptr);
    dialogs.Information(QString::fromUtf8(error.what()), "Gleanory");
  }
  return 0;
}

}  // namespace gleanory
