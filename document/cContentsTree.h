// The contents tree of an act version: one node per structure row, keyed "N" + structure id,
// filled in one query and one pass; and the selection of a position in tree and page.
#pragma once

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class WebBrowser;
class cDBMul;

class cContentsTree {
 public:
  // Item data roles of column 0: the key ("N" + structure id) and the tag ("top" for the root,
  // the structure id for every other node).
  static constexpr int KeyRole = 0x0100;  // Qt::UserRole
  static constexpr int TagRole = 0x0100 + 1;

  static QString nodeKey(const QTreeWidgetItem* node);
  static QString nodeTag(const QTreeWidgetItem* node);

  // Empties the tree and fills it for the version. True when there is nothing to do (tid 0) or
  // the tree was filled; false when the version has no structure row, which fails the build.
  static bool buildTree(QTreeWidget* oTV, cDBMul& db, qint32 verId, qint16 tid);
  // Adds the version's nodes; the row lid is the root. Rows whose parent node is missing or whose
  // key is taken are skipped.
  static void fillTreeMegaFast(QTreeWidget* oTV, cDBMul& db, qint32 lid, qint16 tid, qint32 dVerid);
  // The node keyed "N" + id, or null.
  static QTreeWidgetItem* findNode(QTreeWidget* oTV, qint32 id);
  // Selects the node of a structure id and scrolls the page to its anchor; "top" or "" scrolls
  // to the top without touching the selection. An id without a node changes nothing.
  static void SelectTreeid(QTreeWidget* oTV, WebBrowser* browser, const QString& id);
};
