// List view helpers (see modListView.h).
#include "modListView.h"

#include <QHeaderView>
#include <QTreeWidget>

// Counts the selected rows of a list and fits a view's column to its entries; the count covers
// top-level items only, so selected children are left out.
qint32 countSelectedItems(const QTreeWidget* list) {
  if (!list) return 0;
  qint32 n = 0;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->isSelected()) ++n;
  return n;
}

void fitColumnToEntries(QTreeView* view, int minWidth) {
  if (!view) return;
  QHeaderView* header = view->header();
  // A stretched last section would ignore the resize mode set below, and the single column is also
  // the last one.
  header->setStretchLastSection(false);
  // qMax lets the call raise the header's own minimum but never lower it.
  header->setMinimumSectionSize(qMax(minWidth, header->minimumSectionSize()));
  header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}
