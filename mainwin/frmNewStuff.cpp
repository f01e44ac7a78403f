// The new-documents window (see frmNewStuff.h). The period comes from the real date: a past date
// in force does not narrow what arrived.
#include "frmNewStuff.h"

#include <QIcon>
#include <QPushButton>
#include <QTreeWidget>

#include "AppError.h"
#include "FormDesign.h"
#include "IInfoForm.h"
#include "ModStaticOptions.h"
#include "cDBMul.h"
#include "clsOptions.h"
#include "modCommon.h"
#include "modDateCode.h"

namespace {

const QString kEmptyText = QStringLiteral("Нямате нови документи от изминалият месец");

// Positions count from 1, in the order of the SELECT list. A row with fewer columns gives an empty
// string for a missing one.
QString cell(const cDBRow& row, int position) {
  const Items& items = row.Items();
  return position <= items.Count() ? items.Item(position).text() : QString();
}

}  // namespace

frmNewStuff::frmNewStuff(QWidget* parent) : cTransientDocList(parent) {
  setObjectName(QStringLiteral("frmNewStuff"));
  setWindowTitle(QStringLiteral("Нови документи"));
}

void frmNewStuff::setTexts() {
  setWindowIcon(QIcon());
  cmdOpen->setText(FormDesign::text(QStringLiteral("TXT_OPEN")));
  Command1->setText(FormDesign::text(QStringLiteral("TXT_CANCEL")));
}

// Both ends belong to the period, since the query compares with >= and <=. addMonths falls back to
// the last day of a shorter month: for 2024-03-31 the period runs from 2024-02-29 to 2024-04-01.
QPair<QString, QString> frmNewStuff::period(const QDate& today) {
  const QString fmt = QStringLiteral("yyyy-MM-dd");
  return {encodeDate(today.addMonths(-1).toString(fmt)),
          encodeDate(today.addDays(1).toString(fmt))};
}

// The issue of the other documents is the number 0, not the text '0': SQLite 3 sorts every text
// above every number, which would put that group first instead of last within its date.
QString frmNewStuff::buildQuery(const QString& from, const QString& to) {
  const QString f = from;
  const QString t = to;
  // Both halves must keep the same six columns in this order, because buildTree reads them by
  // position. The first half names vtd as dt, so the closing ORDER BY sorts the two halves
  // together by one date column.
  return QStringLiteral("SELECT DISTINCT dv.id AS dvi, tt, vtd as dt, tp, dv, dv.st AS st ") +
         QStringLiteral(" ") + QStringLiteral("FROM dt LEFT JOIN dv ON dt.id=dti ") +
         QStringLiteral(" ") + QStringLiteral("WHERE dt.tp=1 AND vtd>=") + sqlText(f) +
         QStringLiteral(" AND vtd<=") + sqlText(t) +
         QStringLiteral(" AND lvi<>0 AND vtd IS NOT NULL AND vtd<>'' ") +
         QStringLiteral(" UNION ") +
         QStringLiteral("SELECT DISTINCT dt.id AS dvi, tt, dt, tp, 0 AS dv, dt.st AS st ") +
         QStringLiteral(" ") + QStringLiteral(" FROM dt ") + QStringLiteral(" ") +
         QStringLiteral(" WHERE tp <> 1  AND dt>=") + sqlText(f) + QStringLiteral(" AND dt<=") +
         sqlText(t) + QStringLiteral(" AND dt IS NOT NULL AND dt<>'' ") +
         QStringLiteral(" ORDER BY dt DESC, dv DESC, tt ASC");
}

void frmNewStuff::buildTree() {
  startBuild();
  std::optional<cRecordSet> result;
  try {
    const auto [from, to] = period(QDate::currentDate());
    result = getOptions().DB().ExecQuery(buildQuery(from, to), true, 0);
  } catch (const AppError&) {
    // A failed query leaves no result, so the tree gets no rows but finishBuild still runs to
    // match startBuild.
    result.reset();
  }
  if (result) {
    QString prevDate;
    int prevIssue = 0;
    QString groupKey;
    QTreeWidgetItem* firstGroup = nullptr;
    for (const cDBRow& row : result->Rows()) {
      const QString dvi = cell(row, 1);
      const QString tt = cell(row, 2);
      const QString dt = cell(row, 3);
      const QString tp = cell(row, 4);
      const QString dv = cell(row, 5);
      const QString st = cell(row, 6);
      // Comparing with the previous row alone is enough only because the query sorts by date and
      // then issue, which keeps the rows of a group together.
      if (dt != prevDate || dv.toInt() != prevIssue) {
        try {
          const QString longDate = decodeDate(dt, true);
          // Issue 45 gives "ДВ. 45 от" and the date; issue 0, set by the query's second half,
          // gives the date alone.
          const QString text = dv != QLatin1String("0")
                                   ? QStringLiteral("ДВ. ") + dv + QStringLiteral(" от ") + longDate
                                   : longDate;
          QTreeWidgetItem* group = addNode(QString(), QLatin1Char('K') + dt + dv, text);
          if (group && !firstGroup) firstGroup = group;
        } catch (const AppError&) {
        }
        // These also move on when decodeDate throws, so the next row of the same group doesn't try
        // the heading again.
        prevDate = dt;
        prevIssue = dv.toInt();
        groupKey = QLatin1Char('K') + prevDate + QString::number(prevIssue);
      }
      // The letter and number decide what openEntry opens. With dvi 120 and st 85, type 1 gives
      // V120, type 7 gives T85 and any other type gives T120.
      QString key;
      if (tp == QLatin1String("1"))
        key = QLatin1Char('V') + dvi;
      else if (tp == QLatin1String("7"))
        key = QLatin1Char('T') + st;
      else
        key = QLatin1Char('T') + dvi;
      addNode(groupKey, key, tt, tp);
    }
    // Dates sort in descending order, so the first group added is the newest.
    if (firstGroup) firstGroup->setExpanded(true);
  }
  finishBuild(kEmptyText);
}

// Group headings carry keys that begin with K, and only the rows under them count as entries.
bool frmNewStuff::isEntryKey(const QString& key) const {
  return !key.isEmpty() && !key.startsWith(QLatin1Char('K'));
}

bool frmNewStuff::openEntry(const QTreeWidgetItem* item) {
  const QString key = keyOf(item);
  bool ok = false;
  const qint32 id = key.mid(1).toInt(&ok);
  // A key with no number after its letter, such as T from an empty st, opens nothing.
  if (!ok) return false;
  IInfoForm* info = gInfoForm();
  if (!info) return false;
  // A V key is passed on whole, while T85 becomes D85.
  QString sTag = key.startsWith(QLatin1Char('V')) ? key : QStringLiteral("D") + QString::number(id);
  try {
    info->docNavigate(id, sTag, tagOf(item), QStringLiteral("top"), QString(), 0);
  } catch (const AppError&) {
  }
  // True means that navigation was tried, even if it ended in an AppError.
  return true;
}
