// libFuzzer target of the zip reader: any bytes as a package, opened and extracted into a folder
// of its own. Nothing may crash, overread or be written outside that folder.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "clsZip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int argc = 1;
  static char name[] = "zip_fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  static QTemporaryDir work;
  const QString package = work.filePath(QStringLiteral("p.mvu"));
  const QString out = work.filePath(QStringLiteral("out"));
  {
    QFile f(package);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  clsZip::setBlockSizeForTesting(size % 2 ? 64 : 0);
  clsZip zip;
  if (zip.OpenZip(package)) zip.Extract(out, size % 3 != 0, true);
  zip.CloseZip();
  // Only the folder itself may have been written to.
  const QStringList left =
      QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const QString& n : left)
    if (n != QLatin1String("p.mvu") && n != QLatin1String("out")) __builtin_trap();
  QDir(out).removeRecursively();
  return 0;
}
