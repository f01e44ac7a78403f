// The text-only page of a window's document, rendered from its tag and type.
#include "cTextOnlyPage.h"

#include "cActPage.h"
#include "cTextPage.h"

QString cTextOnlyPage::render(cDBMul& db, const QString& tag, const QString& sType) {
  if (tag.size() < 2) return QString();
  const qint32 n = cPageConventions::parseId(tag.mid(1));
  if (n <= 0) return QString();
  if (sType == QLatin1String("1")) {
    cActPage::VersionInfo info;
    return cActPage::renderVersion(db, n, true, info);
  }
  QString sDate;
  return cTextPage::renderSingleDocument(db, n, sType, true, sDate);
}
