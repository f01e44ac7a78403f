// The free-standing look-up window (see cLookupTool.h).
#include "cLookupTool.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

#include "Twips.h"
#include "cStoredPlace.h"
#include "cWindows.h"

cLookupTool::cLookupTool(const QString& topKey, const QString& leftKey, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_topKey(topKey),
      m_leftKey(leftKey) {
  cWindows::add(this);
}

int cLookupTool::storedTop(int designTop) const { return cStoredPlace::read(m_topKey, designTop); }

int cLookupTool::storedLeft(int designLeft) const {
  return cStoredPlace::read(m_leftKey, designLeft);
}

void cLookupTool::moveToTwips(int top, int left) {
  move(Twips::toPx(QPoint(left, top)));
  cStoredPlace::keepOnScreen(this);
}

void cLookupTool::placeAt(int designTop, int designLeft) {
  moveToTwips(storedTop(designTop), storedLeft(designLeft));
}

void cLookupTool::unloadWindow() {
  if (m_unloaded) return;
  m_unloaded = true;
  // The main window looks for open windows of a type: this one is gone for it from now on.
  cWindows::setUnloaded(this);
  cStoredPlace::save(this, QString(), QString(), m_topKey, m_leftKey);
  hide();
  deleteLater();
}

void cLookupTool::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  if (isActiveWindow()) {
    m_wasActive = true;
    return;
  }
  // Only another window of the program taking over counts, not another program.
  QWidget* now = QApplication::activeWindow();
  if (m_wasActive && now && now != this && isVisible()) unloadWindow();
}

void cLookupTool::closeEvent(QCloseEvent* event) {
  unloadWindow();
  event->accept();
}

void cLookupTool::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    escape();
    return;
  }
  QWidget::keyPressEvent(event);
}
