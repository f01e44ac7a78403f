// The entry box with its item list and typing throttle (see cSimpleCombo.h).
#include "cSimpleCombo.h"

#include <QListWidget>
#include <QSignalBlocker>

// Keeps the texts, the item data and the rows of the attached list under one index, and limits how
// often typing raises lookUp. The first edit looks up at once and starts the timer; later edits
// only change the field until the tick, which looks up again if the text differs from the last
// capitals. Only the user's edits count, because setText does not raise textEdited.
cSimpleCombo::cSimpleCombo(QWidget* parent) : QLineEdit(parent) {
  m_timer.setSingleShot(false);
  connect(&m_timer, &QTimer::timeout, this, &cSimpleCombo::onTick);
  connect(this, &QLineEdit::textEdited, this, [this] {
    m_index = -1;
    if (m_throttled) onEdited();
  });
}

void cSimpleCombo::setThrottle(int ms) {
  m_throttled = ms > 0;
  m_timer.setInterval(ms);
}

void cSimpleCombo::clearItems() {
  m_texts.clear();
  m_data.clear();
  m_index = -1;
  if (m_list) {
    // Without the blocker, clearing would raise currentRowChanged in the window while the items
    // are being replaced.
    const QSignalBlocker block(m_list);
    m_list->clear();
  }
}

void cSimpleCombo::addItem(const QString& text, qint32 data, const QString& tip,
                           const QString& listText) {
  m_texts.append(text);
  m_data.append(data);
  if (!m_list) return;
  const QSignalBlocker block(m_list);
  auto* row = new QListWidgetItem(listText.isNull() ? text : listText, m_list);
  if (!tip.isEmpty()) row->setToolTip(tip);
}

QString cSimpleCombo::itemText(int index) const {
  return index >= 0 && index < m_texts.size() ? m_texts.at(index) : QString();
}

qint32 cSimpleCombo::itemData(int index) const {
  return index >= 0 && index < m_data.size() ? m_data.at(index) : -1;
}

void cSimpleCombo::setListIndex(int index, bool raiseClick) {
  m_index = index >= 0 && index < m_texts.size() ? index : -1;
  if (m_index >= 0) setText(m_texts.at(m_index));
  if (raiseClick) emit Click();
}

void cSimpleCombo::onEdited() {
  // Changes while waiting are gathered for the tick.
  if (m_waiting) return;
  m_waiting = true;
  m_timer.start();
  const QString typed = text();
  m_lastText = typed.toUpper();
  // A handler of lookUp may delete this box, so it is checked before the field is touched again.
  QPointer<cSimpleCombo> self(this);
  emit lookUp(typed);
  if (!self) return;
  setText(m_lastText);
  setCursorPosition(int(m_lastText.size()));
}

void cSimpleCombo::onTick() {
  m_waiting = false;
  m_timer.stop();
  // After "аб" the field shows "АБ" and nothing happens; with "в" typed meanwhile it holds "АБв"
  // and a new look-up and wait begin.
  if (text() != m_lastText) onEdited();
}
