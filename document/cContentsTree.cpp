// The contents tree of an act version, filled in one query and one pass.
#include "cContentsTree.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "WebBrowser.h"
#include "cDBMul.h"
#include "cPageConventions.h"

QString cContentsTree::nodeKey(const QTreeWidgetItem* node) {
  return node ? node->data(0, KeyRole).toString() : QString();
}

QString cContentsTree::nodeTag(const QTreeWidgetItem* node) {
  return node ? node->data(0, TagRole).toString() : QString();
}

// An element file of 0 counts as success and leaves the tree untouched; other values outside 1 to
// 5 fail. The tree is cleared before the query, so a later failure leaves it empty.
bool cContentsTree::buildTree(QTreeWidget* oTV, cDBMul& db, qint32 verId, qint16 tid) {
  if (tid == 0) return true;
  if (!oTV || tid < 1 || tid > 5) return false;
  oTV->clear();
  const QString k = QString::number(tid);
  // The lowest structure id of the version is taken as the root.
  const QVariant first =
      db.GetSingleValue(QStringLiteral("SELECT ds") + k + QStringLiteral(".id FROM ds") + k +
                            QStringLiteral(" WHERE dvi=") + QString::number(verId) +
                            QStringLiteral(" order by id ASC"),
                        QString(), true, tid);
  bool ok = false;
  const qint32 rootId = first.toString().toInt(&ok);
  if (!ok) return false;
  fillTreeMegaFast(oTV, db, rootId, tid, verId);
  return true;
}

// Adds to the tree without clearing it, which is left to the caller. One pass is enough as long as
// a parent's row sorts before its children's: with (id, pid) rows (100, 0), (101, 100), (102,
// 101), each parent is in the hash when its child arrives.
void cContentsTree::fillTreeMegaFast(QTreeWidget* oTV, cDBMul& db, qint32 lid, qint16 tid,
                                     qint32 dVerid) {
  if (!oTV || tid < 1 || tid > 5) return;
  const QString k = QString::number(tid);
  const auto rs = db.ExecQuery(
      QStringLiteral("SELECT ds") + k + QStringLiteral(".id as strid, pid, de") + k +
          QStringLiteral(".id as elid, tid, ct FROM ds") + k + QStringLiteral(" LEFT JOIN de") + k +
          QStringLiteral(" ON eid=de") + k + QStringLiteral(".id WHERE dvi=") +
          QString::number(dVerid) + QStringLiteral(" ORDER BY pid ASC, strid"),
      true, tid);
  if (!rs) return;
  const QString rootKey = QStringLiteral("N") + QString::number(lid);
  QHash<QString, QTreeWidgetItem*> byKey;
  byKey.reserve(rs->Rows().Count());
  oTV->setUpdatesEnabled(false);
  for (const cDBRow& row : rs->Rows()) {
    const Items& it = row.Items();
    const QString& strid = it.Item(1).text();
    const QString key = QStringLiteral("N") + strid;
    // The first row with a given structure id wins; repeats add no second node.
    if (byKey.contains(key)) continue;
    QTreeWidgetItem* node = nullptr;
    if (key == rootKey) {
      // The root shows the element's ct, with character 127 turned into a blank, while the other
      // nodes show its tid.
      QString text = it.Item(5).text();
      text.replace(QChar(127), QLatin1Char(' '));
      node = new QTreeWidgetItem(oTV, QStringList(text));
      node->setData(0, TagRole, QStringLiteral("top"));
      node->setData(0, KeyRole, key);
      node->setExpanded(true);
    } else {
      QTreeWidgetItem* parent = byKey.value(QStringLiteral("N") + it.Item(2).text());
      // A row whose parent was not added is dropped, and so are its descendants, because its key
      // never enters the hash.
      if (!parent) continue;
      node = new QTreeWidgetItem(parent, QStringList(it.Item(4).text()));
      // The bare id is the anchor name in the page; the key adds "N" for lookups within the tree.
      node->setData(0, TagRole, strid);
      node->setData(0, KeyRole, key);
    }
    byKey.insert(key, node);
  }
  oTV->setUpdatesEnabled(true);
}

QTreeWidgetItem* cContentsTree::findNode(QTreeWidget* oTV, qint32 id) {
  if (!oTV) return nullptr;
  const QString key = QStringLiteral("N") + QString::number(id);
  // Walks the whole tree, since the hash used for filling is gone by now.
  for (QTreeWidgetItemIterator it(oTV); *it; ++it)
    if (nodeKey(*it) == key) return *it;
  return nullptr;
}

// An empty id or "top" scrolls the page without changing the tree's selection. Events run in
// between and may destroy either widget, hence the guarded pointers.
void cContentsTree::SelectTreeid(QTreeWidget* oTV, WebBrowser* browser, const QString& id) {
  QPointer<QTreeWidget> tree(oTV);
  QPointer<WebBrowser> page(browser);
  QCoreApplication::processEvents();
  QString anchor = QStringLiteral("top");
  if (!id.isEmpty() && id != QLatin1String("top")) {
    bool ok = false;
    const qint32 n = id.trimmed().toInt(&ok);
    if (!ok || !tree) return;
    QTreeWidgetItem* node = findNode(tree, n);
    if (!node) return;
    QCoreApplication::processEvents();
    if (!tree) return;
    // The node may have gone with its tree while events ran.
    node = findNode(tree, n);
    if (!node) return;
    tree->setCurrentItem(node);
    tree->scrollToItem(node);
    anchor = nodeTag(node);
  }
  // Checked only now, after the events and the selection change. If the page lacks the anchor, the
  // node stays selected and nothing scrolls.
  if (!page || !page->hasElement(anchor)) return;
  page->scrollToElement(anchor);
  QCoreApplication::processEvents();
}
