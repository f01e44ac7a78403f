// The message-box answerer of the window tests (see MsgAnswerer.h).
#include "MsgAnswerer.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <utility>

#include "frmMessage.h"

// Closes each frmMessage that shows while the object lives and notes its text and title. An event
// filter on the whole application catches the Show events, and boxes already visible are taken at
// construction. Both ways lead to queueAnswer(), which marks a box so that it is answered once and
// leaves the click to the event loop.
MsgAnswerer::MsgAnswerer(QString caption) : m_caption(std::move(caption)) {
  qApp->installEventFilter(this);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<frmMessage*>(w); box && box->isVisible()) queueAnswer(box);
  }
}

MsgAnswerer::~MsgAnswerer() { qApp->removeEventFilter(this); }

bool MsgAnswerer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    if (auto* box = qobject_cast<frmMessage*>(watched)) queueAnswer(box);
  }
  return false;
}

void MsgAnswerer::queueAnswer(frmMessage* box) {
  if (box->property("answered").toBool()) return;
  box->setProperty("answered", true);
  QPointer<frmMessage> target(box);
  // From the box's own loop, once its showing is done.
  QMetaObject::invokeMethod(
      this,
      [this, target] {
        if (target && target->isVisible()) answer(target);
      },
      Qt::QueuedConnection);
}

void MsgAnswerer::answer(frmMessage* box) {
  texts << box->lblText()->text();
  titles << box->windowTitle();
  // Each box uses up one turn, even when no visible button has that caption; such a box is
  // rejected below, so its loop still ends.
  const QString caption = m_turns.isEmpty() ? m_caption : m_turns.takeFirst();
  for (int i = 0; i < 3; ++i) {
    QPushButton* b = box->cmdBtn(i);
    if (b->isVisible() && (caption.isEmpty() || b->text() == caption)) {
      b->click();
      return;
    }
  }
  box->reject();
}
