// The list grammar of the update server (see cUpdateList.h).
#include "cUpdateList.h"

#include "AppError.h"
#include "modDateCode.h"

QString cUpdateList::withoutLeadingComment(const QString& text) {
  const qsizetype at = text.indexOf(QLatin1String("-->"));
  // The 5 is the marker's three characters plus two: "<!--x-->\r\nNO" has it at 5 and is cut at
  // 10, leaving "NO".
  return at < 0 ? text : text.mid(at + 5);
}

cUpdateList cUpdateList::parse(const QString& reply) {
  cUpdateList list;
  const QStringList lines = reply.split(QStringLiteral("\r\n"));
  list.oneLine = lines.size() == 1;
  if (list.oneLine && lines.first().startsWith(QLatin1String("NO"), Qt::CaseInsensitive)) {
    list.none = true;
    return list;
  }
  for (const QString& line : lines) {
    if (line.startsWith(QLatin1String("MORE"), Qt::CaseInsensitive)) {
      // With "=" this ends the parse as no update only if no entry or malformed line came before;
      // otherwise the line is passed over, even with a "|" in it.
      if (line.contains(QLatin1Char('=')) && list.entries.isEmpty() && !list.malformed) {
        list.none = true;
        return list;
      }
      continue;
    }
    if (!line.contains(QLatin1Char('|'))) continue;
    const QStringList f = line.split(QLatin1Char('|'));
    Entry e;
    bool sizeOk = false;
    if (f.size() >= 4) {
      e.uid = f[0];
      e.dateCode = f[1];
      e.issue = f[2];
      e.size = f[3].trimmed().toLongLong(&sizeOk);
      try {
        e.date = QDate::fromString(decodeDate(e.dateCode.trimmed()), QStringLiteral("yyyy-MM-dd"));
      } catch (const AppError&) {
        e.date = QDate();
      }
    }
    // Fewer than four fields leave the uid empty, and a decodeDate that threw leaves a null date,
    // so both are counted here.
    if (e.uid.isEmpty() || !e.date.isValid() || !sizeOk || e.size <= 0) {
      ++list.malformed;
      continue;
    }
    list.entries.append(e);
  }
  return list;
}
