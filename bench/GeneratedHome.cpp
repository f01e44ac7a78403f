// A program folder for a bench with a generated document database.
#include "GeneratedHome.h"

#include <QDir>

#include "ModStaticOptions.h"

GeneratedHome::GeneratedHome(const mrv::fixture::GenOptions& options) {
  qputenv("MAROVINTA_HOME", m_dir.path().toUtf8());
  QDir(m_dir.path()).mkpath(QStringLiteral("DB"));
  gDBPath = m_dir.filePath(QStringLiteral("DB/MrvDb.db"));
  QString error;
  if (!mrv::fixture::generateDocumentDatabase(gDBPath, options, &error))
    qFatal("%s", qPrintable(error));
}
