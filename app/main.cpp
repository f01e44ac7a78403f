// Starts the program: the windows that live in separate libraries are made known by type name,
// then start-up runs and the program lives on the main window's events.
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "cWindowTypes.h"
#include "frmCalculatori.h"
#include "frmMain.h"
#include "frmPrepratki.h"
#include "frmToPrepratki.h"
#include "frmWBFind.h"
#include "modMain.h"
#include "registerLookupWindowTypes.h"
#include "registerPersonalWindowTypes.h"
#include "registerSearchWindowTypes.h"
#include "registerUpdateWindowTypes.h"
#include "registerVersionWindowTypes.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  registerMainWindowTypes();
  registerSearchWindowTypes();
  registerLookupWindowTypes();
  registerPersonalWindowTypes();
  registerVersionWindowTypes();
  cWindowTypes::add(QStringLiteral("frmMain"), [] { return new frmMain; });
  cWindowTypes::add(QStringLiteral("frmPrepratki"), [] { return new frmPrepratki; });
  cWindowTypes::add(QStringLiteral("frmToPrepratki"), [] { return new frmToPrepratki; });
  cWindowTypes::add(QStringLiteral("frmCalculatori"), [] { return new frmCalculatori; });
  // Every browser window finds through it, also before the first document window.
  frmWBFind::registerFactory();
  registerUpdateWindowTypes();
  const int code = Main();
  if (code >= 0) return code;
  // For start-up timing: end as soon as the main window is up and the events are through, and
  // say so first, so that a timer can stop there and leave the closing out.
  if (qEnvironmentVariableIsSet("MAROVINTA_QUIT_AFTER_START"))
    QTimer::singleShot(0, &app, [] {
      std::fputs("idle\n", stdout);
      std::fflush(stdout);
      QCoreApplication::quit();
    });
  return app.exec();
}
