// The list box of user clicks (see cClickList.h).
#include "cClickList.h"

#include <QKeyEvent>

// Merges mouse clicks on entries and key presses that change the current row into one Click
// signal.
cClickList::cClickList(QWidget* parent) : QListWidget(parent) {
  connect(this, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { emit Click(row(item)); });
}

void cClickList::keyPressEvent(QKeyEvent* event) {
  const int before = currentRow();
  QListWidget::keyPressEvent(event);
  // Comparing rows keeps keys that move nowhere silent, such as Down on the last entry.
  if (currentRow() != before && currentRow() >= 0) emit Click(currentRow());
}
