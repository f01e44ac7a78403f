// The opened-documents window (see frmOtvarqniDokumenti.h). Each showing also purges the history
// rows older than one month before the as-of day.
#include "frmOtvarqniDokumenti.h"

#include <QIcon>
#include <QPushButton>
#include <QTreeWidget>

#include "AppError.h"
#include "FormDesign.h"
#include "IInfoForm.h"
#include "IMainForm.h"
#include "ModStaticOptions.h"
#include "cDB.h"
#include "cDBMul.h"
#include "clsOptions.h"
#include "modCommon.h"
#include "modDateCode.h"
#include "modDocLookups.h"

namespace {

// Lists the rows of the od table as a tree, with one node per day and one entry per row, and
// reopens the document behind a chosen entry. buildTree purges old rows first, then reads the rest
// newest day first, so that day nodes and openers are in the tree before the entries that hang
// under them. A node's key carries the row id and its tag the row's tp; openEntry takes both back
// from the node and reads the document number from the table again.
const QString kEmptyText = QStringLiteral("Не сте отваряли документи досега");

// Positions count from 1, in the order of the SELECT list. A row that is too short gives an empty
// text, which toInt() then turns into 0.
QString cell(const cDBRow& row, int position) {
  const Items& items = row.Items();
  return position <= items.Count() ? items.Item(position).text() : QString();
}

// The as-of day of the main window: today, or the past date while one is in force.
QDate asOfDate() {
  if (IMainForm* main = gMainForm()) {
    const QDate d = QDate::fromString(main->todDate, QStringLiteral("yyyy-MM-dd"));
    if (d.isValid()) return d;
  }
  return QDate::currentDate();
}

}  // namespace

frmOtvarqniDokumenti::frmOtvarqniDokumenti(QWidget* parent) : cTransientDocList(parent) {
  setObjectName(QStringLiteral("frmOtvarqniDokumenti"));
  setWindowTitle(QStringLiteral("Отваряни документи"));
}

void frmOtvarqniDokumenti::setTexts() {
  setWindowIcon(QIcon());
  setWindowTitle(FormDesign::text(QStringLiteral("TXT_OPENED_DOCS_TITLE")));
  cmdOpen->setText(FormDesign::text(QStringLiteral("TXT_OPEN")));
  Command1->setText(FormDesign::text(QStringLiteral("TXT_CANCEL")));
}

QString frmOtvarqniDokumenti::purgeLimit(const QDate& asOf) {
  // addMonths stops at the end of a shorter month: 2024-03-31 gives 2024-02-29. Rows of that day
  // itself stay, since purge deletes strictly smaller codes. The codes must therefore sort as text
  // in date order.
  return encodeDate(asOf.addMonths(-1).toString(QStringLiteral("yyyy-MM-dd")));
}

void frmOtvarqniDokumenti::purge() {
  cDB* db = getOptions().UserDB();
  if (!db) return;
  try {
    // A failed delete is ignored, so the list is still built, with the old rows in it.
    db->ExecNonQuery(QStringLiteral("DELETE FROM od WHERE dt<") + sqlText(purgeLimit(asOfDate())),
                     true);
  } catch (const AppError&) {
  }
}

void frmOtvarqniDokumenti::buildTree() {
  startBuild();
  purge();
  std::optional<cRecordSet> result;
  if (cDB* db = getOptions().UserDB()) {
    try {
      // Within a day, pid ASC puts an opener ahead of what was opened from it, provided ids grow
      // with time. Rows 5 (pid 0), 7 (pid 5) and 9 (pid 7) come in that order, so K5 exists when 7
      // needs it and K7 when 9 does.
      result = db->ExecQuery(
          QStringLiteral("SELECT id, dvi, tp, dt, pid FROM od ORDER BY dt DESC, pid ASC, id DESC"),
          true);
    } catch (const AppError&) {
      result.reset();
    }
  }
  if (result) {
    QString prevDay;
    QTreeWidgetItem* firstDay = nullptr;
    for (const cDBRow& row : result->Rows()) {
      const QString id = cell(row, 1);
      const qint32 dvi = cell(row, 2).toInt();
      const QString tp = cell(row, 3);
      const QString dt = cell(row, 4);
      const qint32 pid = cell(row, 5).toInt();
      QString parentKey;
      try {
        if (dt != prevDay) {
          QTreeWidgetItem* day =
              addNode(QString(), QLatin1Char('D') + dt, decodeDate(dt, true), QString());
          if (day && !firstDay) firstDay = day;
          prevDay = dt;
          parentKey = QLatin1Char('D') + dt;
        } else {
          parentKey = QLatin1Char('D') + prevDay;
          // An opener of an older day or a purged row has no node here: the entry goes under
          // its day instead of being left out.
          const QString opener = QStringLiteral("K") + QString::number(pid);
          if (pid != 0 && node(opener)) parentKey = opener;
        }
        // tp decides how dvi is read: "1" makes it a version id, anything else a document id.
        // openEntry makes the same choice from the tag.
        const QString title =
            tp == QLatin1String("1") ? GetDocTitleByVerid(dvi) : GetDocTitleByid(dvi);
        addNode(parentKey, QLatin1Char('K') + id, QStringLiteral("> ") + title, tp);
      } catch (const AppError&) {
        prevDay = dt;
      }
    }
    if (firstDay) firstDay->setExpanded(true);
  }
  finishBuild(kEmptyText);
}

bool frmOtvarqniDokumenti::isEntryKey(const QString& key) const {
  // Day nodes have keys starting with D, so they are not entries.
  return key.startsWith(QLatin1Char('K'));
}

bool frmOtvarqniDokumenti::openEntry(const QTreeWidgetItem* item) {
  bool ok = false;
  const qint32 id = keyOf(item).mid(1).toInt(&ok);
  cDB* db = getOptions().UserDB();
  if (!ok || !db) return false;
  // The row may have been purged since the tree was built; a result that is empty, not a number or
  // 0 ends the call with false.
  const qint32 dvi =
      db->GetSingleValue(QStringLiteral("SELECT dvi FROM od WHERE id=") + QString::number(id),
                         QString(), true)
          .toString()
          .toInt(&ok);
  if (!ok || dvi == 0) return false;
  IInfoForm* info = gInfoForm();
  if (!info) return false;
  const QString tag = tagOf(item);
  QString sTag = (tag == QLatin1String("1") ? QStringLiteral("V") : QStringLiteral("D")) +
                 QString::number(dvi);
  try {
    info->docNavigate(dvi, sTag, tag, QStringLiteral("top"), QString(), 0);
  } catch (const AppError&) {
  }
  return true;
}
