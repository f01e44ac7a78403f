// Small helpers over the program's list and tree views (QTreeWidget), shared by the windows that
// list documents.
#pragma once

#include <QtGlobal>

class QTreeView;
class QTreeWidget;

// How many rows of the list are selected; 0 for no list.
qint32 countSelectedItems(const QTreeWidget* list);

// The single column fits the longest entry, never narrower than minWidth pixels, and the view
// scrolls sideways to what does not fit its width: no entry is cut.
void fitColumnToEntries(QTreeView* view, int minWidth = 0);
