// mrvdb OUT.db SOURCE.sql...: builds a database from UTF-8 SQL sources through the bridge.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "Fixture.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: mrvdb OUT.db SOURCE.sql...\n");
    return 2;
  }
  QString error;
  if (!mrv::fixture::buildDatabase(args[0], args.mid(1), &error)) {
    std::fprintf(stderr, "mrvdb: %s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
