// The search statement (see cSearchSQL.h).
#include "cSearchSQL.h"

#include <QHash>

#include "AppError.h"
#include "cDBMul.h"
#include "cSearchQuery.h"
#include "modDateCode.h"

namespace {

// Builds one SELECT by first running smaller queries and writing the ids they return into it as
// literal lists. The acts (tp 1) and the other documents are gathered separately: H takes version
// ids, G takes dt ids, and the two SELECTs are joined by UNION. Each query is noted in statements
// before it runs, and one that fails ends the whole build with no statement. The text must already
// pass the query check, as nothing here tests it.
QString file(const char* pattern, int k) { return QString::fromLatin1(pattern).arg(k); }

}  // namespace

// The set answers whether an id is known, the list keeps the order; both must change together.
bool cSearchSQL::IdList::add(qint64 id) {
  if (seen.contains(id)) return false;
  seen.insert(id);
  order.append(id);
  return true;
}

QString cSearchSQL::IdList::joined() const {
  QString out;
  out.reserve(order.size() * 7);
  for (qsizetype i = 0; i < order.size(); ++i) {
    if (i) out += QLatin1Char(',');
    out += QString::number(order.at(i));
  }
  return out;
}

QString cSearchSQL::joinArray(const QString& separator, const QList<qint32>& values,
                              qint32 lastIndex) {
  // An index past the end is cut to the last value: for 4 and 9 with lastIndex 5 the result is
  // "4,9". An empty list gives -1, so the loop does not run and the text stays empty.
  const qsizetype last =
      lastIndex < 0 ? values.size() - 1 : qMin<qsizetype>(lastIndex, values.size() - 1);
  QString out;
  for (qsizetype i = 0; i <= last; ++i) out += QString::number(values.at(i)) + separator;
  out.chop(separator.size());
  return out;
}

bool cSearchSQL::addIds(IdList& ids, const QString& sql, int fileNo) {
  // Noted before it runs, so after a failure the failed query is the last entry.
  statements.append({fileNo, sql});
  const std::optional<cRecordSet> rs = m_db.ExecQuery(sql, false, qint16(fileNo));
  if (!rs) return false;
  for (const cDBRow& row : rs->Rows()) {
    bool ok = false;
    const qint64 id = row.Items().Item(1).text().toLongLong(&ok);
    // A cell that is no whole number is passed over, so joined() can only write numbers and commas
    // into later SQL.
    if (ok) ids.add(id);
  }
  return true;
}

// Under a past date an act's latest version may be dated after it and would be dropped by
// the final condition: the act is found by its title in the version in force on that day.
bool cSearchSQL::titleHitsInForce(IdList& hits, const QString& titleCondition, const Options& o) {
  const QString sql =
      QStringLiteral(
          "SELECT dv.dti AS dti, dv.id AS docid, dv.vtd AS vtd FROM dt LEFT JOIN dv "
          "ON dv.dti=dt.id WHERE dt.tp='1' AND ") +
      titleCondition + QStringLiteral(" AND dv.id IS NOT NULL AND vtd IS NOT NULL AND vtd<>''") +
      o.sLawDateWhere;
  statements.append({0, sql});
  const std::optional<cRecordSet> rs = m_db.ExecQuery(sql, false, 0);
  if (!rs) return false;
  struct Best {
    qint64 id;
    QString vtd;
  };
  // The hash has no order of its own; this list keeps the acts in the order their first row came.
  QList<qint64> acts;
  QHash<qint64, Best> best;
  for (const cDBRow& row : rs->Rows()) {
    bool okAct = false, okId = false;
    const qint64 act = row.Items().Item(1).text().toLongLong(&okAct);
    const qint64 id = row.Items().Item(2).text().toLongLong(&okId);
    if (!okAct || !okId) continue;
    const QString vtd = row.Items().Item(3).text();
    // The greatest vtd, compared as text, wins for each act, and on a tie the higher id. Rows (8,
    // "a1"), (11, "a1") and (9, "a0") of one act leave 11.
    auto it = best.find(act);
    if (it == best.end()) {
      acts.append(act);
      best.insert(act, {id, vtd});
    } else if (vtd > it->vtd || (vtd == it->vtd && id > it->id)) {
      *it = {id, vtd};
    }
  }
  for (qint64 act : acts) hits.add(best.value(act).id);
  return true;
}

std::optional<QString> cSearchSQL::buildSearchSQL(const Options& o) {
  statements.clear();
  try {
    // Categories.
    QString C;
    // Without categories C stays empty and both parts leave the condition out. With categories
    // that hold no document C is still set, with an empty list, so the choice is not silently
    // dropped.
    if (!o.categoryIds.isEmpty()) {
      IdList docs;
      if (!addIds(
              docs,
              QStringLiteral("SELECT DISTINCT did FROM dc WHERE ") + QStringLiteral(" cid IN (") +
                  joinArray(QStringLiteral(","), o.categoryIds, qint32(o.categoryIds.size()) - 1) +
                  QStringLiteral(" ) "),
              0))
        return std::nullopt;
      C = QStringLiteral(" IN ( ") + docs.joined() + QStringLiteral(" ) ");
    }
    const QString T =
        cSearchQuery::buildLikeCondition(o.text, QStringLiteral("dt.tt, dt.ar, dt.st"));
    // Encoded once for both parts, which compare different columns (vtd and dt.dt) with the same
    // codes. An AppError raised here ends in the catch below.
    const QString from = encodeDate(o.fromDate);
    const QString to = encodeDate(o.toDate);

    // Acts.
    QString actPart;
    // With neither flag set no act is looked for and the statement consists of the other documents
    // alone.
    if (o.repealedOnly || o.inForceOnly) {
      // UNION matches columns by position, so these six must keep the order of the select for the
      // other documents.
      const QString select = QStringLiteral(
          "SELECT DISTINCT dt.id AS titid, dv.id AS docid, dv, dt.tt AS tt, dv.vtd AS dt, dt.tp AS "
          "tp");
      const QString fromClause = o.lastVersionsOnly
                                     ? QStringLiteral(" FROM dt LEFT JOIN dv ON dt.lvi=dv.id ")
                                     : QStringLiteral(" FROM dt LEFT JOIN dv ON dt.id=dv.dti ");
      // Each piece opens with AND, so WA can only follow a condition; here that is the list of
      // version ids.
      QString WA;
      if (!o.fromDate.isEmpty())
        WA += QStringLiteral(" AND (vtd >='") + from + QStringLiteral("' OR vtd IS NULL) ");
      if (!o.toDate.isEmpty())
        WA += QStringLiteral(" AND (vtd <='") + to + QStringLiteral("' OR vtd IS NULL) ");
      if (o.bIsSetDate) WA += o.sLawDateWhere;
      if (!C.isEmpty()) WA += QStringLiteral(" AND dt.id ") + C;
      // The state of a version is tested only when exactly one of the two flags is set; with both
      // on, every state passes.
      if (o.repealedOnly && !o.inForceOnly) WA += QStringLiteral(" AND dv.st='5' ");
      if (o.inForceOnly && !o.repealedOnly) WA += QStringLiteral(" AND dv.st<>'5' ");
      WA += QStringLiteral(" AND dt.tp=1 AND dv.id IS NOT NULL ");

      IdList H;
      if (o.titlesOnly) {
        if (o.bIsSetDate) {
          if (!titleHitsInForce(H, T, o)) return std::nullopt;
        } else if (!addIds(H, QStringLiteral("SELECT DISTINCT lvi FROM dt WHERE tp='1' AND ") + T,
                           0)) {
          return std::nullopt;
        }
      } else {
        // The acts whose tid is k have their text in file k: for k = 3 the tables are ds3 and de3.
        // L holds lvi or id depending on lastVersionsOnly, and the query below must compare it
        // with dvi or dti to match.
        for (int k = 1; k <= 5; ++k) {
          IdList L;
          const QString candidates =
              o.lastVersionsOnly ? file("SELECT DISTINCT lvi FROM dt WHERE tp='1' AND tid=%1", k)
                                 : file("SELECT DISTINCT id FROM dt WHERE tp='1' AND tid=%1", k);
          if (!addIds(L, candidates, 0)) return std::nullopt;
          // A file without candidates is not queried at all.
          if (L.order.isEmpty()) continue;
          const QString E = cSearchQuery::buildLikeCondition(o.text, file("de%1.ct, de%1.tt", k));
          // The file number is filled in before E is joined on. E holds typed text between percent
          // signs, so a term "1" gives '%1%', in which arg would take "%1" for its place marker.
          const QString sql = QStringLiteral("SELECT DISTINCT dvi AS docid ") +
                              file(" FROM ds%1 LEFT JOIN de%1 ON eid=de%1.id WHERE ", k) + E +
                              QStringLiteral(" AND dvi IS NOT NULL and dti IS NOT NULL AND ") +
                              (o.lastVersionsOnly ? QStringLiteral("dvi") : QStringLiteral("dti")) +
                              QStringLiteral(" IN (") + L.joined() + QStringLiteral(")");
          if (!addIds(H, sql, k)) return std::nullopt;
        }
        // Title hits; ids already gathered are passed over in memory.
        if (o.bIsSetDate) {
          if (!titleHitsInForce(H, T, o)) return std::nullopt;
        } else if (!addIds(H,
                           QStringLiteral("SELECT DISTINCT lvi AS docid ") +
                               QStringLiteral(" FROM dt WHERE tp='1' AND ") + T,
                           0)) {
          return std::nullopt;
        }
      }
      // Without hits the part stays empty, and the UNION falls away with it.
      if (!H.order.isEmpty())
        actPart = select + fromClause + QStringLiteral(" WHERE dv.id IN (") + H.joined() +
                  QStringLiteral(") ") + WA;
    }

    // Other documents.
    const QString select = QStringLiteral(
        "SELECT DISTINCT dt.id AS titid, lvi AS docid, dt.st AS dv, dt.tt AS tt, dt.dt AS dt, "
        "dt.tp AS tp ");
    const QString fromClause = QStringLiteral(" FROM dt ");
    QString WO = QStringLiteral("  ");
    if (!C.isEmpty()) WO += QStringLiteral(" AND dt.id ") + C;
    if (!o.fromDate.isEmpty())
      WO += QStringLiteral(" AND (dt.dt >='") + from + QStringLiteral("' OR dt.dt IS NULL) ");
    if (!o.toDate.isEmpty())
      WO += QStringLiteral(" AND (dt.dt <='") + to + QStringLiteral("' OR dt.dt IS NULL) ");
    if (o.bIsSetDate) WO += o.sDocDateWhere;
    // Keeps the acts out, so the two halves of the UNION cannot name the same dt row.
    WO += QStringLiteral("  AND dt.tp<>1 ");

    QString otherPart;
    if (o.titlesOnly) {
      // Titles lie in file 0 itself, so T goes straight into the statement and no ids are
      // gathered.
      otherPart = select + QStringLiteral(" ") + fromClause + QStringLiteral(" WHERE ") +
                  QStringLiteral(" ( ") + T + QStringLiteral(" ) ") + WO +
                  QStringLiteral(" GROUP BY titid ");
    } else {
      IdList G;
      for (int k = 1; k <= 5; ++k) {
        IdList D;
        // Dates and categories already narrow the candidates here, before the text of file k is
        // searched. WO opens with AND and so needs the tid condition before it.
        if (!addIds(D, file("SELECT DISTINCT id FROM dt WHERE tid=%1 ", k) + WO, 0))
          return std::nullopt;
        if (D.order.isEmpty()) continue;
        const QString F = cSearchQuery::buildLikeCondition(o.text, file("de%1.ct", k));
        if (!addIds(G,
                    QStringLiteral("SELECT DISTINCT dti AS titid ") +
                        file(" FROM de%1 WHERE dti IN (", k) + D.joined() +
                        QStringLiteral(") AND ") + F,
                    k))
          return std::nullopt;
      }
      if (!addIds(G,
                  QStringLiteral("SELECT DISTINCT id AS titid FROM dt WHERE ") + T +
                      QStringLiteral(" ") + WO,
                  0))
        return std::nullopt;
      // Written even when G is empty, unlike the acts part, so there is always a SELECT to return.
      otherPart = select + fromClause + QStringLiteral(" WHERE ") + QStringLiteral(" id IN (") +
                  G.joined() + QStringLiteral(") ") + WO;
    }

    QString statement =
        actPart.trimmed().isEmpty() ? otherPart : actPart + QStringLiteral(" UNION ") + otherPart;
    // Added after the UNION so that acts and other documents are sorted together.
    statement += QStringLiteral(" ORDER BY dt DESC, dt.tt ASC");
    return statement;
  } catch (const AppError&) {
    // A date that is no date: the search cannot be built.
    return std::nullopt;
  }
}
