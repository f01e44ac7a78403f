// The info pane's contents and routing. Database texts go into the pages HTML-escaped and every
// id read from a link is a number before it reaches SQL or a window tag.
#include "cInfoPane.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QTreeWidget>
#include <QUrl>

#include "AppError.h"
#include "IInfoForm.h"
#include "IMainForm.h"
#include "ModStaticOptions.h"
#include "cDBMul.h"
#include "cPageLink.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "frmCheckDialog.h"
#include "modCommon.h"
#include "modDateCode.h"
#include "modDocLookups.h"
#include "modDocNavigate.h"
#include "modMessage.h"

namespace {

constexpr Qt::CaseSensitivity kCi = Qt::CaseInsensitive;

QString cell(const cDBRow& row, int position) { return row.Items().Item(position).text(); }

QIcon treeImage(const QString& name) {
  // Looked up once: a large tree asks for them thousands of times.
  static const QIcon opened = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
  static const QIcon list = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
  static const QIcon closed = QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);
  if (name == QLatin1String("Opened")) return opened;
  if (name == QLatin1String("ListDocs")) return list;
  return closed;
}

// The name is kept beside the icon because an icon cannot be asked later which state it shows.
void setImage(QTreeWidgetItem* node, const QString& name) {
  node->setData(0, cInfoPane::ImageRole, name);
  node->setIcon(0, treeImage(name));
}

// A key is "N" plus the category id, so category 12 has the key N12. The tag holds the bare id and
// stays empty on the top node.
QString nodeKey(const QTreeWidgetItem* node) {
  return node->data(0, cInfoPane::KeyRole).toString();
}
QString nodeTag(const QTreeWidgetItem* node) {
  return node->data(0, cInfoPane::TagRole).toString();
}

// Without a main window there is no past date, and both conditions below are then empty strings
// that can be added to any query.
bool pastDate() { return gMainForm() && gMainForm()->bIsSetDate; }
QString lawDateWhere() { return pastDate() ? gMainForm()->sLawDateWhere : QString(); }
QString docDateWhere() { return pastDate() ? gMainForm()->sDocDateWhere : QString(); }

// Replaces the first occurrence only, as the navigation line wants it.
void replaceFirst(QString& text, const QString& what, const QString& with) {
  const qsizetype at = text.indexOf(what, 0, kCi);
  if (at >= 0) text.replace(at, what.size(), with);
}

// Walks the whole tree. An empty key, which stands for "nothing was selected", finds no node
// instead of matching one without a key.
QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& key) {
  if (key.isEmpty()) return nullptr;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    if (nodeKey(*it) == key) return *it;
  }
  return nullptr;
}

}  // namespace

cInfoPane::cInfoPane(IInfoForm* host, QWidget* window, QTabBar* tabs, QTreeWidget* tree,
                     WebBrowser* pane, QObject* parent)
    : QObject(parent), m_host(host), m_window(window), m_tabs(tabs), m_tree(tree), m_pane(pane) {
  // The message box and the viewer start are held in members and called through them, so they can
  // be exchanged after construction. The leading :: below picks the free function over the member
  // of the same name.
  msgBox = [](const QString& text, qint32 flags, const QString& title) {
    return showMsgBox(text, flags, title);
  };
  openInAR = [](const QString& path) { return ::openInAR(path); };
  if (m_tabs) connect(m_tabs, &QTabBar::currentChanged, this, [this] { tabClicked(); });
  if (m_tree) {
    m_tree->setHeaderHidden(true);
    m_treeViewport = m_tree->viewport();
    // Mouse presses reach the viewport and not the tree widget itself. The filter has to see them
    // first, since the handlers connected below depend on the button it records.
    m_treeViewport->installEventFilter(this);
    connect(m_tree, &QTreeWidget::itemExpanded, this, &cInfoPane::nodeExpanded);
    connect(m_tree, &QTreeWidget::itemCollapsed, this, &cInfoPane::nodeCollapsed);
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { nodeClick(node); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { nodeDoubleClick(); });
  }
  if (m_pane) {
    // The connection has to be direct: cancel is a reference that the browser reads as soon as the
    // signal returns, so a queued slot would answer too late.
    connect(
        m_pane, &WebBrowser::BeforeNavigate2, this,
        [this](WebBrowser* b, const QString& url, bool& cancel) { cancel = routeLink(b, url); },
        Qt::DirectConnection);
    connect(m_pane, &WebBrowser::DocumentComplete, this, &cInfoPane::onDocumentComplete,
            Qt::DirectConnection);
  }
}

// ---- tabs and tree ----

bool cInfoPane::fillTabs() {
  cDBMul& db = getOptions().DB();
  const auto rs = db.ExecQuery(
      QStringLiteral(
          "SELECT cs.nm AS nm, rid, ae FROM cts LEFT JOIN cs ON rid=cs.id ORDER BY ae DESC"),
      true, 0);
  if (!rs || !m_tabs) return false;
  const QString saved = getOptions().DBProperty(QStringLiteral("OPT_MAIN_DEFAULT_TAB"));
  int selected = -1;
  {
    // Removing and adding tabs moves the current index, and each move would fill the tree. The
    // signals stay blocked until the final tab is set, and the tree is then filled once by the
    // explicit tabClicked call below.
    const QSignalBlocker block(m_tabs);
    while (m_tabs->count() > 0) m_tabs->removeTab(0);
    for (const cDBRow& row : rs->Rows()) {
      const QString rid = cell(row, 2);
      const int index = m_tabs->addTab(cell(row, 1));
      m_tabs->setTabData(index, rid);
      // A caption longer than its share of the strip is shortened: the whole of it shows here.
      m_tabs->setTabToolTip(index, cell(row, 1));
      // With no saved tab the first row marked "Y" is picked; otherwise the row whose rid equals
      // the saved one.
      const bool pick = saved.isEmpty() ? cell(row, 3) == QLatin1String("Y") : rid == saved;
      if (pick && selected < 0) selected = index;
    }
    // A saved tab that is gone selects the first tab, so the tree is never left empty.
    if (selected < 0 && m_tabs->count() > 0) selected = 0;
    m_tabs->setCurrentIndex(selected);
  }
  if (selected >= 0) tabClicked();
  return true;
}

// Two lists of open categories exist: one for the tab with this caption, one shared by the other
// tabs. The choice goes by the caption text, so a changed caption moves the tab to the shared
// list. Callers edit the returned list in place.
QString& cInfoPane::groupList() {
  const bool topic = m_tabs && m_tabs->currentIndex() >= 0 &&
                     m_tabs->tabText(m_tabs->currentIndex()) == QStringLiteral("По тематика");
  return topic ? sOpenedTopic : sOpenedOther;
}

void cInfoPane::tabClicked() {
  if (!m_tabs || m_tabs->currentIndex() < 0) return;
  qint32 root = 0;
  // A tab whose data is no valid id leaves the tree as it stands.
  if (!cPageLink::parseId(m_tabs->tabData(m_tabs->currentIndex()).toString(), root)) return;
  fillTree(root, groupList());
}

void cInfoPane::fillTree(qint32 rootId, QString& list) {
  if (!m_tree) return;
  // While this flag is up, nodeExpanded and nodeCollapsed ignore what happens to the nodes, so a
  // refill is not recorded as the user's own opening and closing.
  m_suppressTreeEvents = true;
  m_tree->clear();
  fillTreeMegaFast(m_tree, rootId, list, getOptions().DB());
  m_suppressTreeEvents = false;
}

// Reads the categories in one query, groups them by parent and builds the branch under lid with a
// stack instead of recursion. Nodes are made outside the widget and added in one step. Categories
// that do not descend from lid get no node. Siblings keep the py order of the query.
void cInfoPane::fillTreeMegaFast(QTreeWidget* oTV, qint32 lid, QString& sList, cDBMul& db) {
  const QString root = QString::number(lid);
  // All categories at once: a child whose id is lower than its parent's must not be lost.
  const auto rs =
      db.ExecQuery(QStringLiteral("SELECT id, nm, pid FROM cs ORDER BY pid, py"), true, 0);
  if (rs && oTV) {
    struct Cat {
      QString id, nm;
    };
    QHash<QString, QList<Cat>> children;  // by parent id, in position order
    Cat top;
    bool haveTop = false;
    for (const cDBRow& row : rs->Rows()) {
      Cat c{cell(row, 1), cell(row, 2)};
      // The root's own row is set aside and not filed under its parent, as it becomes the top
      // node.
      if (c.id == root && !haveTop) {
        top = c;
        haveTop = true;
      } else {
        children[cell(row, 3)].append(c);
      }
    }
    if (haveTop) {
      const bool wasBlocked = oTV->blockSignals(true);
      auto* topNode = new QTreeWidgetItem(QStringList{top.nm});
      topNode->setData(0, KeyRole, QStringLiteral("N") + top.id);
      setImage(topNode, QStringLiteral("Closed"));
      QList<QTreeWidgetItem*> toExpand;
      // Guards against bad parent links: a category that is its own ancestor would otherwise keep
      // the loop below running forever. A repeated id gets one node.
      QSet<QString> seen{top.id};
      QList<QPair<QTreeWidgetItem*, QString>> stack{{topNode, top.id}};
      while (!stack.isEmpty()) {
        // Taken by value, because the appends below may move the stack's storage.
        const auto [parent, pid] = stack.takeLast();
        const auto it = children.constFind(pid);
        if (it == children.constEnd()) continue;
        for (const Cat& c : *it) {
          if (seen.contains(c.id)) continue;
          seen.insert(c.id);
          auto* node = new QTreeWidgetItem(parent, QStringList{c.nm});
          node->setData(0, KeyRole, QStringLiteral("N") + c.id);
          node->setData(0, TagRole, c.id);
          setImage(node, QStringLiteral("Closed"));
          // The commas on both sides keep ids apart: in ",3,12," the id 12 is found, but 2 is not.
          if (sList.contains(QLatin1Char(',') + c.id + QLatin1Char(','))) toExpand.append(node);
          stack.append({node, c.id});
        }
      }
      oTV->addTopLevelItem(topNode);
      topNode->setExpanded(true);
      // Expanding has an effect only once an item belongs to a tree widget, so the nodes were
      // collected first and are opened after the top node was added.
      for (QTreeWidgetItem* node : toExpand) node->setExpanded(true);
      // Whether a node is a leaf is known only now that the whole branch is built. nodeClick opens
      // title lists for such childless nodes.
      for (QTreeWidgetItemIterator it(topNode); *it; ++it) {
        if ((*it)->childCount() == 0) setImage(*it, QStringLiteral("ListDocs"));
      }
      oTV->blockSignals(wasBlocked);
    }
  }
  // An empty list starts with the root id, so it begins and ends with a comma. nodeExpanded relies
  // on that: root 5 gives ",5,", and opening 12 makes it ",5,12,".
  if (sList.isEmpty()) sList = QLatin1Char(',') + root + QLatin1Char(',');
}

// Remembers which button was pressed last. The expand, collapse and click signals do not carry the
// button, so their handlers read the flag set here.
bool cInfoPane::eventFilter(QObject* watched, QEvent* event) {
  // The event type first: other events also come while the tree is being destroyed, when it is
  // no tree to ask any more.
  if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
      watched == m_treeViewport && m_tree) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      m_treeLeftPress = true;
    } else {
      // Another button keeps the selection where it was and opens nothing.
      m_treeLeftPress = false;
      // Kept as a key and not as a pointer, because a refill deletes the nodes; a key that is gone
      // simply finds nothing.
      m_keyBeforePress = m_tree->currentItem() ? nodeKey(m_tree->currentItem()) : QString();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void cInfoPane::nodeExpanded(QTreeWidgetItem* node) {
  if (m_suppressTreeEvents || !node) return;
  if (!m_treeLeftPress) {
    if (QTreeWidgetItem* before = findNode(m_tree, m_keyBeforePress))
      m_tree->setCurrentItem(before);
    return;
  }
  const QString tag = nodeTag(node);
  // Appending the tag and one comma keeps the list closed by a comma at its end. The top node has
  // no tag and is not recorded.
  if (!tag.isEmpty()) groupList() += tag + QLatin1Char(',');
  setImage(node, QStringLiteral("Opened"));
}

void cInfoPane::nodeCollapsed(QTreeWidgetItem* node) {
  if (m_suppressTreeEvents || !node) return;
  if (!m_treeLeftPress) {
    if (QTreeWidgetItem* before = findNode(m_tree, m_keyBeforePress))
      m_tree->setCurrentItem(before);
    return;
  }
  // One replacement pass can miss a repeated tag, because neighbours share a comma: ",7,7,"
  // becomes ",7," after the first pass and "," after the second. Hence the loop below.
  const QString entry = QLatin1Char(',') + nodeTag(node) + QLatin1Char(',');
  QString& list = groupList();
  while (list.contains(entry)) list.replace(entry, QStringLiteral(","));
  setImage(node, QStringLiteral("Closed"));
}

// The top node is just opened, a node with children does nothing here, and a leaf loads its title
// list. The list itself is written later, when the blank page has completed and completePage reads
// treeTag.
void cInfoPane::nodeClick(QTreeWidgetItem* node) {
  if (!node || !m_tree) return;
  if (!m_treeLeftPress) {
    if (QTreeWidgetItem* before = findNode(m_tree, m_keyBeforePress))
      m_tree->setCurrentItem(before);
    return;
  }
  // Paging is switched off until fillCategoryPage has a list on the page and switches it on again.
  if (gMainForm()) gMainForm()->setNavigation(false);
  if (!node->parent()) {
    m_suppressTreeEvents = true;
    node->setExpanded(true);
    m_suppressTreeEvents = false;
    return;
  }
  if (node->childCount() > 0) return;
  if (m_host) {
    // A new category starts at its first page; position 0 also makes getTitles count the titles
    // anew.
    m_host->iNavPos = 0;
    m_host->iCount = 0;
  }
  // Drops the leading "N" of the key: N12 becomes 12. It has to be set before webGO, which is
  // given an empty tag and so leaves treeTag alone.
  treeTag = nodeKey(node).mid(1);
  webGO(QStringLiteral("blanklist.htm"), QString());
}

void cInfoPane::nodeDoubleClick() {
  if (m_tree && m_tree->currentItem()) nodeClick(m_tree->currentItem());
}

// ---- title lists ----

QString cInfoPane::getNewBlock() {
  return QStringLiteral(
      "<TABLE width=\"100%\" border=\"0\" cellspacing=\"2\" cellpadding=\"2\">"
      "<TR><TH align=left><A href=\"newwin\">Ново</A><BR><A href=\"newwin\" class=\"c\">"
      "Натиснете тук, за да видите съдържанието на последните актуализации</A></TH></TR>"
      "</TABLE>");
}

// Builds one page of a category's titles as HTML. Two queries, one for type 1 and one for the
// other types, are joined by UNION, so their columns must agree in number and order: id, tt, ar,
// tp, st, status. The cells below are read by these positions. A past date swaps in other
// conditions and joins.
QString cInfoPane::getTitles(qint16 iCat) {
  if (iCat == 0) return QString();
  const QString id = QString::number(iCat);
  QString fromA, whereA, fromB, whereB, selA, selB;
  const bool dated = pastDate();
  if (!dated) {
    selA = QStringLiteral(" SELECT DISTINCT dt.id AS id, tt, ar, tp, dt.st AS st, dt.ar AS status");
    fromA = QStringLiteral(" FROM dc LEFT JOIN dt ON dt.id=dc.did ");
    whereA = QStringLiteral(" WHERE dc.cid=") + id +
             QStringLiteral(" AND lvi<>0 AND did IS NOT NULL AND tp<>1");
    selB = QStringLiteral("SELECT DISTINCT dv.id AS id, tt, ar, tp, dt.st AS st, dv.st AS status ");
    fromB = QStringLiteral("FROM dc LEFT JOIN dt ON dt.id=dc.did LEFT JOIN dv ON dt.lvi=dv.id ");
    whereB = QStringLiteral(" WHERE dc.cid=") + id +
             QStringLiteral(" AND lvi<>0 AND did IS NOT NULL AND tp=1");
  } else {
    selA = QStringLiteral(" SELECT DISTINCT dt.id AS id, tt, ar, tp, dt.st AS st, dt.ar AS status");
    fromA = QStringLiteral("FROM dc LEFT JOIN dt ON dt.id=dc.did LEFT JOIN dv ON dv.dti=dt.id ");
    // lawDateWhere is put straight after a finished condition and so has to bring its own leading
    // AND; docDateWhere below works the same way.
    whereA = QStringLiteral("WHERE dc.cid=") + id + QStringLiteral(" AND dt.tp=1 ") +
             lawDateWhere() +
             QStringLiteral(" AND lvi<>0 AND vtd IS NOT NULL AND vtd<>'' AND did IS NOT NULL");
    selB = selA;
    fromB = QStringLiteral(" FROM dc LEFT JOIN dt ON dt.id=dc.did");
    whereB = QStringLiteral(" WHERE did IS NOT NULL AND tp <> 1 ") + docDateWhere() +
             QStringLiteral(" AND dt IS NOT NULL AND dt<>'' AND dc.cid=") + id;
  }
  const auto part = [](const QString& sel, const QString& from, const QString& where) {
    return sel + QLatin1Char(' ') + from + QLatin1Char(' ') + where;
  };
  const QString countSel = QStringLiteral(" SELECT DISTINCT dt.id ");
  cDBMul& db = getOptions().DB();
  qint32 navPos = m_host ? m_host->iNavPos : 0;
  if (navPos < 0) navPos = 0;
  // The count is taken on the first page and kept in the host; later pages reuse it. Selecting
  // dt.id alone lets the UNION drop documents found by both halves.
  if (navPos == 0) {
    const QString countSql = QStringLiteral("SELECT count(*) FROM (") +
                             part(countSel, fromA, whereA) + QStringLiteral(" UNION ") +
                             part(countSel, fromB, whereB) + QStringLiteral(")");
    const qint32 count = db.GetSingleValue(countSql, QStringLiteral("0"), true, 0).toInt();
    if (m_host) m_host->iCount = count;
  }
  // Without a host there is no count to page by, so the result is empty, just as for a category
  // without titles.
  if (!m_host || m_host->iCount == 0) return QString();
  // LIMIT takes the offset first and the page size second. The sort by tt must stay, or the pages
  // could overlap or skip titles.
  const QString listSql = part(selA, fromA, whereA) + QStringLiteral(" UNION ") +
                          part(selB, fromB, whereB) + QStringLiteral(" ORDER BY tt ASC ") +
                          QStringLiteral(" LIMIT ") + QString::number(navPos) +
                          QStringLiteral(", ") + QString::number(kPageSize);
  const auto rs = db.ExecQuery(listSql, true, 0);
  // Thrown before fillCategoryPage gets to set the body, so the page keeps its former content.
  if (!rs) throw AppError(db.LastDBError());
  QString html = QStringLiteral("<TABLE width=100% border=0 cellspacing=2 cellpadding=2>");
  QString nav = getOptions().DBProperty(QStringLiteral("TXT_MAIN_NAV"));
  // With position 20, 15 rows found and a count of 35, the three placeholders become 21, 35 and
  // 35.
  replaceFirst(nav, QStringLiteral("%1"), QString::number(navPos + 1));
  replaceFirst(nav, QStringLiteral("%2"), QString::number(navPos + rs->Rows().Count()));
  replaceFirst(nav, QStringLiteral("%3"), QString::number(m_host->iCount));
  html += QStringLiteral("<TR><TD colspan=2 class=\"nav\">") + nav + QStringLiteral("</TD></TR>");
  // For type 1 the two modes select different ids, dv.id without a past date and dt.id with one,
  // so their links carry different keys.
  const QString key = dated ? QStringLiteral("loadtit") : QStringLiteral("loadver");
  for (const cDBRow& row : rs->Rows()) {
    const QString tp = cell(row, 4);
    html += QStringLiteral("<TR><TD VALIGN=TOP>");
    // Column 6 is the status alias: dv.st for type 1 without a past date, dt.ar otherwise.
    html += cell(row, 6) == QLatin1String("5")
                ? QStringLiteral("<IMG SRC=docs-can.gif WidTH=16 HEIGHT=14 BORDER=0>")
                : QStringLiteral("<IMG SRC=docs-frm.gif WidTH=11 HEIGHT=12 BORDER=0>");
    html += QStringLiteral(" </TD><TD><A href=\"?") + key + QLatin1Char('=');
    // Type 7 links carry column 5, st, in place of the id.
    html += (tp == QLatin1String("7") ? cell(row, 5) : cell(row, 1));
    // Id 12 of type 1 gives "?loadver=12tp=1#top", with no separator before tp. The anchor is
    // needed: routeLink hands a link to the host's docNavigate only when it has one.
    html += QStringLiteral("tp=") + tp + QStringLiteral("#top\" class=\"lst\">");
    html += cell(row, 2).toHtmlEscaped();
    html += QStringLiteral("</A></TD></TR>");
  }
  html += QStringLiteral("</TABLE>");
  return html;
}

void cInfoPane::fillCategoryPage(qint16 iCat) {
  if (!m_pane) return;
  setBusy(true);
  const QString name =
      getOptions()
          .DB()
          .GetSingleValue(QStringLiteral("SELECT nm FROM cs WHERE id=") + QString::number(iCat),
                          QString(), true, 0)
          .toString();
  // The loaded body is read before it is replaced, and it follows the heading and the titles in
  // the new one.
  const QString before = m_pane->bodyHtml();
  m_pane->setBodyHtml(
      QStringLiteral(
          "<TABLE width=\"100%\" border=\"0\" cellspacing=\"2\" cellpadding=\"2\"><TR><TH>") +
      name.toHtmlEscaped() + QStringLiteral("</TH></TR>") + getTitles(iCat) + before);
  if (gMainForm()) gMainForm()->setNavigation(true);
  setBusy(false);
}

// ---- start page ----

void cInfoPane::fillHomePage() {
  if (!m_pane) return;
  QString text = m_pane->bodyHtml();
  // Writes the text back on every way out, early returns and exceptions included. It is captured
  // by reference, so the replacements made up to that point are kept.
  const auto writeBack = qScopeGuard([&] { m_pane->setBodyHtml(text); });
  cDBMul& db = getOptions().DB();
  // The date condition begins with AND, so it needs a WHERE that is always true in front of it.
  const QString condition = pastDate() ? QStringLiteral(" WHERE 1=1 ") + lawDateWhere() : QString();
  // The newest vtd comes first, so the single row is the latest one; dv decides between rows of
  // the same date.
  const auto row = db.GetSingleRow(QStringLiteral("SELECT dv, vtd FROM dv ") + condition +
                                       QStringLiteral(" ORDER BY vtd DESC, dv DESC"),
                                   std::nullopt, true, 0);
  if (!row) return;
  if (gMainForm() && gMainForm()->window()) {
    gMainForm()->window()->setWindowTitle(getOptions().DBProperty(QStringLiteral("TXT_NAME")) +
                                          QStringLiteral(" – актуален към ДВ, бр. ") +
                                          cell(*row, 1) + QStringLiteral(" от ") +
                                          decodeDate(cell(*row, 2), true) + QStringLiteral(" г."));
  }
  const QString lastUpdate =
      db.GetSingleValue(QStringLiteral("SELECT cdt FROM us ORDER BY cdt DESC, id DESC"),
                        QStringLiteral("0"), true, 0)
          .toString();
  const QString monthAgo =
      encodeDate(QDate::currentDate().addMonths(-1).toString(QStringLiteral("yyyy-MM-dd")));
  const QString start = QStringLiteral("[startexp]");
  const QString end = QStringLiteral("[endexp]");
  // The dates are compared as strings, so cdt must have the form that encodeDate produces. After
  // more than a month without an update the marked passage stays and just its markers go;
  // otherwise the passage is cut out with them.
  if (lastUpdate < monthAgo) {
    text.replace(start, QString(), kCi);
    text.replace(end, QString(), kCi);
  } else {
    const qsizetype s = text.lastIndexOf(start, -1, kCi);
    const qsizetype e = text.lastIndexOf(end, -1, kCi);
    if (s < 0 || e < 0) return;
    // Cuts from the start marker through the end of the end marker: "ab[startexp]x[endexp]cd"
    // becomes "abcd".
    text = text.left(s) + text.mid(e + end.size());
  }
  text.replace(QStringLiteral("[new]"), getNewBlock(), kCi);
}

// ---- page loading and completion ----

void cInfoPane::setBusy(bool busy) {
  if (!m_window) return;
  if (busy)
    m_window->setCursor(Qt::WaitCursor);
  else
    m_window->unsetCursor();
}

// Loads a page into the pane and returns once it is finished, processing events meanwhile, so
// other handlers can run before it returns. What the finished page is filled with depends on
// treeTag, which therefore has to be set before the navigation starts.
void cInfoPane::webGO(const QString& sFile, const QString& sTag) {
  if (sFile.trimmed().isEmpty() || !m_pane) return;
  setBusy(true);
  if (!sTag.isEmpty()) treeTag = sTag;
  // The event loop below may destroy the pane; the guarded pointer turns null then, which both the
  // loop and the test after it check.
  QPointer<WebBrowser> pane(m_pane);
  const QSize size = pane->size();
  pane->resize(1, 1);
  if (!pane->bodyHtml().isEmpty()) pane->setBodyHtml(QString());
  // Lowered before Navigate: if completion arrives during that call, lowering the flag afterwards
  // would wipe out the answer the loop waits for.
  bInfoPageLoaded = false;
  pane->Navigate(joinPath(getAppPath(QStringLiteral("HTML")), sFile));
  // The browser answers every navigation; a refused or failed page ends the wait as well.
  while (pane && !bInfoPageLoaded && !pane->isComplete()) QCoreApplication::processEvents();
  // No pause after the load: our browser has laid the page out when it reports completion.
  if (!pane) return;
  // The pane was shrunk to one pixel for the load and gets its size back with the content already
  // in place.
  pane->resize(size);
  setBusy(false);
  QCoreApplication::processEvents();
}

// While this holds, completePage leaves the page unfilled. The classes are compared by name, so
// renaming one of them would switch its test off without a compile error.
bool cInfoPane::documentOrWarningActive() const {
  if (QWidget* active = QApplication::activeWindow()) {
    if (active->inherits("frmCheckDialog") || active->inherits("frmDocument")) return true;
  }
  if (QWidget* modal = QApplication::activeModalWidget()) {
    if (modal->inherits("frmCheckDialog")) return true;
  }
  // A document window in the work area is not the application's active window: a start page
  // reloaded after an update, a font change or a past date completes with documents open.
  return false;
}

void cInfoPane::onDocumentComplete(WebBrowser* browser, const QString&,
                                   WebBrowser::LoadResult result) {
  if (browser != m_pane) return;
  if (result != WebBrowser::Loaded) {
    // A cancelled link leaves the flag down; a page that could not load still ends the wait.
    if (result != WebBrowser::Cancelled) bInfoPageLoaded = true;
    return;
  }
  // Whatever goes wrong while the page is filled must stop here: the lines below still have to
  // reset the cursor and raise the flag that webGO waits for.
  try {
    completePage();
  } catch (const std::exception&) {
  }
  if (m_pane) {
    m_pane->setDocumentTitle(QString());
    m_pane->setToolTip(QString());
  }
  setBusy(false);
  // Raised last, so that webGO does not go on before the page has its final content.
  bInfoPageLoaded = true;
}

void cInfoPane::completePage() {
  if (documentOrWarningActive() || m_pane->bodyHtml().isEmpty()) return;
  QString body = m_pane->bodyHtml();
  if (body.contains(QLatin1String("[myfont]"), kCi)) {
    const QString font = gFontDialog ? gFontDialog->FontName() : QString();
    body.replace(QStringLiteral("[myfont]"), font, kCi);
    // Written back first, because the fill functions below read the body anew and would otherwise
    // bring the placeholder back.
    m_pane->setBodyHtml(body);
  }
  if (treeTag == QLatin1String("info")) {
    fillHomePage();
  } else if (treeTag != QLatin1String("help")) {
    qint32 cat = 0;
    // The range is checked because the category is passed on as 16 bits: 40000 would turn into
    // -25536 and ask for a wrong category. A tag that is no number leaves the page as loaded.
    if (cPageLink::parseId(treeTag, cat) && cat >= -32768 && cat <= 32767)
      fillCategoryPage(qint16(cat));
  }
}

// ---- the router ----

bool cInfoPane::isLocalPage(const QString& address) const {
  // Strips a file scheme and refuses any other. A scheme of one letter is a drive such as C:, so
  // it passes on to the folder test.
  QString path = address;
  if (path.startsWith(QLatin1String("file://"), kCi))
    path = path.mid(7);
  else if (path.startsWith(QLatin1String("file:"), kCi))
    path = path.mid(5);
  else if (QUrl(path).scheme().size() > 1)
    return false;
  // The query and the anchor are not part of the file name: "help.htm#manual" is tested as
  // "help.htm".
  const qsizetype cut = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
  if (cut >= 0) path.truncate(cut);
  const QString folder = QDir::cleanPath(getAppPath(QStringLiteral("HTML")));
  // A relative address is taken from the page folder, and cleanPath resolves each "..", so
  // "../x.htm" ends up outside the folder and fails the test.
  const QString file = QDir::cleanPath(QDir(folder).absoluteFilePath(path));
  // The added slash keeps out a neighbouring folder whose name merely begins like this one.
  return file.startsWith(folder + QLatin1Char('/'));
}

// The result becomes the browser's cancel flag: false lets the page load, true stops it. Just the
// program's own pages get false; other links are carried out here, or ignored, and then cancelled.
bool cInfoPane::routeLink(WebBrowser* browser, const QString& address) {
  try {
    if (browser == m_pane) bInfoPageLoaded = false;
    if (cPageLink::isPage(address) || cPageLink::isHelp(address)) {
      // Only the program's own page files load; any other page address is refused here.
      return !isLocalPage(address);
    }
    if (cPageLink::isNewDocs(address)) {
      if (gMainForm()) {
        if (QWidget* w = gMainForm()->loadWindow(QStringLiteral("frmNewStuff"))) {
          w->show();
          w->raise();
          w->activateWindow();
        }
      }
      return true;
    }
    // The update links work on the start page alone; on other pages they go on to the document
    // link test below.
    if (treeTag == QLatin1String("info")) {
      if (cPageLink::isHowToUpdate(address)) {
        // Not from inside this navigation: the pane loads the help page once it is done.
        QMetaObject::invokeMethod(
            this, [this] { webGO(QStringLiteral("help.htm#manual"), QStringLiteral("help")); },
            Qt::QueuedConnection);
        return true;
      }
      if (cPageLink::isUpdateInet(address)) {
        if (gMainForm()) gMainForm()->InternetUpdates();
        return true;
      }
      if (cPageLink::isUpdateFile(address)) {
        if (gMainForm()) gMainForm()->mnuFile_Click(0);
        return true;
      }
    }
    cPageLink::DocLink link = cPageLink::readDocLink(address);
    if (link.key == cPageLink::NoKey || !link.idValid) return true;
    // The type and the anchor go on into SQL and window tags: whole numbers (or "top") only.
    qint32 number = 0;
    // The parsed number is thrown away; the call serves as a check, and the texts themselves are
    // passed on.
    if (!cPageLink::parseId(link.type, number)) return true;
    if (!link.anchor.isEmpty() && link.anchor != QLatin1String("top") &&
        !cPageLink::parseId(link.anchor, number))
      return true;
    qint32 id = link.id;
    QString tag;
    if (link.key == cPageLink::Version) {
      // A version link of type 7 is opened right here and does not go through the host's
      // docNavigate.
      if (link.type == QLatin1String("7")) {
        openStoredFile(id);
        return true;
      }
      tag = cPageLink::tagFor(id, link.type);
    } else {
      // The title's id is exchanged for that of its last version before the tag is made, so both
      // kinds of link lead to the same window tag.
      if (link.type == QLatin1String("1")) id = GetDocLastVeridByTitid(id);
      // The opener finds the stored file again; it gets only ids whose file stays in dataf/.
      if (link.type == QLatin1String("7") &&
          storedFileInside(m_host ? m_host->getOutOfDB(id) : QString()).isEmpty()) {
        msgBox(QStringLiteral("Не мога да отворя файла."), 48, QStringLiteral("Грешка"));
        return true;
      }
      tag = cPageLink::tagFor(id, link.type);
    }
    if (!link.anchor.isEmpty() && m_host)
      m_host->docNavigate(id, tag, link.type, link.anchor, QString(), 0);
  } catch (const std::exception&) {
  }
  // An exception ends here too, so a link whose lookup failed is cancelled and not loaded by the
  // browser.
  return true;
}

// Resolves the stored file, asks the user unless the warning is off, then starts the viewer.
// Declining ends it silently; a missing file and a failed start each show a message.
void cInfoPane::openStoredFile(qint32 id) {
  const QString path = storedFileInside(m_host ? m_host->getOutOfDB(id) : QString());
  QCoreApplication::processEvents();
  if (path.isEmpty()) {
    msgBox(QStringLiteral("Не мога да отворя файла."), 48, QStringLiteral("Грешка"));
    return;
  }
  int answer = 1;
  if (getOptions().DBProperty(QStringLiteral("OPT_ARWARNING")) != QLatin1String("0")) {
    frmCheckDialog dialog(m_window);
    dialog.exec();
    answer = dialog.iResult;
    QCoreApplication::processEvents();
  }
  if (answer != 1) return;
  QCoreApplication::processEvents();
  // This calls the member, not the free function, and an unset member counts as a failed start.
  if (!openInAR || !openInAR(path))
    msgBox(QStringLiteral("Грешка при отварянето."), 10, QStringLiteral("Грешка"));
}

// Gives the path back unchanged or an empty string, so callers treat "no file" and "outside the
// folder" alike. confinedPath expects a path relative to the folder, and its null result means
// refusal.
QString cInfoPane::storedFileInside(const QString& path) {
  if (path.isEmpty()) return QString();
  // The same test as every other route to a stored file: the path inside dataf/, also where it
  // resolves to.
  const QString folder = QDir::cleanPath(getAppPath(QStringLiteral("dataf")));
  return confinedPath(folder, QDir(folder).relativeFilePath(path)).isNull() ? QString() : path;
}
