// Links to an act version's document. The referring documents are gathered as a set, so one that
// turns up in two element files is listed once instead of ending the window; ids from the
// database are numbers before they go back into SQL; the stored geometry is read as 32 bits.
#include "frmToPrepratki.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>

#include "AppError.h"
#include "FormDesign.h"
#include "IInfoForm.h"
#include "IMainForm.h"
#include "ModStaticOptions.h"
#include "Twips.h"
#include "cDBMul.h"
#include "cPageLink.h"
#include "cStoredPlace.h"
#include "cWindows.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "modCommon.h"
#include "modDateCode.h"
#include "modDocLookups.h"
#include "modListView.h"

namespace {

// A stored geometry value, or the design value when it is missing or not a whole number.
qint32 storedTw(const char* key, qint32 design) {
  qint32 value = 0;
  return cPageLink::parseId(getOptions().DBProperty(QLatin1String(key)), value) ? value : design;
}

// Gives a node one blank child so that the tree shows it as expandable before its real children
// are queried. The tag, such as "dummy|45", carries the id that takePlaceholder reads back on the
// first expansion.
void addPlaceholder(QTreeWidgetItem* parent, const QString& id) {
  auto* dummy = new QTreeWidgetItem(parent);
  dummy->setData(0, frmToPrepratki::TagRole, QStringLiteral("dummy|") + id);
}

// Form_Resize calculates in twips throughout, so each pixel size read from a widget passes through
// here first.
int tw(int px) { return Twips::fromPx(px); }

}  // namespace

// Creates two independent lists, acts above and other documents below, each with its own paging
// and open buttons. The act tree loads lazily in three levels: fillLaws adds acts, expandTitleNode
// their versions and expandVersionNode the linking elements. The document tree is flat.
frmToPrepratki::frmToPrepratki(QWidget* parent) : cLinkWindow(parent) {
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMaximizeButtonHint);
  setObjectName(QStringLiteral("frmToPrepratki"));
  cWindows::add(this);
  // Form_Resize touches nearly all the controls created below. That works because Qt holds back
  // the resize event of a hidden widget until it is about to be shown.
  resize(Twips::toPx(QSize(10905, 6015)));
  FormDesign::moveTo(this, 2775, 3765);
  m_lblFromLaw = FormDesign::add<QLabel>(this, "lblFromLaw", 240, 60, 4000, 255,
                                         QStringLiteral("Препратки от актове"));
  m_lawTree = FormDesign::add<QTreeWidget>(this, "tvwLawPrepratki", 180, 360, 10575, 1815);
  m_lawLeft =
      FormDesign::add<QPushButton>(this, "cmdLawLeft", 240, 2280, 975, 375, QStringLiteral("<<"));
  m_lawOpen = FormDesign::add<QPushButton>(this, "cmdLawOpen", 4920, 2280, 1215, 375);
  m_lawRight = FormDesign::add<QPushButton>(this, "cmdLawRight", 9720, 2280, 975, 375);
  m_lblFromDoc = FormDesign::add<QLabel>(this, "lblFromDoc", 240, 2820, 4000, 255,
                                         QStringLiteral("Препратки от други документи"));
  m_docTree = FormDesign::add<QTreeWidget>(this, "tvwDocPrepratki", 180, 3120, 10575, 1815);
  m_docLeft =
      FormDesign::add<QPushButton>(this, "cmdDocLeft", 240, 5040, 975, 375, QStringLiteral("<<"));
  m_docOpen = FormDesign::add<QPushButton>(this, "cmdDocOpen", 4920, 5040, 1215, 375);
  m_docRight = FormDesign::add<QPushButton>(this, "cmdDocRight", 9720, 5040, 975, 375);
  m_exit = FormDesign::add<QPushButton>(this, "cmdExit", 4920, 5520, 1215, 375);
  m_lawLeft->setEnabled(false);
  m_docLeft->setEnabled(false);
  for (QTreeWidget* tree : {m_lawTree, m_docTree}) {
    tree->setHeaderHidden(true);
    fitColumnToEntries(tree);
    // The filter lets eventFilter see when a tree gains focus and move the default button
    // accordingly.
    tree->installEventFilter(this);
    connect(tree, &QTreeWidget::itemExpanded, this, &frmToPrepratki::expand);
  }
  connect(m_lawTree, &QTreeWidget::itemClicked, this, [this] { m_lawOpen->setEnabled(true); });
  connect(m_docTree, &QTreeWidget::itemClicked, this, [this] { m_docOpen->setEnabled(true); });
  connect(m_lawTree, &QTreeWidget::itemDoubleClicked, this,
          [this] { openLinkNode(m_lawTree->currentItem()); });
  connect(m_docTree, &QTreeWidget::itemDoubleClicked, this,
          [this] { openLinkNode(m_docTree->currentItem()); });
  connect(m_lawOpen, &QPushButton::clicked, this,
          [this] { openLinkNode(m_lawTree->currentItem()); });
  connect(m_docOpen, &QPushButton::clicked, this,
          [this] { openLinkNode(m_docTree->currentItem()); });
  // Moves one list's offset by a page and refills only that list. The offset is a reference to the
  // member, so the new position persists; stepping back from 0 stays at 0. Exceptions stop here
  // because they must not pass through Qt's signal delivery.
  const auto page = [this](qint32& offset, int delta, int mode) {
    offset = qMax(0, offset + delta);
    try {
      fillLinks(mode);
    } catch (const std::exception&) {
    }
  };
  // The capture by value copies the page closure into the slot; the local one is gone by the time
  // a button is clicked.
  connect(m_lawLeft, &QPushButton::clicked, this, [=, this] { page(lLawOffset, -kPageSize, 1); });
  connect(m_lawRight, &QPushButton::clicked, this, [=, this] { page(lLawOffset, kPageSize, 1); });
  connect(m_docLeft, &QPushButton::clicked, this, [=, this] { page(lDocOffset, -kPageSize, 2); });
  connect(m_docRight, &QPushButton::clicked, this, [=, this] { page(lDocOffset, kPageSize, 2); });
  connect(m_exit, &QPushButton::clicked, this, &frmToPrepratki::unloadWindow);
}

// Reads the act and version for the caption, applies the stored geometry, then fills both lists.
// An error from any of these reaches the caller, unlike errors from paging or expanding.
void frmToPrepratki::build() {
  cDBMul& db = getOptions().DB();
  if (gFontDialog) gFontDialog->SetToForm(this);
  m_lawOpen->setEnabled(false);
  m_docOpen->setEnabled(false);
  const cDBRow doc = readAct(db);
  sDocTitle = cell(doc, 1);
  const auto ver =
      db.GetSingleRow(QStringLiteral("SELECT dv, vtd FROM dv WHERE id=") + QString::number(dvi),
                      std::nullopt, true, 0);
  if (!ver) throw AppError(db.LastDBError());
  setWindowTitle(getOptions().DBProperty(QStringLiteral("TXT_LINKS_TO_DOC_TITLE")) +
                 QLatin1Char(' ') + sDocTitle + QStringLiteral(" (") + sDV + QLatin1Char(' ') +
                 QString::number(cell(*ver, 1).toInt()) + QLatin1Char(' ') + sOT +
                 QLatin1Char(' ') + formatDate(cell(*ver, 2)) + QLatin1Char(')'));
  const QString open = getOptions().DBProperty(QStringLiteral("TXT_OPEN"));
  m_lawOpen->setText(open);
  m_docOpen->setText(open);
  m_exit->setText(getOptions().DBProperty(QStringLiteral("TXT_EXIT")));
  // The 20 is plain text, not taken from kPageSize, so changing the page size means changing these
  // four captions too.
  m_lawRight->setText(QStringLiteral("20 >>>"));
  m_docRight->setText(QStringLiteral("20 >>>"));
  m_lawLeft->setText(QStringLiteral("<<< 20"));
  m_docLeft->setText(QStringLiteral("<<< 20"));
  lDocOffset = 0;
  // A fresh user database has no stored geometry: the design geometry is used.
  setGeometryTw(storedTw("ToPrepratki_WidTH", 10905), storedTw("ToPrepratki_HEIGHT", 6015),
                storedTw("ToPrepratki_TOP", 3765), storedTw("ToPrepratki_LEFT", 2775));
  fillLinks(0);
}

// Mode 0 fills both lists, 1 only the acts and 2 only the documents, so paging one list leaves the
// other's rows and expanded nodes alone.
void frmToPrepratki::fillLinks(int mode) {
  if (mode == 0 || mode == 1) fillLaws();
  if (mode == 0 || mode == 2) fillDocs();
}

// Works in two stages: first it collects the ids of all acts owning an element that links to this
// document, then it reads one sorted page of their titles. The ids are gathered anew on each call,
// so paging repeats the first stage.
void frmToPrepratki::fillLaws() {
  cDBMul& db = getOptions().DB();
  QStringList referring;
  QSet<qint32> seen;
  // Elements are spread over five numbered tables, and an element id only has meaning together
  // with its table number, so each is queried separately. The owners' ids come from dti and can be
  // merged into one list.
  for (int k = 1; k <= 5; ++k) {
    const QString ks = QString::number(k);
    const QString elements = linkingElements(ks, QString());
    // Without linking elements in this file there is nothing to look up, and the query on its de
    // table is saved.
    if (elements.isEmpty()) continue;
    const cRecordSet owners =
        query(db,
              QStringLiteral("SELECT DISTINCT dti  FROM de") + ks +
                  QStringLiteral(" WHERE id IN (") + elements + QLatin1Char(')'),
              k);
    for (const cDBRow& row : owners.Rows()) {
      const qint32 id = toId(cell(row, 1));
      if (seen.contains(id)) continue;
      seen.insert(id);
      referring.append(QString::number(id));
    }
  }
  // LIMIT takes the offset first, then the count: offset 20 with a page of 20 ends in "LIMIT 20,
  // 20" and returns rows 21 to 40. The sort by title has to stay in the SQL, since pages cut from
  // an unsorted result could overlap.
  const cRecordSet page =
      query(db,
            QStringLiteral("SELECT DISTINCT dt.id AS srcTitid, dt.tt AS srcTitle ") +
                QStringLiteral(" FROM dt LEFT JOIN dv ON dt.id=dv.dti ") +
                QStringLiteral(" WHERE dt.tp=1 AND dt.id IN (") + referring.join(QLatin1Char(',')) +
                QStringLiteral(")") + QStringLiteral(" AND dt.tt IS NOT NULL ") + lawDateWhere() +
                QStringLiteral(" ORDER BY srcTitle ASC LIMIT ") + QString::number(lLawOffset) +
                QStringLiteral(", ") + QString::number(kPageSize),
            0);
  // Silences the tree's own signals until the method returns, so clearing and filling can't call
  // the slots. The view still updates, as it listens to the model.
  const QSignalBlocker block(m_lawTree);
  m_lawTree->clear();
  QString previous = QStringLiteral("0");
  for (const cDBRow& row : page.Rows()) {
    const QString id = QString::number(toId(cell(row, 1)));
    if (id == previous) continue;
    previous = id;
    // The act id is stored twice: in the key for openLinkNode and in the placeholder for
    // expandTitleNode.
    addPlaceholder(
        addNode(m_lawTree, nullptr, QStringLiteral("T") + id, cell(row, 2), QStringLiteral("top")),
        id);
  }
  // This node gets no placeholder, and neither expand nor openLinkNode handles a key starting with
  // N, so it is only text.
  if (m_lawTree->topLevelItemCount() == 0)
    addNode(m_lawTree, nullptr, QStringLiteral("NONE"),
            getOptions().DBProperty(QStringLiteral("TXT_LINKS2CHLEN_NOLINKS")), QString());
  // A full page is taken as the sign that more may follow; a shorter one is the end of the list.
  // The test counts the rows read, not the nodes made.
  m_lawRight->setEnabled(page.Rows().Count() == kPageSize);
  m_lawLeft->setEnabled(lLawOffset > 0);
}

// Needs no element tables: a document other than an act is matched by its lvi against the linking
// sei values in el. One SELECT per file number keeps tid and sti equal, so an id from one file is
// never matched with the same number from another.
void frmToPrepratki::fillDocs() {
  cDBMul& db = getOptions().DB();
  const QString target = QString::number(dti);
  QStringList selects;
  for (int k = 1; k <= 5; ++k) {
    const QString ks = QString::number(k);
    selects.append(
        QStringLiteral("SELECT DISTINCT dt.id AS srcTitid, dt.tt AS srcTitle, dt, dt.tp AS tp ") +
        QStringLiteral(" FROM dt ") + QStringLiteral(" WHERE dt.tp<>1 AND tid=") + ks +
        QStringLiteral(" AND lvi IN (SELECT sei FROM el WHERE dti=") + target +
        QStringLiteral(" AND sti=") + ks + QStringLiteral(" ) ") +
        QStringLiteral(" AND dt.tt IS NOT NULL ") + docDateWhere());
  }
  // UNION drops rows that are equal in all four columns. The ORDER BY and LIMIT follow the last
  // SELECT and so apply to the whole union, not to file 5 alone.
  const cRecordSet page =
      query(db,
            selects.join(QStringLiteral(" UNION ")) +
                QStringLiteral(" ORDER BY srcTitle ASC, dt DESC LIMIT ") +
                QString::number(lDocOffset) + QStringLiteral(", ") + QString::number(kPageSize),
            0);
  const QSignalBlocker block(m_docTree);
  m_docTree->clear();
  for (const cDBRow& row : page.Rows()) {
    const QString id = QString::number(toId(cell(row, 1)));
    // Without a placeholder the node can't be expanded. Column 3 is the date shown in brackets,
    // column 4 the type that openLinkNode passes on.
    addNode(m_docTree, nullptr, QStringLiteral("D") + id,
            cell(row, 2) + QStringLiteral(" (") + formatDate(cell(row, 3)) + QLatin1Char(')'),
            cell(row, 4));
  }
  if (m_docTree->topLevelItemCount() == 0)
    addNode(m_docTree, nullptr, QStringLiteral("NONE"),
            getOptions().DBProperty(QStringLiteral("TXT_LINKS2CHLEN_NOLINKS")), QString());
  m_docRight->setEnabled(page.Rows().Count() == kPageSize);
  m_docLeft->setEnabled(lDocOffset > 0);
}

// Returns the ids of the elements in file ks that link to this document, as a comma list ready for
// an IN clause. The order text is appended as it stands, so it must begin with a space or be
// empty.
QString frmToPrepratki::linkingElements(const QString& ks, const QString& order) const {
  return idList(query(getOptions().DB(),
                      QStringLiteral("SELECT DISTINCT sei  FROM el  WHERE dti=") +
                          QString::number(dti) + QStringLiteral(" AND sti=") + ks + order,
                      0));
}

QString frmToPrepratki::versionText(const QString& issue, const QString& vtd) const {
  return sDV + issue + QLatin1Char(' ') + sOT + QLatin1Char(' ') + formatDate(vtd);
}

// Chooses the next level by the first letter of the key; other nodes have nothing to load. As a
// slot it keeps exceptions from reaching Qt.
void frmToPrepratki::expand(QTreeWidgetItem* node) {
  if (!node) return;
  const QString key = node->data(0, KeyRole).toString();
  try {
    if (key.startsWith(u'T'))
      expandTitleNode(node);
    else if (key.startsWith(u'V'))
      expandVersionNode(node);
  } catch (const std::exception&) {
  }
}

namespace {

// The id of the placeholder, which is then removed; false when the node was expanded before.
bool takePlaceholder(QTreeWidgetItem* node, qint32& id) {
  // One child alone doesn't prove a placeholder, since an act may have a single version; the tag
  // check below tells them apart.
  if (node->childCount() != 1) return false;
  const QString tag = node->child(0)->data(0, frmToPrepratki::TagRole).toString();
  if (!tag.contains(QLatin1String("dummy"))) return false;
  const qsizetype bar = tag.indexOf(QLatin1String("dummy|"));
  // "dummy|" is six characters long, so "dummy|45" yields 45. The id has to be read before the
  // child is deleted.
  const bool ok = bar >= 0 && cPageLink::parseId(tag.mid(bar + 6), id);
  // takeChild only detaches the item and hands over ownership, so it must be deleted here.
  delete node->takeChild(0);
  return ok;
}

}  // namespace

// Adds the versions of act a that contain at least one element linking to this window's document,
// newest first. Later expansions return at once, because the placeholder is gone.
void frmToPrepratki::expandTitleNode(QTreeWidgetItem* node) {
  qint32 a = 0;
  if (!takePlaceholder(node, a)) return;
  cDBMul& db = getOptions().DB();
  const QString as = QString::number(a);
  // This is the element file of the referring act, not of the document shown; it selects both the
  // el rows and the de and ds tables.
  const qint32 k = toId(
      db.GetSingleValue(QStringLiteral("SELECT tid FROM dt WHERE id=") + as, QString(), true, 0)
          .toString());
  if (k < 1 || k > 5) return;
  const QString ks = QString::number(k);
  const QString elements = linkingElements(ks, QStringLiteral(" ORDER BY sei"));
  // de ties an element to its act and ds ties it to the versions it occurs in, so the join turns
  // linking elements into version ids.
  const QString versions =
      idList(query(db,
                   QStringLiteral("SELECT DISTINCT dvi  FROM de") + ks +
                       QStringLiteral(" LEFT JOIN ds") + ks + QStringLiteral(" ON ds") + ks +
                       QStringLiteral(".eid=de") + ks + QStringLiteral(".id  WHERE dti=") + as +
                       QStringLiteral(" AND eid IN (") + elements + QLatin1Char(')'),
                   k));
  const cRecordSet rows = query(
      db,
      QStringLiteral("SELECT DISTINCT dv.id AS srcVerid, vtd, dv  FROM dv  WHERE dv.id IN (") +
          versions + QStringLiteral(") AND dv.id IS NOT NULL") + lawDateWhere() +
          QStringLiteral(" ORDER BY vtd DESC"),
      0);
  const QSignalBlocker block(node->treeWidget());
  QString previous = QStringLiteral("0");
  for (const cDBRow& row : rows.Rows()) {
    const QString v = QString::number(toId(cell(row, 1)));
    if (v == previous) continue;
    previous = v;
    // The columns are id, date, issue, so the issue comes from column 3 and the date from column
    // 2. The new placeholder holds the version id for expandVersionNode.
    addPlaceholder(addNode(nullptr, node, QStringLiteral("V") + v,
                           versionText(QString::number(cell(row, 3).toInt()), cell(row, 2)),
                           QStringLiteral("top")),
                   v);
  }
}

// Adds the last level: the elements of version v that link to the document. They get no
// placeholder, as nothing lies below them.
void frmToPrepratki::expandVersionNode(QTreeWidgetItem* node) {
  qint32 v = 0;
  if (!takePlaceholder(node, v)) return;
  cDBMul& db = getOptions().DB();
  const QString vs = QString::number(v);
  // A version row doesn't hold the file number itself, so it is read from the act that the version
  // belongs to.
  const qint32 k =
      toId(db.GetSingleValue(
                 QStringLiteral("SELECT tid FROM dv LEFT JOIN dt ON dti=dt.id WHERE dv.id=") + vs,
                 QString(), true, 0)
               .toString());
  if (k < 1 || k > 5) return;
  const QString ks = QString::number(k);
  const QString elements = linkingElements(ks, QStringLiteral(" ORDER BY sei"));
  const QString de = QStringLiteral("de") + ks;
  const QString ds = QStringLiteral("ds") + ks;
  const cRecordSet rows =
      query(db,
            QStringLiteral("SELECT DISTINCT ") + de + QStringLiteral(".tt AS eSrcTitle, ") + de +
                QStringLiteral(".tid as srcTreeid, ") + ds + QStringLiteral(".id AS sei  FROM ") +
                de + QStringLiteral(" LEFT JOIN ") + ds + QStringLiteral(" ON eid=") + de +
                QStringLiteral(".id  WHERE ") + ds + QStringLiteral(".dvi=") + vs +
                QStringLiteral(" AND ") + de + QStringLiteral(".id IN (") + elements +
                QStringLiteral(")  ORDER BY srcTreeid ASC"),
            k);
  const QSignalBlocker block(node->treeWidget());
  for (const cDBRow& row : rows.Rows()) {
    // "top" stands for the whole act, which the version node already opens.
    if (cell(row, 2) == QLatin1String("top")) continue;
    const QString sei = QString::number(toId(cell(row, 3)));
    // The key joins the ds id and the version id, as in "E512|77"; openLinkNode cuts it apart at
    // the bar.
    addNode(nullptr, node, QStringLiteral("E") + sei + QLatin1Char('|') + vs,
            cell(row, 2) + QLatin1Char(' ') + cell(row, 1), QString());
  }
}

// Translates the key into the arguments of docNavigate. Unlike in the other links window,
// top-level nodes can be opened here, because acts and documents are themselves the roots.
void frmToPrepratki::openLinkNode(QTreeWidgetItem* node) {
  if (!node || !gInfoForm()) return;
  try {
    const QString key = node->data(0, KeyRole).toString();
    if (key.isEmpty()) return;
    const QChar kind = key.at(0);
    qint32 lid = 0;
    QString type = QStringLiteral("1");
    QString hash = QStringLiteral("top");
    QString tag;
    if (kind == u'V') {
      // A version node opens exactly that version, while an act node below opens the act's last
      // one.
      lid = toId(key.mid(1));
      tag = QStringLiteral("V") + QString::number(lid);
    } else if (kind == u'T') {
      lid = GetDocLastVeridByTitid(toId(key.mid(1)));
      tag = QStringLiteral("V") + QString::number(lid);
    } else if (kind == u'E') {
      if (!node->parent()) return;
      // The version comes from the parent's key, so the element opens in the version it was listed
      // under.
      lid = toId(node->parent()->data(0, KeyRole).toString().mid(1));
      tag = QStringLiteral("V") + QString::number(lid);
      const qsizetype bar = key.lastIndexOf(u'|');
      // For "E512|77" the bar is at index 4, so mid(1, 3) gives "512".
      hash = QString::number(toId(key.mid(1, bar - 1)));
    } else if (kind == u'D') {
      lid = toId(key.mid(1));
      tag = QStringLiteral("D") + QString::number(lid);
      type = QString::number(toId(node->data(0, TagRole).toString()));
    } else {
      return;
    }
    gInfoForm()->docNavigate(lid, tag, type, hash, QString(), myId);
  } catch (const std::exception&) {
  }
}

// All four values are in twips. Width and height are raised to a minimum and top is capped, so the
// design top of 3765 ends up as 2000.
void frmToPrepratki::setGeometryTw(qint32 width, qint32 height, qint32 top, qint32 left) {
  if (width < 5000) width = 5000;
  if (height < 3000) height = 3000;
  if (top > 2000) top = 2000;
  resize(Twips::toPx(double(width)), Twips::toPx(double(height)));
  cStoredPlace::moveFrame(this, Twips::toPx(QPoint(left, top)));
  // Handles pending events, before build goes on to fill the trees.
  QCoreApplication::processEvents();
}

// Lays the controls out from top to bottom, each row placed from the one above, and shares the
// spare height equally between the two trees. Only the law label keeps its place untouched.
void frmToPrepratki::Form_Resize() {
  if (isMinimized()) return;
  // Below 5000 by 3000 twips the layout stops shrinking and the window simply cuts it off.
  const int w = qMax(5000, tw(width()));
  const int h = qMax(3000, tw(height()));
  const auto place = [](QWidget* c, int left, int top, int width, int height) {
    FormDesign::place(c, left, top, width, height);
  };
  const auto th = [](QWidget* c) { return tw(c->height()); };
  const auto tW = [](QWidget* c) { return tw(c->width()); };
  const int treeW = w - 400;
  // What remains after both button rows, the exit button, two labels and 1240 for gaps is halved.
  // At the design height, with buttons of 375 and labels of 255, that is (6015 - 750 - 375 - 510 -
  // 1240) / 2 = 1570, give or take pixel rounding.
  const int treeH =
      qMax(0, int((h - 2 * th(m_lawRight) - th(m_exit) - 2 * th(m_lblFromLaw) - 1240) / 2));
  const int lawTop = tw(m_lawTree->y());
  place(m_lawTree, tw(m_lawTree->x()), lawTop, treeW, treeH);
  const int rowTop = lawTop + treeH + 60;
  // The right button is placed from the tree's width: at a width of 10905, treeW is 10505 and a
  // button 975 wide starts at 9530.
  place(m_lawRight, treeW - tW(m_lawRight), rowTop, tW(m_lawRight), th(m_lawRight));
  place(m_lawLeft, tw(m_lawLeft->x()), rowTop, tW(m_lawLeft), th(m_lawLeft));
  // Centres on the law button's width; the document and exit buttons reuse this value, so all
  // three need the same width to line up.
  const int openLeft = (w - tW(m_lawOpen)) / 2;
  place(m_lawOpen, openLeft, rowTop, tW(m_lawOpen), th(m_lawOpen));
  const int lblTop = rowTop + th(m_lawOpen) + 120;
  place(m_lblFromDoc, tw(m_lblFromDoc->x()), lblTop, tW(m_lblFromDoc), th(m_lblFromDoc));
  const int docTop = lblTop + th(m_lblFromDoc) + 60;
  place(m_docTree, tw(m_docTree->x()), docTop, treeW, treeH);
  const int docRow = docTop + treeH + 60;
  place(m_docRight, treeW - tW(m_docRight), docRow, tW(m_docRight), th(m_docRight));
  place(m_docLeft, tw(m_docLeft->x()), docRow, tW(m_docLeft), th(m_docLeft));
  place(m_docOpen, openLeft, docRow, tW(m_docOpen), th(m_docOpen));
  place(m_exit, openLeft, docRow + th(m_docOpen) + 120, tW(m_exit), th(m_exit));
}

void frmToPrepratki::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Form_Resize();
}

bool frmToPrepratki::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // The focused tree's Open button is the one Enter presses.
    if (watched == m_lawTree) {
      m_lawOpen->setDefault(true);
      m_docOpen->setDefault(false);
      // The other list's button is switched off, so a selection left in the unfocused tree can't
      // be opened by mistake; a click on an item there enables it again.
      m_docOpen->setEnabled(false);
    } else if (watched == m_docTree) {
      m_docOpen->setDefault(true);
      m_docOpen->setEnabled(true);
      m_lawOpen->setDefault(false);
      m_lawOpen->setEnabled(false);
    }
  }
  // The event is only observed: the base class's answer is returned, so the tree still handles its
  // own focus change.
  return QDialog::eventFilter(watched, event);
}

// Stores the geometry under the four keys that build reads back, so a renamed key must change in
// both places.
void frmToPrepratki::beforeUnload() {
  cStoredPlace::save(this, QStringLiteral("ToPrepratki_WidTH"),
                     QStringLiteral("ToPrepratki_HEIGHT"), QStringLiteral("ToPrepratki_TOP"),
                     QStringLiteral("ToPrepratki_LEFT"));
}
