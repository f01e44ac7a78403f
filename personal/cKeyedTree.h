// The tree and list views of the personal tools: items found by a unique text key, each with a
// tag, bold items, label editing that the window may refuse, and a drop highlight. A list is the
// same view with top-level items only.
#pragma once

#include <QHash>
#include <QString>
#include <QTreeWidget>
#include <QVariant>

class cKeyedTree : public QTreeWidget {
  Q_OBJECT

 public:
  explicit cKeyedTree(QWidget* parent = nullptr, bool list = false);
  // A list with one titled column at its design place (twips), searched by type-ahead.
  static cKeyedTree* makeList(QWidget* parent, const char* name, int left, int top, int width,
                              int height, const QString& column);

  // A new item at the end of parent's children (top level for null); null when the key is in
  // use already, in which case nothing is added.
  QTreeWidgetItem* addItem(QTreeWidgetItem* parent, const QString& key, const QString& text,
                           const QVariant& tag = QVariant());
  QTreeWidgetItem* find(const QString& key) const { return m_items.value(key); }
  static QString key(const QTreeWidgetItem* item);
  static QVariant tag(const QTreeWidgetItem* item);
  static void setTag(QTreeWidgetItem* item, const QVariant& tag);
  static void setBold(QTreeWidgetItem* item, bool bold);
  static bool isBold(const QTreeWidgetItem* item);
  void clearItems();
  // Items in their order on screen (depth first).
  QList<QTreeWidgetItem*> itemsInOrder() const;
  QList<QTreeWidgetItem*> selectedInOrder() const;

  void setDropHighlight(QTreeWidgetItem* item);
  QTreeWidgetItem* dropHighlight() const { return find(m_dropKey); }

  // Starts editing the item's label; afterLabelEdit decides whether the new text stays.
  void startLabelEdit(QTreeWidgetItem* item);
  bool isEditingLabel() const { return state() == QAbstractItemView::EditingState; }
  // Off for lists that search by their own type-ahead.
  void setBuiltInSearch(bool on) { m_builtInSearch = on; }
  void keyboardSearch(const QString& search) override {
    if (m_builtInSearch) QTreeWidget::keyboardSearch(search);
  }

 signals:
  // Direct connections only: setting cancel keeps the old label.
  void afterLabelEdit(QTreeWidgetItem* item, const QString& text, bool& cancel);

 private:
  QHash<QString, QTreeWidgetItem*> m_items;
  QString m_dropKey;
  bool m_builtInSearch = true;
};
