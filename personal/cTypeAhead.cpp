// Type-ahead of the watch windows' lists of acts (see cTypeAhead.h).
#include "cTypeAhead.h"

#include <QKeyEvent>

#include "cKeyedTree.h"

// Watches the list's key presses through an event filter, gathers printable characters into an
// upper-case prefix and selects the first item whose text starts with it. Each accepted key
// restarts the single-shot timer, whose end clears the prefix and emits expired().
cTypeAhead::cTypeAhead(cKeyedTree* list) : QObject(list), m_list(list) {
  m_timer.setInterval(3400);
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &cTypeAhead::onTimer);
  list->installEventFilter(this);
}

bool cTypeAhead::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list && event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (text.size() == 1 && text.at(0).isPrint()) keyTyped(text);
  }
  // The key is not consumed.
  return false;
}

void cTypeAhead::keyTyped(const QString& text) {
  // Selecting and focusing below may bring other code in; a key arriving meanwhile is dropped.
  if (m_busy) return;
  m_busy = true;
  m_timer.start();
  m_prefix += text.toUpper();
  for (QTreeWidgetItem* item : m_list->itemsInOrder()) {
    // Prefix "AB" is compared with an item's first two characters, so "Abc" matches.
    if (item->text(0).left(m_prefix.size()).toUpper() == m_prefix) {
      m_list->setCurrentItem(item);
      item->setSelected(true);
      m_list->setFocus();
      break;
    }
  }
  m_busy = false;
}

void cTypeAhead::onTimer() {
  if (m_busy) return;
  m_prefix.clear();
  m_timer.stop();
  emit expired();
}
