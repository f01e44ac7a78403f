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
    for (int i = 0; i < 3; ++i) {
      QPushButton* b = box->cmdBtn(i);
      if (b->isVisible() && (m_caption.isEmpty() || b->text() == m_caption)) {
        b->click();
        return;
      }
    }
    box->reject();
  }
}
