// The program's title and version and the state of its document database (see ProgramInfo.h).
#include "ProgramInfo.h"

#include <QCoreApplication>
#include <QStringList>

#include "AppError.h"
#include "ModStaticOptions.h"
#include "cDBMul.h"
#include "clsOptions.h"
#include "modDateCode.h"

namespace {

// Reads the database state with one single-value query per call, caching nothing, so the texts
// follow the database as it stands. issueLine and countLine put these values into a pattern given
// by the caller.
const char kBuiltInVersion[] = "6.0.0";
// Also the marker by which issueLine tells an empty table from an unreadable stored date.
const char kDefaultDate[] = "0000-00-00";

QString singleValue(const char* sql, const char* defaultValue) {
  return getOptions()
      .DB()
      .GetSingleValue(QLatin1String(sql), QString::fromLatin1(defaultValue))
      .toString();
}

}  // namespace

QString ProgramInfo::title() { return QStringLiteral("Маровинта"); }

QString ProgramInfo::version() {
  const QString set = QCoreApplication::applicationVersion();
  return set.isEmpty() ? QString::fromLatin1(kBuiltInVersion) : set;
}

// "6.0.0" gives "0"; a version without dots is returned whole.
QString ProgramInfo::revision() { return version().split(QLatin1Char('.')).constLast(); }

QString ProgramInfo::latestIssue() {
  return singleValue("SELECT dv FROM dv ORDER BY vtd DESC", "0");
}

QString ProgramInfo::latestIssueDate() {
  return singleValue("SELECT vtd FROM dv ORDER BY vtd DESC", kDefaultDate);
}

QString ProgramInfo::documentCount() {
  // Rows whose lvi is 0 or NULL are not counted.
  return singleValue("SELECT count(id) FROM dt WHERE lvi<>0", "0");
}

QString ProgramInfo::issueLine(const QString& pattern) {
  const QString issue = latestIssue();
  const QString code = latestIssueDate();
  QString date;
  try {
    // If decoding the default date throws, date stays empty and "%date" is replaced by nothing;
    // any other failing code is thrown on to the caller.
    date = decodeDate(code, true);
  } catch (const AppError&) {
    // The default of an empty table is no stored date: it must not stop the program.
    if (code != QLatin1String(kDefaultDate)) throw;
  }
  QString line = pattern;
  line.replace(QStringLiteral("%dv"), issue, Qt::CaseInsensitive);
  line.replace(QStringLiteral("%date"), date, Qt::CaseInsensitive);
  return line;
}

QString ProgramInfo::countLine(const QString& pattern) {
  QString line = pattern;
  line.replace(QStringLiteral("%cnt"), documentCount(), Qt::CaseInsensitive);
  return line;
}
