// The article details window (see frmChenDetails.h). Ids from sParams and from the database are
// read as 32-bit numbers before they go into SQL, the label goes in as a quoted literal, and a
// repeated key in a result keeps its first row. Opening a node activates a document window,
// which unloads this one: it is looked at again through a QPointer afterwards.
#include "frmChenDetails.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QWindow>

#include "FormDesign.h"
#include "IInfoForm.h"
#include "IMainForm.h"
#include "ModStaticOptions.h"
#include "Twips.h"
#include "cDBMul.h"
#include "cVersionTexts.h"
#include "cWindows.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "modCommon.h"
#include "modDocLookups.h"
#include "modListView.h"
#include "modWindowSystem.h"

namespace {

QString text(const char* key) { return getOptions().DBProperty(QLatin1String(key)); }

// The number picks the database file: acts, versions and links (dt, dv, el) are read from file 0,
// the element tables de1 to de5 and ds1 to ds5 from the file of the same number. A statement that
// needs both kinds therefore has to be split in two, with the ids carried over through idList.
std::optional<cRecordSet> query(const QString& sql, int file) {
  return getOptions().DB().ExecQuery(sql, true, qint16(file));
}

// The ids of one column, each in apostrophes, for IN (...); values that are no numbers are left
// out, so that nothing but numbers reaches the statement.
QString idList(const QList<qint32>& ids) {
  // The ids 3 and 8 give '3','8'. An empty list gives an empty text, so the statement then holds
  // IN ().
  QStringList out;
  out.reserve(ids.size());
  for (qint32 id : ids) out << QLatin1Char('\'') + QString::number(id) + QLatin1Char('\'');
  return out.join(QLatin1Char(','));
}

// A failed query and a query without rows both come back as an empty list, so callers can't tell
// them apart. Cells that are no 32-bit numbers are dropped, and repeated ids stay.
QList<qint32> column(const std::optional<cRecordSet>& rs, int position) {
  QList<qint32> ids;
  if (!rs) return ids;
  for (const cDBRow& row : rs->Rows())
    if (const auto id = cVersionTexts::id(cVersionTexts::cell(row, position))) ids << *id;
  return ids;
}

}  // namespace

// Builds the controls and connects them, but reads no data: sParams is set through setParams and
// the first showEvent starts the loading.
frmChenDetails::frmChenDetails(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmChenDetails"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  cWindows::add(this);
  FormDesign::setClientSize(this, 12435, 4560);
  m_label2 = FormDesign::add<QLabel>(this, "Label2", 120, 60, 2000, 255, QStringLiteral("История"));
  m_history = FormDesign::add<QComboBox>(this, "cboHistory", 120, 330, 5880, 315);
  m_text = FormDesign::add<QPlainTextEdit>(this, "Text1", 120, 780, 5880, 2940);
  m_text->setReadOnly(true);
  m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_label1 = FormDesign::add<QLabel>(this, "Label1", 6240, 60, 2000, 255, QStringLiteral("Връзки"));
  m_tree = FormDesign::add<QTreeWidget>(this, "tvwPrepratki", 6240, 330, 6000, 3390);
  m_tree->setHeaderHidden(true);
  fitColumnToEntries(m_tree);
  m_leftPage =
      FormDesign::add<QPushButton>(this, "cmdLeft", 6240, 3840, 1215, 375, QStringLiteral("<<"));
  m_open = FormDesign::add<QPushButton>(this, "cmdOpen", 8640, 3840, 1215, 375,
                                        QStringLiteral("Отвори"));
  m_rightPage =
      FormDesign::add<QPushButton>(this, "cmdRight", 11025, 3840, 1215, 375, QStringLiteral(">>"));
  m_exit =
      FormDesign::add<QPushButton>(this, "cmdExit", 2400, 3840, 1215, 375, QStringLiteral("Изход"));
  // Push buttons in a dialog are auto-default from the start, and a focused one would take the
  // Enter key. With that switched off for these three, Enter stays with m_open.
  for (QPushButton* b : {m_leftPage, m_rightPage, m_exit}) b->setAutoDefault(false);
  m_open->setDefault(true);
  m_open->setEnabled(false);
  m_leftPage->setEnabled(false);

  // The activated signal comes from a choice by the user, not from setCurrentIndex, so filling the
  // list doesn't run this. The entry's data is the element id that fillHistory stored with it.
  connect(m_history, &QComboBox::activated, this, [this](int index) {
    if (index >= 0) showElement(m_history->itemData(index).toInt());
  });
  // Acts and versions get their children on first expansion, chosen by the first letter of the
  // key; the group nodes match neither letter. An exception must not leave a slot, so it ends
  // here. The placeholder is already gone by then, so the node stays without children until the
  // tree is filled again.
  connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
    const QString key = node->data(0, kKeyRole).toString();
    try {
      if (key.startsWith(u'T'))
        expandTitleNode(node);
      else if (key.startsWith(u'V'))
        expandVersionNode(node);
    } catch (const std::exception&) {
    }
  });
  // Nodes without a parent are headings, the blank line or the "no links" text, none of which can
  // be opened. openLinkNode makes the same test again, because a double click reaches it without
  // the button.
  connect(m_tree, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* node) { m_open->setEnabled(node && node->parent()); });
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this,
          [this] { openLinkNode(m_tree->currentItem()); });
  connect(m_open, &QPushButton::clicked, this, [this] { openLinkNode(m_tree->currentItem()); });
  connect(m_leftPage, &QPushButton::clicked, this, &frmChenDetails::cmdLeft_Click);
  connect(m_rightPage, &QPushButton::clicked, this, &frmChenDetails::cmdRight_Click);
  connect(m_exit, &QPushButton::clicked, this, &frmChenDetails::unloadWindow);
  // A tool window without a parent never reads as inactive while the program is active, so the
  // focus window tells when another window of the program took over.
  connect(qApp, &QGuiApplication::focusWindowChanged, this, &frmChenDetails::onFocusWindowChanged);
}

// Before the first load the text is just kept for showEvent. Afterwards m_loaded is cleared first,
// since Form_Load returns at once while it is set.
void frmChenDetails::setParams(const QString& params) {
  sParams = params;
  if (!m_loaded) return;
  m_loaded = false;
  Form_Load();
}

// Showing the window again after hiding it keeps its contents, because m_loaded is still set.
void frmChenDetails::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!m_loaded) Form_Load();
  // Opened from a click in the page, the pop-up takes the activation from the main window: it
  // is used with the keys, and it closes once another window of the program is active again.
  activateWindow();
  m_history->setFocus();
}

// The order matters: setTexts puts m_offset back to 0 before fillLinks uses it, and readParams
// sets the ids and the label that both fills put into their SQL. An exception in fillHistory also
// skips fillLinks.
void frmChenDetails::Form_Load() {
  if (m_loaded) return;
  m_loaded = true;
  if (gFontDialog) gFontDialog->SetToForm(this);
  setTexts();
  m_history->clear();
  m_text->clear();
  m_tree->clear();
  m_rightPage->setEnabled(false);
  m_valid = readParams();
  if (!m_valid) return;
  try {
    fillHistory();
    fillLinks();
  } catch (const std::exception&) {
    // What could be read stays; the window remains usable.
  }
}

void frmChenDetails::setTexts() {
  setWindowIcon(QIcon());
  setWindowTitle(QString());
  m_open->setText(text("TXT_OPEN"));
  m_exit->setText(text("TXT_EXIT"));
  m_rightPage->setText(QString::number(kPageSize) + QStringLiteral(" >>>"));
  m_leftPage->setText(QStringLiteral("<<< ") + QString::number(kPageSize));
  m_offset = 0;
  m_lawsExpanded = true;
  m_otherExpanded = true;
}

// Expects label|element|act, for instance "12|345|67": label 12, element 345, act 67. Further
// parts are ignored. The members change only once both ids are read, so a bad text leaves the
// earlier values in place and Form_Load stops on the false result. m_file goes back to 0, which
// makes showElement do nothing until fillHistory has found the file.
bool frmChenDetails::readParams() {
  const QStringList parts = sParams.split(QLatin1Char('|'));
  if (parts.size() < 3) return false;
  const auto element = cVersionTexts::id(parts[1]);
  const auto doc = cVersionTexts::id(parts[2]);
  if (!element || !doc) return false;
  m_label = parts[0];
  m_elementId = *element;
  m_docId = *doc;
  m_file = 0;
  return true;
}

// Compares the first three letters with case, so "Chg" and "Chg7" give the same text, while "chg"
// gives an empty one.
QString frmChenDetails::changeKindText(const QString& changeCode) {
  const QString head = changeCode.left(3);
  if (head == QLatin1String("New")) return text("TXT_CHLEN_HISTORY_OBNOVEN");
  if (head == QLatin1String("Chg")) return text("TXT_CHLEN_HISTORY_IZMENEN");
  if (head == QLatin1String("Add")) return text("TXT_CHLEN_HISTORY_DOPULNEN");
  if (head == QLatin1String("Cor")) return text("TXT_CHLEN_HISTORY_POPRAVEN");
  if (head == QLatin1String("Can")) return text("TXT_CHLEN_HISTORY_OTMENEN");
  return QString();
}

QString frmChenDetails::lineBreaksToCrLf(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return out;
}

// Finds the versions that hold an element with this label and lists them newest first. The element
// tables and dv lie in different files, so elementOf carries the element of each version from the
// first statement to the second.
void frmChenDetails::fillHistory() {
  const auto doc = getOptions().DB().GetSingleRow(
      QStringLiteral("SELECT tt, tid FROM dt WHERE id=") + QString::number(m_docId), std::nullopt,
      true, 0);
  // The act's tid is the number of its element file and becomes part of table names below.
  // Anything outside 1 to 5 ends the method with m_file still 0, so the history stays empty.
  const auto k = doc ? cVersionTexts::id(cVersionTexts::cell(*doc, 2)) : std::nullopt;
  if (!k || *k < 1 || *k > 5) return;
  m_file = *k;
  const QString de = QStringLiteral("de") + QString::number(m_file);
  const QString ds = QStringLiteral("ds") + QString::number(m_file);
  const auto pairs =
      query(QStringLiteral("SELECT DISTINCT dvi, eid AS id FROM ") + de +
                QStringLiteral(" LEFT JOIN ") + ds + QStringLiteral(" ON ") + ds +
                QStringLiteral(".eid=") + de + QStringLiteral(".id WHERE dti=") +
                QString::number(m_docId) + QStringLiteral(" AND tid=") + sqlText(m_label),
            m_file);
  // Two elements of one version under one label: the first row counts.
  QHash<qint32, qint32> elementOf;
  QList<qint32> versions;
  if (pairs) {
    for (const cDBRow& row : pairs->Rows()) {
      const auto v = cVersionTexts::id(cVersionTexts::cell(row, 1));
      const auto e = cVersionTexts::id(cVersionTexts::cell(row, 2));
      if (!v || !e || elementOf.contains(*v)) continue;
      elementOf.insert(*v, *e);
      versions << *v;
    }
  }
  const auto rows =
      query(QStringLiteral("SELECT id, vtd, dv, st FROM dv WHERE id IN (") + idList(versions) +
                QStringLiteral(") AND vtd IS NOT NULL AND DV<>0 ") + cVersionTexts::lawDateWhere() +
                QStringLiteral(" ORDER BY vtd DESC"),
            0);
  if (!rows) return;
  const QSignalBlocker block(m_history);
  qint32 last = 0;
  for (const cDBRow& row : rows->Rows()) {
    const auto v = cVersionTexts::id(cVersionTexts::cell(row, 1));
    if (!v || !elementOf.contains(*v)) continue;
    const qint32 element = elementOf.value(*v);
    // An element that several versions in a row share is listed once, under the newest of them. If
    // versions 9, 8 and 7 hold the elements 40, 40 and 31, the list gets two entries, dated by
    // versions 9 and 7. Only neighbours are compared, so an element that returns after another one
    // is listed again.
    if (element == last) continue;
    last = element;
    QString entry = changeKindText(cVersionTexts::cell(row, 4)) + QLatin1Char(' ') +
                    cVersionTexts::cell(row, 3) + QStringLiteral(" от ") +
                    cVersionTexts::formatDate(cVersionTexts::cell(row, 2));
    // The star marks the element the window was opened for. The test after the loop recognises the
    // entry by the same two characters, so both places have to change together.
    const bool shown = element == m_elementId;
    if (shown) entry = QStringLiteral("* ") + entry;
    m_history->addItem(entry, element);
    if (shown) {
      m_history->setCurrentIndex(m_history->count() - 1);
      showElement(element);
    }
  }
  // A combo box makes its first added entry current by itself. When no entry was the window's own
  // element, that choice is taken back, so the list doesn't claim to show a text that was never
  // loaded.
  if (m_history->currentIndex() >= 0 && !m_history->currentText().startsWith(QStringLiteral("* ")))
    m_history->setCurrentIndex(-1);
}

// Serves both fillHistory and a choice in the list. The range test comes first because m_file
// becomes part of the table name and is 0 until fillHistory has found the act.
void frmChenDetails::showElement(qint32 elementId) {
  if (m_file < 1 || m_file > 5) return;
  const auto row = getOptions().DB().GetSingleRow(
      QStringLiteral("SELECT tt, ct FROM de") + QString::number(m_file) +
          QStringLiteral(" WHERE id=") + QString::number(elementId),
      std::nullopt, true, m_file);
  if (!row) {
    m_text->clear();
    return;
  }
  // The title goes on a line of its own above the text; without a title there is no blank first
  // line.
  const QString tt = cVersionTexts::cell(*row, 1).trimmed();
  QString shown = tt.isEmpty() ? QString() : tt + QLatin1Char('\n');
  shown += cVersionTexts::cell(*row, 2).trimmed();
  m_text->setPlainText(lineBreaksToCrLf(shown));
}

// Gives the elements in file s that link to this label of this act, ready for an IN list.
// fillLinks uses it to find the acts; the two expanding methods use it again so that versions and
// elements without such a link stay out of the tree.
QString frmChenDetails::linkingElements(int s) const {
  return idList(column(
      query(QStringLiteral("SELECT DISTINCT sei  FROM el  WHERE dti=") + QString::number(m_docId) +
                QStringLiteral(" AND dtr=") + sqlText(m_label) + QStringLiteral(" AND sti=") +
                QString::number(s) + QStringLiteral(" ORDER BY sei"),
            0),
      1));
}

// The key is a letter and an id, such as T12 for an act, V34 for a version or D56 for another
// document; openLinkNode and the expanding slot decide by that letter. The tag carries a
// document's type, and the marker text in placeholders.
QTreeWidgetItem* frmChenDetails::addNode(QTreeWidgetItem* parent, const QString& key,
                                         const QString& text, const QString& tag) {
  auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
  node->setText(0, text);
  node->setData(0, kKeyRole, key);
  node->setData(0, kTagRole, tag);
  return node;
}

// The empty child makes the tree draw an expander before the real children are known. Its tag
// holds the parent's id behind "dummy|", which is six characters long; takePlaceholder cuts off
// exactly that many.
void frmChenDetails::addPlaceholder(QTreeWidgetItem* parent, const QString& id) {
  auto* dummy = new QTreeWidgetItem(parent);
  dummy->setData(0, kTagRole, QStringLiteral("dummy|") + id);
}

// Expects the id in the first column. A repeated id is skipped only when it follows directly: 7,
// 7, 9, 7 gives three nodes. The flag first is needed because previous starts at 0, which would
// otherwise swallow a first row with the id 0.
void frmChenDetails::addFoldedNodes(QTreeWidgetItem* parent, const cRecordSet& rows, QChar kind,
                                    const std::function<QString(const cDBRow&)>& textOf) {
  qint32 previous = 0;
  bool first = true;
  for (const cDBRow& row : rows.Rows()) {
    const auto id = cVersionTexts::id(cVersionTexts::cell(row, 1));
    if (!id || (!first && *id == previous)) continue;
    first = false;
    previous = *id;
    addPlaceholder(addNode(parent, QString(kind) + QString::number(*id), textOf(row)),
                   QString::number(*id));
  }
}

// Runs on loading and again for each page. It goes from the link table to the linking elements,
// from those to their acts, and then reads one page of acts and one of other documents, both at
// the same m_offset.
void frmChenDetails::fillLinks() {
  if (!m_valid) return;
  const QString ot = text("TXT_OT");
  const QString docId = QString::number(m_docId);
  const auto doc = getOptions().DB().GetSingleRow(
      QStringLiteral("SELECT tt, tid FROM dt WHERE id=") + docId, std::nullopt, true, 0);
  setWindowTitle(m_label + QLatin1Char(' ') + ot + QLatin1Char(' ') +
                 (doc ? cVersionTexts::cell(*doc, 1) : QString()));

  // The acts of the linking elements; an element id found in two files keeps its first act.
  QSet<qint32> seen;
  QList<qint32> acts;
  for (int s = 1; s <= 5; ++s) {
    const auto owners =
        query(QStringLiteral("SELECT DISTINCT id, dti  FROM de") + QString::number(s) +
                  QStringLiteral(" WHERE id IN (") + linkingElements(s) + QLatin1Char(')'),
              s);
    if (!owners) continue;
    for (const cDBRow& row : owners->Rows()) {
      const auto id = cVersionTexts::id(cVersionTexts::cell(row, 1));
      const auto act = cVersionTexts::id(cVersionTexts::cell(row, 2));
      if (!id || !act || seen.contains(*id)) continue;
      seen.insert(*id);
      acts << *act;
    }
  }
  // One row more than kPageSize is asked for, so that a result longer than a page shows that more
  // follows. With a page size of 50 and an offset of 100 the text would be LIMIT 100, 51.
  const QString limit = QStringLiteral(" LIMIT ") + QString::number(m_offset) +
                        QStringLiteral(", ") + QString::number(kPageSize + 1);
  const auto laws =
      query(QStringLiteral("SELECT DISTINCT dt.id AS srcTitid, dt.tt AS srcTitle, dt.tid AS tid") +
                QStringLiteral(" FROM dv LEFT JOIN dt ON dv.dti=dt.id") +
                QStringLiteral(" WHERE dt.tp=1 AND dv.dti IN (") + idList(acts) +
                QStringLiteral(") AND dt.tt IS NOT NULL ") + cVersionTexts::lawDateWhere() +
                QStringLiteral(" ORDER BY srcTitle ASC") + limit,
            0);
  // The laws are read before the old tree is cleared, so an exception up to this point leaves the
  // old tree standing. Signals are blocked so that expanding the groups in code doesn't run the
  // expansion slot.
  const QSignalBlocker block(m_tree);
  m_tree->clear();
  // Clearing the tree also drops the current node, so there is nothing to open until the user
  // clicks again.
  m_open->setEnabled(false);
  const qsizetype lawRows = laws ? laws->Rows().Count() : 0;
  if (lawRows > 0) {
    QTreeWidgetItem* root =
        addNode(nullptr, QStringLiteral("LAWS"), text("TXT_LINKS2CHLEN_FROMLAWS"));
    addFoldedNodes(root, *laws, u'T',
                   [](const cDBRow& row) { return cVersionTexts::cell(row, 2); });
    root->setExpanded(m_lawsExpanded);
  }

  // One SELECT for each element file, because tid in dt and sti in el must name the same file
  // before lvi and sei can be compared. UNION removes rows that are equal in all four columns. The
  // past-date condition has to stand in each part, while the order and the limit are added once,
  // behind the last part, and apply to the whole.
  QStringList selects;
  for (int s = 1; s <= 5; ++s) {
    const QString ss = QString::number(s);
    selects << QStringLiteral(
                   "SELECT DISTINCT dt.id AS srcTitid, dt.tt AS srcTitle, dt, dt.tp AS tp ") +
                   QStringLiteral(" FROM dt ") + QStringLiteral(" WHERE dt.tp<>1 AND tid=") + ss +
                   QStringLiteral(" AND lvi IN (SELECT sei FROM el WHERE dti=") + docId +
                   QStringLiteral(" AND sti=") + ss + QStringLiteral(" AND dtr=") +
                   sqlText(m_label) + QStringLiteral(")") +
                   QStringLiteral(" AND dt.tt IS NOT NULL ") + cVersionTexts::docDateWhere();
  }
  const auto others = query(selects.join(QStringLiteral(" UNION ")) +
                                QStringLiteral(" ORDER BY srcTitle ASC, dt DESC") + limit,
                            0);
  const qsizetype otherRows = others ? others->Rows().Count() : 0;
  if (otherRows > 0) {
    // The blank line between the two groups is a node too. It has no parent and its key matches no
    // kind, so it can be neither expanded nor opened.
    if (m_tree->topLevelItemCount() > 0)
      addNode(nullptr, QStringLiteral("empty"), QStringLiteral(" "));
    QTreeWidgetItem* root =
        addNode(nullptr, QStringLiteral("OTHER"), text("TXT_LINKS2CHLEN_FROMDOCS"));
    // These documents are leaves: they get no placeholder and are opened directly. The type goes
    // into the tag because openLinkNode has to pass it on; a row without a readable type is still
    // listed, but opening it does nothing.
    for (const cDBRow& row : others->Rows()) {
      const auto id = cVersionTexts::id(cVersionTexts::cell(row, 1));
      const auto type = cVersionTexts::id(cVersionTexts::cell(row, 4));
      if (!id) continue;
      addNode(root, QStringLiteral("D") + QString::number(*id),
              cVersionTexts::cell(row, 2) + QStringLiteral(" (") +
                  cVersionTexts::formatDate(cVersionTexts::cell(row, 3)) + QLatin1Char(')'),
              type ? QString::number(*type) : QString());
    }
    root->setExpanded(m_otherExpanded);
  }
  if (m_tree->topLevelItemCount() == 0)
    addNode(nullptr, QStringLiteral("NONE"), text("TXT_LINKS2CHLEN_NOLINKS"));
  // Both groups share the offset, so the next page is offered while either of them has more rows.
  // On that page the shorter group may be missing altogether.
  m_rightPage->setEnabled(lawRows > kPageSize || otherRows > kPageSize);
  m_leftPage->setEnabled(m_offset > 0);
}

// True only on the first expansion of a node. Later the children are real ones, whose tags don't
// hold the marker, and the expanding methods return without reading again. The placeholder is
// deleted before its id is parsed, so it doesn't stay visible as an empty line.
bool frmChenDetails::takePlaceholder(QTreeWidgetItem* node, qint32& id) {
  if (!node || node->childCount() != 1) return false;
  const QString tag = node->child(0)->data(0, kTagRole).toString();
  if (!tag.contains(QLatin1String("dummy"))) return false;
  delete node->takeChild(0);
  const auto parsed = cVersionTexts::id(tag.mid(6));
  if (!parsed) return false;
  id = *parsed;
  return true;
}

// Lists those versions of the act that contain a linking element. The version ids come from the
// element file, their dates and issue numbers from dv in file 0, hence the two statements.
void frmChenDetails::expandTitleNode(QTreeWidgetItem* node) {
  qint32 act = 0;
  if (!takePlaceholder(node, act)) return;
  const QString as = QString::number(act);
  const auto k = cVersionTexts::id(
      getOptions()
          .DB()
          .GetSingleValue(QStringLiteral("SELECT tid FROM dt WHERE id=") + as, QString(), true, 0)
          .toString());
  if (!k || *k < 1 || *k > 5) return;
  const QString ks = QString::number(*k);
  const QList<qint32> versions =
      column(query(QStringLiteral("SELECT DISTINCT dvi  FROM de") + ks +
                       QStringLiteral(" LEFT JOIN ds") + ks + QStringLiteral(" ON ds") + ks +
                       QStringLiteral(".eid=de") + ks + QStringLiteral(".id  WHERE dti=") + as +
                       QStringLiteral(" AND eid IN (") + linkingElements(*k) + QLatin1Char(')'),
                   *k),
             1);
  const auto rows = query(
      QStringLiteral("SELECT DISTINCT dv.id AS srcVerid, vtd, dv  FROM dv  WHERE dv.id IN (") +
          idList(versions) + QStringLiteral(") AND dv.id IS NOT NULL") +
          cVersionTexts::lawDateWhere() + QStringLiteral(" ORDER BY vtd DESC"),
      0);
  if (!rows) return;
  const QString dvbr = text("TXT_DVBR");
  const QString ot = text("TXT_OT");
  // Blocked so that adding children from within the expansion slot sends no further signals of the
  // tree.
  const QSignalBlocker block(m_tree);
  addFoldedNodes(node, *rows, u'V', [&](const cDBRow& row) {
    return cVersionTexts::issueLine(dvbr, ot, cVersionTexts::cell(row, 3),
                                    cVersionTexts::cell(row, 2));
  });
}

// The node knows just its version id, so the element file is looked up through the version's act.
// The ds row id, not the element id, goes into the key, since openLinkNode passes it on as the
// place to show.
void frmChenDetails::expandVersionNode(QTreeWidgetItem* node) {
  qint32 version = 0;
  if (!takePlaceholder(node, version)) return;
  const QString vs = QString::number(version);
  const auto k = cVersionTexts::id(
      getOptions()
          .DB()
          .GetSingleValue(
              QStringLiteral("SELECT tid FROM dv LEFT JOIN dt ON dti=dt.id WHERE dv.id=") + vs,
              QString(), true, 0)
          .toString());
  if (!k || *k < 1 || *k > 5) return;
  const QString de = QStringLiteral("de") + QString::number(*k);
  const QString ds = QStringLiteral("ds") + QString::number(*k);
  const auto rows =
      query(QStringLiteral("SELECT DISTINCT ") + de + QStringLiteral(".tt AS eSrcTitle, ") + de +
                QStringLiteral(".tid as srcTreeid, ") + ds + QStringLiteral(".id AS sei  FROM ") +
                de + QStringLiteral(" LEFT JOIN ") + ds + QStringLiteral(" ON eid=") + de +
                QStringLiteral(".id  WHERE ") + ds + QStringLiteral(".dvi=") + vs +
                QStringLiteral(" AND eid IN (") + linkingElements(*k) +
                QStringLiteral(")  ORDER BY srcTreeid ASC"),
            *k);
  if (!rows) return;
  const QSignalBlocker block(m_tree);
  for (const cDBRow& row : rows->Rows()) {
    const QString label = cVersionTexts::cell(row, 2);
    const auto sei = cVersionTexts::id(cVersionTexts::cell(row, 3));
    // The element labelled "top" gets no node of its own; openLinkNode uses the same word as the
    // target when a whole act or version is opened.
    if (label == QLatin1String("top") || !sei) continue;
    addNode(node, QStringLiteral("E") + QString::number(*sei) + QLatin1Char('|') + vs,
            label + QLatin1Char(' ') + cVersionTexts::cell(row, 1));
  }
}

// Turns the node's key into the arguments of docNavigate. V34 opens version 34 at "top", D56 opens
// document 56 with the type from its tag, and T12 first looks up a version id for act 12. An
// unreadable id ends the method without opening anything.
void frmChenDetails::openLinkNode(QTreeWidgetItem* node) {
  if (!node || !node->parent()) return;
  IInfoForm* info = gInfoForm();
  if (!info) return;
  const QString key = node->data(0, kKeyRole).toString();
  if (key.isEmpty()) return;
  qint32 lid = 0;
  QString tag;
  QString type = QStringLiteral("1");
  QString hash = QStringLiteral("top");
  const QChar kind = key.at(0);
  if (kind == u'V' || kind == u'D') {
    const auto id = cVersionTexts::id(key.mid(1));
    if (!id) return;
    lid = *id;
    tag = QString(kind) + QString::number(lid);
    if (kind == u'D') {
      const auto t = cVersionTexts::id(node->data(0, kTagRole).toString());
      if (!t) return;
      type = QString::number(*t);
    }
  } else if (kind == u'T') {
    const auto id = cVersionTexts::id(key.mid(1));
    if (!id) return;
    lid = GetDocLastVeridByTitid(*id);
    tag = QStringLiteral("V") + QString::number(lid);
  } else if (kind == u'E') {
    // For the key "E815|34" the bar is at 4, so the three characters from position 1 give 815. The
    // version is taken from the parent's key, V34, which holds the same number.
    const qsizetype bar = key.lastIndexOf(u'|');
    const auto sei = cVersionTexts::id(key.mid(1, bar - 1));
    const auto version = cVersionTexts::id(node->parent()->data(0, kKeyRole).toString().mid(1));
    if (bar < 0 || !sei || !version) return;
    lid = *version;
    tag = QStringLiteral("V") + QString::number(lid);
    hash = QString::number(*sei);
  } else {
    return;
  }
  // The document window that comes forward unloads this window: nothing of it is used after.
  try {
    info->docNavigate(lid, tag, type, hash, QString(), lmyId);
  } catch (const std::exception&) {
    return;
  }
  // A document window lives in the main window, which a window manager does not activate for
  // it: the main window asks for the activation, and this pop-up gives way.
  if (IMainForm* m = gMainForm())
    if (QWidget* main = m->window()) main->activateWindow();
}

// Has to run before fillLinks clears the tree. A group that is missing on the current page keeps
// its last remembered state, so it comes back folded or open as the user left it.
void frmChenDetails::rememberGroups() {
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* root = m_tree->topLevelItem(i);
    const QString key = root->data(0, kKeyRole).toString();
    if (key == QLatin1String("LAWS")) m_lawsExpanded = root->isExpanded();
    if (key == QLatin1String("OTHER")) m_otherExpanded = root->isExpanded();
  }
}

// Stepping back from the start stays at 0, so the offset in LIMIT can't become negative.
void frmChenDetails::page(int delta) {
  m_offset = qMax(0, m_offset + delta);
  try {
    rememberGroups();
    fillLinks();
  } catch (const std::exception&) {
  }
  // fillLinks sets this as well, but at its very end; after an exception the button would
  // otherwise not match the new offset.
  m_leftPage->setEnabled(m_offset > 0);
}

void frmChenDetails::cmdLeft_Click() { page(-kPageSize); }

void frmChenDetails::cmdRight_Click() { page(kPageSize); }

void frmChenDetails::onFocusWindowChanged(QWindow* now) {
  // The signal belongs to the application and may still arrive after unloading has begun;
  // m_unloaded stops it from starting a second time.
  if (!isVisible() || m_unloaded) return;
  QWindow* mine = windowHandle();
  // Deactivation counts once the window has had the focus: its opener may take the focus back
  // while it shows it.
  if (now && now == mine) {
    m_armed = true;
    return;
  }
  // Another window of this program became active; losing the focus to another program does not
  // count, nor does a pop-up of the window's own (the history's list, a menu, a tool tip).
  if (m_armed && now && now != mine && !ownsWindow(now)) unloadWindow();
}

// Looks in two ways, because a pop-up may be tied to this window by its native window's transient
// parent or just by its widget's parent. The second search first finds the widget that owns the
// native window and then climbs from it.
bool frmChenDetails::ownsWindow(const QWindow* window) const {
  for (const QWindow* w = window; w; w = w->transientParent())
    if (w == windowHandle()) return true;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->windowHandle() != window) continue;
    for (const QWidget* w = top; w; w = w->parentWidget())
      if (w == this) return true;
  }
  return false;
}

void frmChenDetails::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  // For a visible dialog QDialog's own handling calls reject, which has then already unloaded the
  // window. The test leaves this call for a close that didn't pass through reject.
  if (!m_unloaded) unloadWindow();
}

// Replaces QDialog's reject, which would merely hide the window on Escape and leave it registered
// as loaded.
void frmChenDetails::reject() { unloadWindow(); }

void frmChenDetails::unloadWindow() {
  if (m_unloaded) return;
  // Set before the calls below, so that a close event or a reject they cause returns at once
  // instead of unloading again.
  m_unloaded = true;
  cWindows::setUnloaded(this);
  unloadChildWindow(this);
}
