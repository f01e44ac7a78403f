// Links from an act version. Ids read from the database are numbers before they go back into
// SQL, and a label goes in as a quoted literal, so an apostrophe in it cannot end the window.
#include "frmPrepratki.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>

#include "AppError.h"
#include "FormDesign.h"
#include "IInfoForm.h"
#include "ModStaticOptions.h"
#include "cDBMul.h"
#include "cWindows.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "modCommon.h"
#include "modDocLookups.h"
#include "modListView.h"

// Builds the window that lists what one act version links to, and opens the chosen target in the
// info window. The constructor only creates the controls and wires the signals; build then reads
// the act and its version, collects the version's elements and runs two queries over their links,
// one for acts and one for other documents. Each tree node carries a key whose first letter gives
// its kind (T act, E element, D document), and openLinkNode later turns that key back into the
// arguments of docNavigate. A new kind of node therefore needs a change in both places.
frmPrepratki::frmPrepratki(QWidget* parent) : cLinkWindow(parent) {
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setObjectName(QStringLiteral("frmPrepratki"));
  cWindows::add(this);
  FormDesign::setClientSize(this, 6855, 5085);
  m_lbl = FormDesign::add<QLabel>(this, "lbl", 180, 180, 6495, 795);
  m_lbl->setWordWrap(true);
  m_tree = FormDesign::add<QTreeWidget>(this, "tvwPrepratki", 180, 1200, 6375, 3135);
  m_tree->setHeaderHidden(true);
  fitColumnToEntries(m_tree);
  m_open =
      FormDesign::add<QPushButton>(this, "cmdOpen", 300, 4500, 1335, 435, QStringLiteral("Отвори"));
  m_exit =
      FormDesign::add<QPushButton>(this, "cmdExit", 5220, 4500, 1335, 435, QStringLiteral("Изход"));
  m_open->setDefault(true);
  m_open->setEnabled(false);
  // Top-level nodes are headings or the "no links" line, so only a node with a parent enables the
  // button; openLinkNode makes the same test for double clicks.
  connect(m_tree, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* node) { m_open->setEnabled(node && node->parent()); });
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this,
          [this] { openLinkNode(m_tree->currentItem()); });
  connect(m_open, &QPushButton::clicked, this, [this] { openLinkNode(m_tree->currentItem()); });
  connect(m_exit, &QPushButton::clicked, this, &frmPrepratki::unloadWindow);
}

void frmPrepratki::setTexts(const QString& title, qint16 issue, const QString& date) {
  setWindowIcon(QIcon());
  // The parts join as prefix, title, then the issue and date in brackets: issue 12 gives " (" +
  // sDV + "12 " + sOT + " " + date + ")". The label repeats the whole caption because it can wrap
  // a long title.
  const QString caption = getOptions().DBProperty(QStringLiteral("TXT_LINKS_FROM_DOC_TITLE")) +
                          QLatin1Char(' ') + title + QStringLiteral(" (") + sDV +
                          QString::number(issue) + QLatin1Char(' ') + sOT + QLatin1Char(' ') +
                          date + QLatin1Char(')');
  setWindowTitle(caption);
  m_lbl->setText(caption);
  m_open->setText(getOptions().DBProperty(QStringLiteral("TXT_OPEN")));
  m_exit->setText(getOptions().DBProperty(QStringLiteral("TXT_EXIT")));
}

QTreeWidgetItem* frmPrepratki::addNode(QTreeWidgetItem* parent, const QString& key,
                                       const QString& text, const QString& tag) {
  return cLinkWindow::addNode(m_tree, parent, key, text, tag);
}

// Fills the tree in two passes that share the list of this version's element ids. A bad element
// file number or an unreadable version throws before the tree is cleared.
void frmPrepratki::build() {
  cDBMul& db = getOptions().DB();
  if (gFontDialog) gFontDialog->SetToForm(this);
  m_open->setEnabled(false);
  const cDBRow doc = readAct(db);
  const qint32 k = toId(cell(doc, 2));
  // The number becomes part of the table names: 3 reads ds3. A value outside 1 to 5 would name no
  // element table, so the window gives up here.
  if (k < 1 || k > 5) throw AppError(QStringLiteral("Невалиден файл на елементите."));
  const auto ver =
      db.GetSingleRow(QStringLiteral("SELECT dv, vtd FROM dv WHERE id=") + QString::number(dvi),
                      std::nullopt, true, 0);
  if (!ver) throw AppError(db.LastDBError());
  setTexts(cell(doc, 1), qint16(cell(*ver, 1).toInt()), formatDate(cell(*ver, 2)));
  m_tree->clear();

  const QString ks = QString::number(k);
  // The last argument of query goes with the table: the file number for the numbered de and ds
  // tables, 0 for dt, dv and el.
  const QString elements = idList(query(db,
                                        QStringLiteral("SELECT DISTINCT eid FROM ds") + ks +
                                            QStringLiteral(" WHERE dvi=") + QString::number(dvi),
                                        k));
  // Both passes read these columns by position, counted from 1: id, title, element label, element
  // file number. The second pass adds the type as column 5, so new columns belong after these.
  const QString select = QStringLiteral(
      "SELECT DISTINCT dt.id AS dtitid, dt.tt AS destTitle, el.dtr AS dtr, dt.tid AS destTid");
  // The join to dv can repeat a link once for each version of the target, which DISTINCT folds
  // together again. The loop below relies on the order by id: it starts a new act node whenever
  // the id changes, so ids 7, 7, 9 give two nodes.
  const cRecordSet acts = query(
      db,
      select +
          QStringLiteral(" FROM el LEFT JOIN dt ON dt.id=el.dti LEFT JOIN dv ON el.dti=dv.dti ") +
          QStringLiteral(" WHERE dt.tp=1 AND sti=") + ks + QStringLiteral(" AND sei IN (") +
          elements + QStringLiteral(") AND dt.lvi<>0 ") + lawDateWhere() +
          QStringLiteral(" ORDER BY dtitid, dtr"),
      0);
  if (acts.Rows().Count() > 0) {
    QTreeWidgetItem* laws =
        addNode(nullptr, QStringLiteral("LAWS"),
                getOptions().DBProperty(QStringLiteral("TXT_LINKS_FROM_DOC_TOLAWS")), QString());
    laws->setExpanded(true);
    QString current = QStringLiteral("0");
    QTreeWidgetItem* act = nullptr;
    QSet<QString> elementKeys;  // per act: two labels may lead to one element
    QHash<QString, QString> versionLists;
    for (const cDBRow& row : acts.Rows()) {
      const QString actId = QString::number(toId(cell(row, 1)));
      if (actId != current) {
        current = actId;
        act = addNode(laws, QStringLiteral("T") + actId, cell(row, 2), QStringLiteral("top"));
        elementKeys.clear();
      }
      const QString dtr = cell(row, 3);
      // A link to "top" means the act as a whole, which the act node already stands for, so it
      // gets no child.
      if (dtr == QLatin1String("top")) continue;
      const qint32 m = toId(cell(row, 4));
      if (m < 1 || m > 5) continue;
      // The act's version ids are fetched at its first element link and reused for its other
      // labels.
      if (!versionLists.contains(actId)) {
        versionLists.insert(actId,
                            idList(query(db,
                                         QStringLiteral("SELECT id FROM dv WHERE dv.dti=") + actId +
                                             lawDateWhere() + QStringLiteral(" ORDER BY vtd"),
                                         0)));
      }
      const QString ms = QString::number(m);
      // Looks the label up in the target act's own element file m, not in k. Descending dvi makes
      // the single row the one with the highest version id among those listed; a label found in
      // none of them is skipped.
      const auto found = db.GetSingleRow(
          QStringLiteral("SELECT ds") + ms + QStringLiteral(".id AS dei, tt AS eTitle ") +
              QStringLiteral(" FROM de") + ms + QStringLiteral(" LEFT JOIN ds") + ms +
              QStringLiteral(" ON de") + ms + QStringLiteral(".id=eid ") +
              QStringLiteral(" WHERE tid=") + sqlText(dtr) + QStringLiteral(" AND dvi IN (") +
              versionLists.value(actId) + QStringLiteral(") ") +
              QStringLiteral(" ORDER BY dvi DESC"),
          std::nullopt, true, qint16(m));
      if (!found) continue;
      const QString dei = QString::number(toId(cell(*found, 1)));
      if (elementKeys.contains(dei)) continue;
      elementKeys.insert(dei);
      addNode(act, QStringLiteral("E") + dei, dtr + QLatin1Char(' ') + cell(*found, 2), dei);
    }
  }
  // Pending events run between the two queries, so the acts can be painted before the second one
  // starts. Handlers may thus see a half-filled tree.
  QCoreApplication::processEvents();
  const cRecordSet docs = query(
      db,
      select + QStringLiteral(", dt.tp AS tp") +
          QStringLiteral(" FROM el LEFT JOIN  dt ON dt.id=el.dti LEFT JOIN dv ON el.dti=dv.dti ") +
          QStringLiteral(" WHERE dt.tp<>1 AND sti=") + ks + QStringLiteral(" AND sei IN (") +
          elements + QStringLiteral(") AND dt.lvi<>0 ") + docDateWhere() +
          QStringLiteral(" ORDER BY dtitid, dtr"),
      0);
  if (docs.Rows().Count() > 0) {
    QTreeWidgetItem* other =
        addNode(nullptr, QStringLiteral("OTHER"),
                getOptions().DBProperty(QStringLiteral("TXT_LINKS_FROM_DOC_TODOCS")), QString());
    other->setExpanded(true);
    QString current = QStringLiteral("0");
    for (const cDBRow& row : docs.Rows()) {
      const QString docId = QString::number(toId(cell(row, 1)));
      // Rows of one document differ only in the label, which isn't shown here; they are adjacent
      // through the ordering, so the first makes the node and the rest are dropped. The type goes
      // into the tag for openLinkNode.
      if (docId == current) continue;
      current = docId;
      addNode(other, QStringLiteral("D") + docId, cell(row, 2), cell(row, 5));
    }
  }
  if (m_tree->topLevelItemCount() == 0) {
    addNode(nullptr, QStringLiteral("NONE"),
            getOptions().DBProperty(QStringLiteral("TXT_LINKS_FROM_DOC_NOLINKS")), QString());
  }
}

void frmPrepratki::openLinkNode(QTreeWidgetItem* node) {
  if (!node || !node->parent() || !gInfoForm()) return;
  // An error during the lookup or the navigation is swallowed, and the window stays as it was.
  try {
    const QString key = node->data(0, KeyRole).toString();
    if (key.isEmpty()) return;
    const QChar kind = key.at(0);
    qint32 lid = 0;
    QString hash = QStringLiteral("top");
    QString type = QStringLiteral("1");
    if (kind == u'T') {
      // "T45" holds the id of an act, not of a version, so its last version is looked up; the hash
      // stays "top".
      lid = GetDocLastVeridByTitid(toId(key.mid(1)));
    } else if (kind == u'E') {
      // An element key doesn't name its act, so the act's id is taken from the parent node and the
      // element's own number becomes the hash.
      lid = GetDocLastVeridByTitid(toId(node->parent()->data(0, KeyRole).toString().mid(1)));
      hash = QString::number(toId(key.mid(1)));
    } else if (kind == u'D') {
      // A document has no version step: "D88" opens id 88 directly, with the type that build
      // stored in the tag.
      lid = toId(key.mid(1));
      type = QString::number(toId(node->data(0, TagRole).toString()));
    } else {
      return;
    }
    QString tag = kind == u'D' ? key : QStringLiteral("V") + QString::number(lid);
    gInfoForm()->docNavigate(lid, tag, type, hash, QString(), myId);
  } catch (const std::exception&) {
  }
}
