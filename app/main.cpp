// Starts the program: the windows that live in separate libraries are made known by type name,
// then start-up runs and the program lives on the main window's events.
#include <QApplication>

#include "cWindowTypes.h"
#include "frmCalculatori.h"
#include "frmMain.h"
#include "modMain.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  registerMainWindowTypes();
  cWindowTypes::add(QStringLiteral("frmMain"), [] { return new frmMain; });
  cWindowTypes::add(QStringLiteral("frmCalculatori"), [] { return new frmCalculatori; });
  const int code = Main();
  if (code >= 0) return code;
  return app.exec();
}
