// The message-box answerer of the window tests (see MsgAnswerer.h).
#include "MsgAnswerer.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <utility>

#include "frmMessage.h"

MsgAnswerer::MsgAnswerer(QString caption) : m_caption(std::move(caption)) {
  m_timer.setInterval(10);
  QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
  m_timer.start();
}

void MsgAnswerer::poll() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<frmMessage*>(w);
    if (!box || !box->isVisible() || box->property("answered").toBool()) continue;
    box->setProperty("answered", true);
    texts << box->lblText()->text();
    titles << box->windowTitle();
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
}
