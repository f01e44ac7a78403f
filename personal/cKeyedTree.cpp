// The keyed tree and list views of the personal tools (see cKeyedTree.h).
#include "cKeyedTree.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "FormDesign.h"
#include "Twips.h"
#include "modListView.h"

namespace {
// Gives each tree item a unique text key, kept both in the item's data and in a hash from key to
// item. addItem fills the two together and clearItems empties the hash along with the view, so
// find answers without walking the tree. A label edit runs from startLabelEdit through the editor
// to cLabelDelegate, which raises afterLabelEdit and writes the text unless a slot refuses it.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kTagRole = Qt::UserRole + 2;
}  // namespace

// Asks the view's owner before an edited label is written back.
class cLabelDelegate : public QStyledItemDelegate {
 public:
  explicit cLabelDelegate(cKeyedTree* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    QTreeWidgetItem* item = m_tree->itemFromIndex(index);
    if (!edit || !item) return;
    bool cancel = false;
    // The item still has its old label while the slots run. They must set cancel before emit
    // returns; with no slot connected it stays false and the text is written.
    emit m_tree->afterLabelEdit(item, edit->text(), cancel);
    if (!cancel) QStyledItemDelegate::setModelData(editor, model, index);
  }

 private:
  cKeyedTree* m_tree;
};

cKeyedTree::cKeyedTree(QWidget* parent, bool list) : QTreeWidget(parent) {
  // The view does not take ownership of a delegate; this one is freed because the tree is its
  // parent.
  setItemDelegate(new cLabelDelegate(this));
  // No click or key opens an editor, so editing begins through startLabelEdit.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setColumnCount(1);
  setUniformRowHeights(true);
  if (list)
    setRootIsDecorated(false);
  else
    setHeaderHidden(true);
  fitColumnToEntries(this);
}

cKeyedTree* cKeyedTree::makeList(QWidget* parent, const char* name, int left, int top, int width,
                                 int height, const QString& column) {
  auto* list = new cKeyedTree(parent, true);
  list->setObjectName(QLatin1String(name));
  FormDesign::place(list, left, top, width, height);
  list->setHeaderLabels({column});
  fitColumnToEntries(list, Twips::toPx(width - 50));
  list->setBuiltInSearch(false);
  return list;
}

QTreeWidgetItem* cKeyedTree::addItem(QTreeWidgetItem* parent, const QString& key,
                                     const QString& text, const QVariant& tag) {
  // Checked before anything is created: a second insert would replace the first item in the hash
  // and leave it in the tree, out of find's reach.
  if (m_items.contains(key)) return nullptr;
  auto* item = new QTreeWidgetItem;
  item->setText(0, text);
  item->setData(0, kKeyRole, key);
  item->setData(0, kTagRole, tag);
  if (parent)
    parent->addChild(item);
  else
    addTopLevelItem(item);
  m_items.insert(key, item);
  return item;
}

QString cKeyedTree::key(const QTreeWidgetItem* item) {
  return item ? item->data(0, kKeyRole).toString() : QString();
}

QVariant cKeyedTree::tag(const QTreeWidgetItem* item) {
  return item ? item->data(0, kTagRole) : QVariant();
}

void cKeyedTree::setTag(QTreeWidgetItem* item, const QVariant& tag) {
  if (item) item->setData(0, kTagRole, tag);
}

void cKeyedTree::setBold(QTreeWidgetItem* item, bool bold) {
  if (!item) return;
  QFont f = item->font(0);
  f.setBold(bold);
  item->setFont(0, f);
}

bool cKeyedTree::isBold(const QTreeWidgetItem* item) { return item && item->font(0).bold(); }

void cKeyedTree::clearItems() {
  // The hash goes first, so a lookup made while clear() deletes the items finds nothing instead of
  // a dead pointer.
  m_items.clear();
  m_dropKey.clear();
  clear();
}

QList<QTreeWidgetItem*> cKeyedTree::itemsInOrder() const {
  QList<QTreeWidgetItem*> out;
  for (QTreeWidgetItemIterator it(const_cast<cKeyedTree*>(this)); *it; ++it) out << *it;
  return out;
}

QList<QTreeWidgetItem*> cKeyedTree::selectedInOrder() const {
  QList<QTreeWidgetItem*> out;
  // Filtering the full walk gives the order on screen, not the order of selecting.
  for (QTreeWidgetItem* item : itemsInOrder())
    if (item->isSelected()) out << item;
  return out;
}

void cKeyedTree::setDropHighlight(QTreeWidgetItem* item) {
  if (QTreeWidgetItem* old = dropHighlight()) old->setBackground(0, QBrush());
  // The key is stored instead of the pointer, so an item gone after clearItems is simply not
  // found. Null just removes the highlight.
  m_dropKey = key(item);
  if (item) item->setBackground(0, palette().color(QPalette::Highlight).lighter(160));
}

void cKeyedTree::startLabelEdit(QTreeWidgetItem* item) {
  if (!item) return;
  // Items are not editable by default, and editItem would open no editor without this flag.
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  scrollToItem(item);
  editItem(item, 0);
}
