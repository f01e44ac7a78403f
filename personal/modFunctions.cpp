// The watched-articles store (see modFunctions.h).
#include "modFunctions.h"

#include "ModStaticOptions.h"
#include "cDBItem.h"
#include "cDBMul.h"
#include "cDBRow.h"
#include "cTransaction.h"
#include "clsOptions.h"
#include "modCommon.h"
#include "modMessage.h"
#include "modPersonal.h"

namespace {

// Keeps the watches in table nd, where vid is the version, cid the element and ch the change mark.
// Beware of tid: in nd it holds the act's dt.id, while dt.tid is a number from 1 to 5 that selects
// both the document file and the suffix of the de and ds tables. addWatch stores a watch under a
// version; checkWatchedChanges later looks for its element in the version that dt.lvi names by
// then, and checkWatchedChangesAndTell turns a true result into a message.
QString num(qint64 n) { return QString::number(n); }

// The engine's answer as a whole number, 0 for anything else.
qint64 asNumber(const QVariant& v) {
  bool ok = false;
  const qint64 n = v.toString().trimmed().toLongLong(&ok);
  return ok ? n : 0;
}

// Runs a one-value query and tells a failure apart from "no row".
enum class Answer { Row, NoRow, Failed };
// The query must come without a LIMIT of its own. value is written only for Row. The caller needs
// the three answers because NoRow marks a watch as changed, while Failed must not.
Answer lookUp(cDBMul& db, const QString& sql, int file, QVariant& value) {
  const auto rs = db.ExecQuery(sql + QStringLiteral(" LIMIT 1"), false, qint16(file));
  if (!rs) return Answer::Failed;
  if (rs->Rows().Count() == 0 || rs->Rows().Item(1).Items().Count() == 0) return Answer::NoRow;
  value = rs->Rows().Item(1).Items().Item(1).Value();
  return Answer::Row;
}

}  // namespace

// The order matters: the checks that can refuse the watch come before the deletes, so a refused
// call leaves the earlier watches in place.
bool addWatch(qint32 vid, qint32 cid) {
  cDBMul& db = getOptions().DB();
  const QString v = num(vid);
  const QString e = num(cid);
  if (asNumber(db.GetSingleValue(
          QStringLiteral("SELECT id FROM nd WHERE vid=") + v + QStringLiteral(" AND cid=") + e, 0,
          false)) != 0)
    return true;
  // The number becomes part of a table name and the file to open, so anything outside 1 to 5 is
  // refused. A version that is no act's lvi gives 0 and ends here too.
  const qint64 n = asNumber(db.GetSingleValue(QStringLiteral("SELECT tid FROM dt WHERE lvi=") + v));
  if (n < 1 || n > 5) return false;
  const QString file = num(n);
  const QString label = db.GetSingleValue(QStringLiteral("SELECT tid FROM de") + file +
                                              QStringLiteral(" WHERE id=") + e,
                                          QString(), false, qint16(n))
                            .toString();
  if (label.isEmpty()) return false;
  // Earlier watches of the same element in acts that have an element with this label. The
  // two tables live in different files, so the acts are found first.
  const auto acts = db.ExecQuery(QStringLiteral("SELECT DISTINCT dti FROM de") + file +
                                     QStringLiteral(" WHERE tid=") + sqlText(label),
                                 false, qint16(n));
  if (acts && acts->Rows().Count() > 0) {
    QStringList ids;
    for (const cDBRow& row : acts->Rows()) {
      qint32 id = 0;
      if (personal::toId(row.Items().Item(1).text(), id)) ids << num(id);
    }
    // Moving a watch is a delete here and an insert below. If element 50 is watched under version
    // 7 of act 3 and is now added under version 9, the old row goes and only the one for version 9
    // remains.
    const QString find = QStringLiteral("SELECT id FROM nd WHERE cid=") + e +
                         QStringLiteral(" AND tid IN (") + ids.join(QLatin1Char(',')) +
                         QStringLiteral(")");
    // Several old rows can match, so they are found and deleted one by one until none is left.
    for (;;) {
      const qint64 old = asNumber(db.GetSingleValue(find, 0, false));
      if (old == 0) break;
      // The same watch would be found again: stop at the first delete that fails.
      if (!db.ExecNonQuery(QStringLiteral("DELETE FROM nd WHERE id=") + num(old))) break;
    }
  }
  const qint64 act =
      asNumber(db.GetSingleValue(QStringLiteral("SELECT id FROM dt WHERE lvi=") + v, 0, false));
  // The values go in by position, so a change to the columns of nd must be followed here. A new
  // watch starts with the mark N.
  return db.ExecNonQuery(QStringLiteral("INSERT INTO nd VALUES (NULL,") + num(act) +
                         QStringLiteral(", ") + v + QStringLiteral(",") + e +
                         QStringLiteral(",'N')"));
}

bool stopWatchesOfVersion(qint32 vid) {
  return getOptions().DB().ExecNonQuery(QStringLiteral("DELETE FROM nd WHERE vid=") + num(vid));
}

bool stopWatch(qint32 watchId) {
  return getOptions().DB().ExecNonQuery(QStringLiteral("DELETE FROM nd WHERE id=") + num(watchId),
                                        false);
}

bool checkWatchedChanges() {
  cDBMul& db = getOptions().DB();
  // The LEFT JOIN keeps watches whose act is gone from dt; their ttid comes back null. The alias
  // is needed because both tables have a tid.
  const auto rs = db.ExecQuery(
      QStringLiteral("SELECT nd.*, dt.tid AS ttid, lvi FROM nd LEFT JOIN dt ON nd.tid=dt.id "
                     "ORDER BY dt.tid, vid"),
      false);
  if (!rs || rs->Rows().Count() == 0) return false;
  cTransaction& tr = db.Transaction();
  tr.Begin();
  bool changed = false;
  try {
    for (const cDBRow& row : rs->Rows()) {
      const Items& cells = row.Items();
      qint32 watch = 0;
      if (!personal::toId(cells.Item(QStringLiteral("nd.id")).text(), watch)) continue;
      const QString file = cells.Item(QStringLiteral("ttid")).text().trimmed();
      bool missing = false;
      if (cells.Item(QStringLiteral("ttid")).isNull()) {
        // The act has no row in dt any more.
        missing = true;
      } else {
        qint32 n = 0, lvi = 0, cid = 0;
        if (!personal::toId(file, n) || n < 1 || n > 5 ||
            !personal::toId(cells.Item(QStringLiteral("lvi")).text(), lvi) ||
            !personal::toId(cells.Item(QStringLiteral("nd.cid")).text(), cid))
          continue;
        QVariant eid;
        // For a watch of element 15 in an act with tid 2 and lvi 40 this asks ds2 in file 2 for
        // dvi=40 and eid=15; no row means the element has left the latest version.
        const Answer a =
            lookUp(db,
                   QStringLiteral("SELECT eid  FROM ds") + num(n) + QStringLiteral(" WHERE dvi=") +
                       num(lvi) + QStringLiteral(" AND eid=") + num(cid),
                   n, eid);
        if (a == Answer::Failed) {
          qCWarning(lcPersonal) << "watch" << watch << "not checked:" << db.LastDBError();
          continue;
        }
        missing = a == Answer::NoRow;
      }
      if (!missing) continue;
      // The listing does not filter on ch, so a watch marked in an earlier run counts again.
      changed = true;
      db.ExecNonQuery(QStringLiteral("UPDATE nd SET ch='Y' WHERE id=") + num(watch), false);
    }
  } catch (const AppError& e) {
    qCWarning(lcPersonal) << "watch check broken off:" << e.message();
    if (tr.isStarted()) tr.Rollback();
    return changed;
  }
  tr.Commit();
  return changed;
}

void checkWatchedChangesAndTell() {
  if (checkWatchedChanges())
    showMsgBox(QStringLiteral("Има изменения в наблюдаваните от вас членове."), 0,
               kProgramTitleMarker);
}
