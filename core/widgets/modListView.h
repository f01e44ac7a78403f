// Small helpers over the program's list views (a QTreeWidget of top-level rows), shared by the
// windows that list documents.
#pragma once

#include <QtGlobal>

class QTreeWidget;

// How many rows of the list are selected; 0 for no list.
qint32 countSelectedItems(const QTreeWidget* list);
