// mrvdb [--doc K] OUT.db SOURCE.sql...: builds a database from UTF-8 SQL sources through the
// bridge; with --doc K the shipped schema of document file K goes first.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "Fixture.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  int docFile = -1;
  if (!args.isEmpty() && args[0] == QLatin1String("--doc")) {
    bool ok = false;
    docFile = args.size() > 1 ? args[1].toInt(&ok) : -1;
    if (!ok || docFile < 0 || docFile > 5) docFile = -2;
    args = args.mid(2);
  }
  if (docFile == -2 || args.size() < (docFile < 0 ? 2 : 1)) {
    std::fprintf(stderr, "usage: mrvdb [--doc 0..5] OUT.db SOURCE.sql...\n");
    return 2;
  }
  QString error;
  const bool built = docFile < 0
                         ? mrv::fixture::buildDatabase(args[0], args.mid(1), &error)
                         : mrv::fixture::buildDocumentFile(args[0], docFile, args.mid(1), &error);
  if (!built) {
    std::fprintf(stderr, "mrvdb: %s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
