// The test program's application (see QtTestApp.h).
#include "QtTestApp.h"

#include <QApplication>

QtTestApp::QtTestApp(const char* name) : m_name(name) {}

QtTestApp::~QtTestApp() = default;

void QtTestApp::SetUp() {
  // QApplication keeps argc and argv for its whole life.
  static int argc = 1;
  static char* argv[] = {nullptr, nullptr};
  argv[0] = m_name.data();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Several files of one program may each register one; the first makes the application.
  if (!QApplication::instance()) m_app = std::make_unique<QApplication>(argc, argv);
}

void QtTestApp::TearDown() { m_app.reset(); }
