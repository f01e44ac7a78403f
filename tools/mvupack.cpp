// mvupack OUT.mvu SCRIPT.sql...: builds an update package from UTF-8 script texts, one update
// script per text, named after it with ".upd", in the order given.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "UpdatePackageBuilder.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() < 2) {
    std::fprintf(
        stderr,
        "usage: mvupack OUT.mvu SCRIPT.sql...\n"
        "  a script text holds \"-- mvu chain: <last id>\", \"-- mvu update: uti|cdt\",\n"
        "  \"-- mvu file: id|tid|nm|fn|tp|content path\" lines and statements ending in ';'\n");
    return 2;
  }
  QList<QPair<QString, QByteArray>> entries;
  for (const QString& path : args.mid(1)) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "mvupack: cannot read %s\n", qPrintable(path));
      return 1;
    }
    mrv::packer::Script script;
    QString error;
    if (!mrv::packer::parseScriptText(QString::fromUtf8(in.readAll()), QFileInfo(path).path(),
                                      &script, &error)) {
      std::fprintf(stderr, "mvupack: %s: %s\n", qPrintable(path), qPrintable(error));
      return 1;
    }
    // Key bytes from the update line, so the same text always gives the same package.
    const QByteArray h = QCryptographicHash::hash(script.update, QCryptographicHash::Sha1);
    const QByteArray bytes = mrv::packer::buildScript(script, uint8_t(h[0]), uint8_t(h[1]), &error);
    if (bytes.isEmpty()) {
      std::fprintf(stderr, "mvupack: %s: %s\n", qPrintable(path), qPrintable(error));
      return 1;
    }
    entries.append({QFileInfo(path).completeBaseName() + QStringLiteral(".upd"), bytes});
  }
  QFile out(args[0]);
  const QByteArray zip = mrv::packer::storedZip(entries);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(zip) != zip.size()) {
    std::fprintf(stderr, "mvupack: cannot write %s\n", qPrintable(args[0]));
    return 1;
  }
  return 0;
}
