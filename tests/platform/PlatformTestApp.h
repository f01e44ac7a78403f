// The one QApplication of the platform tests, made on first use (offscreen).
#pragma once

#include <QApplication>

inline QApplication* platformTestApp() {
  static int argc = 1;
  static char name[] = "test_platform_browser";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return app;
}
