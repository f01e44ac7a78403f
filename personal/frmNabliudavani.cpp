// The watch list window (see frmNabliudavani.h). Statements on the watches go to document file 0;
// ids in keys are read as whole numbers.
#include "frmNabliudavani.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "FormDesign.h"
#include "IMainForm.h"
#include "ModStaticOptions.h"
#include "Twips.h"
#include "cDBItem.h"
#include "cDBMul.h"
#include "cDBRow.h"
#include "cKeyedTree.h"
#include "cTypeAhead.h"
#include "clsOptions.h"
#include "frmNabliuda.h"
#include "modCommon.h"
#include "modFunctions.h"
#include "modMessage.h"
#include "modPersonal.h"

using personal::idInKey;

namespace {

// The brackets keep the OR terms together when the text is joined with AND. The spaces at both
// ends matter too: the watched query adds it straight after "AND" and puts "ORDER BY" straight
// behind it.
const QString kTitleCondition = QStringLiteral(
    " (tt LIKE '%ЗАКОН' OR tt LIKE 'ЗАКОН%' OR tt LIKE 'НАРЕДБА%' OR"
    " tt LIKE '%КОДЕКС' OR tt LIKE 'КОДЕКС%' OR tt LIKE 'ПРАВИЛНИК%' OR tt LIKE '%ПРАВИЛНИК') ");

void setPointer(int pointer) {
  if (IMainForm* m = gMainForm()) m->setMousePointer(pointer);
}

}  // namespace

// Without a parent the window hangs on the main form's window, if there is one. The widgets are
// built first, then connected and filtered, and the list of watched acts is filled last.
frmNabliudavani::frmNabliudavani(QWidget* parent)
    : QWidget(parent ? parent : (gMainForm() ? gMainForm()->window() : nullptr),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                  Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmNabliudavani"));
  // Closing destroys the window, so methods that show a message, run the picker or let messages
  // through hold a QPointer to it and test that before touching members again.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Наблюдавани документи и членове"));
  FormDesign::setClientSize(this, 8610, 6120);
  Label4 =
      FormDesign::add<QLabel>(this, "Label4", 120, 120, 7215, 255,
                              QStringLiteral("Наблюдавани актове и техните членове / параграфи"));
  lstNDocuments = cKeyedTree::makeList(this, "lstNDocuments", 60, 360, 7215, 2235,
                                       QStringLiteral("Наблюдавани Документи"));
  lstChlens =
      cKeyedTree::makeList(this, "lstChlens", 7320, 360, 1215, 2235, QStringLiteral("Членове"));
  cmdAdd =
      FormDesign::add<QPushButton>(this, "cmdAdd", 240, 2820, 1995, 375, QStringLiteral("Добави"));
  cmdSpriNabl = FormDesign::add<QPushButton>(this, "cmdSpriNabl", 2700, 2820, 2115, 375,
                                             QStringLiteral("Спри набюдението"));
  cmdSpriNabl->setEnabled(false);
  cmdExit =
      FormDesign::add<QPushButton>(this, "cmdExit", 7020, 2820, 1335, 375, QStringLiteral("Изход"));
  Label1 = FormDesign::add<QLabel>(this, "Label1", 120, 3420, 3915, 255,
                                   QStringLiteral("Първоначално набюдавана версия"));
  Label2 = FormDesign::add<QLabel>(this, "Label2", 4380, 3420, 3135, 255,
                                   QStringLiteral("Последна версия"));
  txtOld = FormDesign::add<QPlainTextEdit>(this, "txtOld", 60, 3660, 4215, 2355);
  txtNew = FormDesign::add<QPlainTextEdit>(this, "txtNew", 4320, 3660, 4215, 2355);
  for (QPlainTextEdit* t : {txtOld, txtNew}) {
    t->setReadOnly(true);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
  typeAhead = new cTypeAhead(lstNDocuments);

  connect(cmdAdd, &QPushButton::clicked, this, &frmNabliudavani::cmdAdd_Click);
  connect(cmdSpriNabl, &QPushButton::clicked, this, &frmNabliudavani::cmdSpriNabl_Click);
  connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
  connect(lstNDocuments, &QTreeWidget::itemClicked, this, &frmNabliudavani::lstNDocuments_Click);
  // The flag is set only by a real click. The current row that fillChlens sets by itself does not
  // count, and cmdSpriNabl_Click relies on this difference.
  connect(lstChlens, &QTreeWidget::itemClicked, this, [this] {
    m_articleChosen = true;
    lstChlens_Click();
  });
  connect(typeAhead, &cTypeAhead::expired, this, &frmNabliudavani::lstNDocuments_Click);
  // Key presses go to the child that has the focus, so the filter that closes on Esc sits on each
  // child. findChildren sees only widgets that exist now; the picker, made later, is not covered.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  fillDocs(true, lstNDocuments);
}

// Numbers the fillings of a list in a property of the list itself, so the picker's lists are
// covered too. An unset property reads as 0, which makes the first filling number 1.
int frmNabliudavani::beginFilling(QTreeWidget* list) {
  const int generation = list->property("mrvFilling").toInt() + 1;
  list->setProperty("mrvFilling", generation);
  return generation;
}

// Tells a filling whether it is still the newest one for its list. If filling 4 lets messages
// through and a click starts filling 5, then 4 finds 5 in the property and stops, leaving the
// newer rows alone. A destroyed list gives false.
bool frmNabliudavani::stillFilling(QTreeWidget* list, int generation) {
  return list && list->property("mrvFilling").toInt() == generation;
}

// Fills either this window's list with the watched acts or the picker's list with the acts that
// can be watched. Both queries return tt, vid and ch, so one loop serves both; for the picker, ch
// is really the tid of the act. If the query gives no result, the list keeps its old rows.
void frmNabliudavani::fillDocs(bool bWatched, cKeyedTree* lstL) {
  if (!lstL) return;
  QPointer<frmNabliudavani> self(this);
  QPointer<cKeyedTree> list(lstL);
  const int generation = beginFilling(lstL);
  setPointer(11);
  const QString sql = bWatched
                          ? QStringLiteral(
                                "SELECT DISTINCT tt, vid, ch FROM nd LEFT JOIN dt ON nd.tid=dt.id "
                                "WHERE tp='1' AND lvi<>'' AND lvi<>0 AND") +
                                kTitleCondition + QStringLiteral("ORDER BY tt")
                          : QStringLiteral(
                                "SELECT DISTINCT tt, lvi AS vid, tid AS ch FROM dt  WHERE tp='1' "
                                "AND lvi<>'' AND lvi<>0 AND ") +
                                kTitleCondition + QStringLiteral(" ORDER BY tt");
  const auto rs = getOptions().DB().ExecQuery(sql);
  if (rs) {
    personal::letMessagesThrough();
    // This test must come before the list is touched: messages were just let through, and the
    // window or list may be gone or filled anew.
    if (!self || !stillFilling(list, generation)) return;
    lstL->clearItems();
    cmdSpriNabl->setEnabled(false);
    QString last;
    for (const cDBRow& row : rs->Rows()) {
      const Items& cells = row.Items();
      const QString tt = cells.Item(QStringLiteral("tt")).text();
      // DISTINCT covers tt, vid and ch together, so one title can come in several rows; ORDER BY
      // tt puts them next to each other and only the first usable one is shown. The count test
      // keeps a first row with an empty title from matching the empty start value of last.
      if (tt == last && lstL->topLevelItemCount() > 0) continue;
      qint32 vid = 0;
      if (!personal::toId(cells.Item(QStringLiteral("vid")).text(), vid)) continue;
      const QString ch = cells.Item(QStringLiteral("ch")).text().trimmed();
      const bool changed = ch == QLatin1String("Y");
      // The key is "V", the first character of ch, then the version id: ch "Y" and vid 57 give
      // "VY57". Readers pass 2 to idInKey to get the id behind these two characters.
      QTreeWidgetItem* item =
          lstL->addItem(nullptr, QStringLiteral("V") + ch.left(1) + QString::number(vid),
                        (changed ? QStringLiteral("! ") : QString()) + tt.trimmed());
      // Set only after the id was read, so a row with an unusable vid does not hide the next row
      // with the same title.
      last = tt;
      if (item && changed) cKeyedTree::setBold(item, true);
    }
  }
  setPointer(0);
}

// Here lvi is the id of a version in dv. It leads to the act and its tid, a number from 1 to 5
// that selects the tables de1 to de5 and ds1 to ds5 and the document file to query. Watched
// articles are found through nd, the others through the articles belonging to the version.
void frmNabliudavani::fillChlens(bool bWatched, qint32 lvi, cKeyedTree* lstL) {
  if (!lstL) return;
  QPointer<frmNabliudavani> self(this);
  QPointer<cKeyedTree> list(lstL);
  const int generation = beginFilling(lstL);
  setPointer(11);
  // Newly listed articles have not been clicked yet. Filling the picker's list leaves the flag
  // alone.
  if (lstL == lstChlens) m_articleChosen = false;
  cDBMul& db = getOptions().DB();
  const auto act = db.GetSingleRow(
      QStringLiteral("SELECT dt.id AS id, tid FROM dv LEFT JOIN dt ON dv.dti=dt.id WHERE dv.id=") +
      QString::number(lvi));
  // Cleared before the lookup result is tested, so an unknown version or an act without articles
  // leaves an empty list, not the articles of another act.
  lstL->clearItems();
  qint32 actId = 0, n = 0;
  // The range test matters because n becomes part of the table names below. Item counts columns
  // from 1, so 1 is id and 2 is tid.
  if (act && personal::toId(act->Items().Item(1).text(), actId) &&
      personal::toId(act->Items().Item(2).text(), n) && n >= 1 && n <= 5) {
    const QString N = QString::number(n);
    Rows watches;
    std::optional<cRecordSet> rs;
    if (bWatched) {
      watches = db.getCollection(QStringLiteral("SELECT DISTINCT id, cid, ch FROM nd WHERE vid=") +
                                 QString::number(lvi));
      // Column 2 of the watches is cid, the id of the watched article in de. In this table tid is
      // the article's label, not the number that dt holds under the same name.
      rs = db.ExecQuery(QStringLiteral("SELECT id, tid, dti FROM de") + N +
                            QStringLiteral(" WHERE dti=") + QString::number(actId) +
                            QStringLiteral(" AND tid<>'' AND (tp='5' OR tp='6') AND id IN (") +
                            joinColumnValues(&watches, 2) + QStringLiteral(") ORDER BY tid"),
                        false, qint16(n));
    } else {
      rs = db.ExecQuery(QStringLiteral("SELECT de%1.id AS id, tid, de%1.id AS dti  FROM de%1 LEFT "
                                       "JOIN ds%1 ON eid=de%1.id  WHERE dti=%2 AND tid<>'' AND "
                                       "(tp='5' OR tp='6') AND dvi=%3 ORDER BY de%1.tid ASC")
                            .arg(N)
                            .arg(actId)
                            .arg(lvi),
                        false, qint16(n));
    }
    if (rs && rs->Rows().Count() > 0) {
      personal::letMessagesThrough();
      if (!self || !stillFilling(list, generation)) return;
      lstL->clearItems();
      for (const cDBRow& row : rs->Rows()) {
        // A return inside the lambda leaves out this one row, and the loop goes on with the next.
        personal::step([&] {
          const Items& cells = row.Items();
          qint32 id = 0;
          if (!personal::toId(cells.Item(1).text(), id)) return;
          const QString label = cells.Item(2).text().trimmed();
          QTreeWidgetItem* item = nullptr;
          if (bWatched) {
            // Finds the watch belonging to this article by its cid; 0 means there is none.
            const int at = findRowIndex(&watches, id, 2);
            if (at == 0) return;
            const Items& watch = watches.Item(at).Items();
            const bool changed = watch.Item(3).text().trimmed() == QLatin1String("Y");
            // The key holds the id of the watch in nd, not of the article: n 2 and watch 31 give
            // "C231". Showing and stopping a watch both depend on that. In the picker's list the
            // same place holds the article id, which addWatch needs.
            item = lstL->addItem(nullptr, QStringLiteral("C") + N + watch.Item(1).text().trimmed(),
                                 (changed ? QStringLiteral("! ") : QString()) + label);
            if (item && changed) cKeyedTree::setBold(item, true);
          } else {
            item = lstL->addItem(nullptr, QStringLiteral("C") + N + QString::number(id), label);
          }
          if (item) item->setSelected(false);
        });
      }
      if (QTreeWidgetItem* first = lstL->topLevelItem(0)) {
        // NoUpdate makes the first article current without selecting it, so the list has a current
        // row but no choice has been made.
        lstL->setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
      }
    }
  }
  setPointer(0);
}

// Loading the articles also resets m_articleChosen, so pressing cmdSpriNabl right after choosing
// an act applies to the whole act.
void frmNabliudavani::lstNDocuments_Click() {
  QTreeWidgetItem* act = lstNDocuments->currentItem();
  if (!act || !act->isSelected()) return;
  fillChlens(true, idInKey(cKeyedTree::key(act), 2), lstChlens);
  cmdSpriNabl->setEnabled(true);
}

// Compares the text the watch was set on with the text in the latest version. The act's key gives
// the watched version, from which tid and lvi are read; the article's key gives the watch, which
// holds cid and ch. If either record is missing or tid is outside 1 to 5, both text boxes stay as
// they are.
void frmNabliudavani::lstChlens_Click() {
  QTreeWidgetItem* act = lstNDocuments->currentItem();
  QTreeWidgetItem* article = lstChlens->currentItem();
  if (!act || !act->isSelected() || !article) return;
  const qint32 watchId = idInKey(cKeyedTree::key(article), 2);
  const qint32 verId = idInKey(cKeyedTree::key(act), 2);
  cDBMul& db = getOptions().DB();
  const auto version = db.GetSingleRow(
      QStringLiteral("SELECT dt.id AS id, tid, lvi FROM dt LEFT JOIN dv ON dv.dti=dt.id WHERE "
                     "tp='1' AND dv.id=") +
          QString::number(verId),
      std::nullopt, false);
  const auto watch = db.GetSingleRow(
      QStringLiteral("SELECT * FROM nd WHERE id=") + QString::number(watchId), std::nullopt, false);
  if (!version || !watch) return;
  qint32 n = 0, lvi = 0, cid = 0;
  if (!personal::toId(version->Items().Item(2).text(), n) || n < 1 || n > 5) return;
  // If the value cannot be read, lvi keeps its 0; cid below is treated the same way.
  personal::toId(version->Items().Item(3).text(), lvi);
  personal::step([&] { personal::toId(watch->Items().Item(QStringLiteral("cid")).text(), cid); });
  QString ch;
  personal::step([&] { ch = watch->Items().Item(QStringLiteral("ch")).text().trimmed(); });
  const QString N = QString::number(n);
  // cid points at the article row recorded with the watch, so this text does not depend on which
  // version is now the latest.
  txtOld->setPlainText(db.GetSingleValue(QStringLiteral("SELECT ct FROM de") + N +
                                             QStringLiteral("  WHERE id=") + QString::number(cid),
                                         QString(), false, qint16(n))
                           .toString());
  if (ch == QLatin1String("Y")) {
    // The "! " of a changed watch shows only once the list has been filled since the marking
    // (an update marks it while the list stays as it was).
    QString label = article->text(0);
    if (label.startsWith(QLatin1String("! "))) label = label.mid(2);
    // The new text is looked up by label within version lvi, since the article can have another id
    // there. The label is appended after the arg calls, so a percent sign in it cannot be taken
    // for a placeholder.
    txtNew->setPlainText(
        db.GetSingleValue(QStringLiteral("SELECT ct FROM ds%1 LEFT JOIN de%1 ON eid=de%1.id   "
                                         "WHERE  dvi=%2 AND tid=")
                                  .arg(N)
                                  .arg(lvi) +
                              sqlText(label),
                          QString(), false, qint16(n))
            .toString());
  } else {
    txtNew->setPlainText(QStringLiteral("Няма промяна"));
  }
}

// Stops either all watches of the act or just the current article's, depending on whether an
// article was clicked since the list was last filled.
void frmNabliudavani::cmdSpriNabl_Click() {
  QTreeWidgetItem* act = lstNDocuments->currentItem();
  if (!act || !act->isSelected()) return;
  const qint32 vid = idInKey(cKeyedTree::key(act), 2);
  QPointer<frmNabliudavani> self(this);
  QTreeWidgetItem* article = lstChlens->currentItem();
  if (!m_articleChosen) {
    stopWatchesOfVersion(vid);
    showMsgBox(QStringLiteral("Всички членове и параграфи на избраният документ бяха премахнати от "
                              "наблюдаваните."),
               0, kProgramTitleMarker);
    if (!self) return;
    // Refilling drops the act from the list and disables the button until another act is clicked.
    fillDocs(true, lstNDocuments);
    if (!self) return;
    lstChlens->clearItems();
    return;
  }
  // An empty list of articles: nothing to stop.
  if (!article) return;
  // The article's key carries the watch id, so it can be passed on directly.
  stopWatch(idInKey(cKeyedTree::key(article), 2));
  showMsgBox(QStringLiteral("Избраните членове и параграфи бяха премахнати от наблюдаваните."), 0,
             kProgramTitleMarker);
  if (!self) return;
  // This resets m_articleChosen. Pressing the button again without clicking another article
  // therefore stops all remaining watches of the act.
  fillChlens(true, vid, lstChlens);
  if (!self) return;
  txtNew->clear();
  txtOld->clear();
}

// Runs the picker modally and then lists the watched acts again, so new watches show up. m_inAdd
// stops a second picker from opening while exec runs its own event loop, during which this window
// can be activated again.
void frmNabliudavani::cmdAdd_Click() {
  if (m_inAdd) return;
  m_inAdd = true;
  QPointer<frmNabliudavani> self(this);
  auto* picker = new frmNabliuda(this);
  QPointer<frmNabliuda> guard(picker);
  emit pickerShown(picker);
  picker->exec();
  // The window may have been destroyed during exec; then the picker, its child, went with it and
  // no member may be touched.
  if (!self) return;
  m_inAdd = false;
  // The guard is null if the picker has already been destroyed, and deleting null does nothing.
  delete guard.data();
  fillDocs(true, lstNDocuments);
}

// Opens the picker by itself when the window becomes active with a version id waiting in tDVerId.
// The opening is put off until the activation event has been handled.
void frmNabliudavani::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && tDVerId != 0 && !m_inAdd)
    QTimer::singleShot(0, this, [this] {
      // Tested again because things can change before the timer fires: two quick activations queue
      // two calls, and the second must find m_inAdd set or tDVerId back at 0.
      if (tDVerId != 0 && !m_inAdd) cmdAdd_Click();
    });
}

bool frmNabliudavani::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Returning true afterwards keeps the key from the child, whose window is now closing.
    close();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
