// Help for tests on real windows (see TestWindows.h).
#include "TestWindows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QWidget>

#include "WebBrowser.h"
#include "cWindows.h"

bool TestWindows::showActive(QWidget* w) {
  // A dialog counts as active for Qt's window wait while its owner is; wait for the widget.
  // The offscreen platform leaves nothing active after a hide, and then activates nothing
  // until the owner has been activated again.
  if (!QApplication::activeWindow() && w->parentWidget()) {
    QWidget* owner = w->parentWidget()->window();
    owner->activateWindow();
    if (!QTest::qWaitFor([owner] { return QApplication::activeWindow() == owner; })) return false;
  }
  w->show();
  w->activateWindow();
  return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
}

void TestWindows::onModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    QWidget* modal = QApplication::activeModalWidget();
    act(modal);
    if (modal && QApplication::activeModalWidget() == modal)
      QTimer::singleShot(2000, modal, [modal] { modal->close(); });
  });
}

void TestWindows::shot(QWidget* w, const QString& name) {
  const QString dir = QStringLiteral(MRV_BINARY_DIR "/shots");
  QDir().mkpath(dir);
  w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void TestWindows::clickLink(WebBrowser* pane, const QString& text) {
  const QTextCursor found = pane->document()->find(text);
  ASSERT_FALSE(found.isNull()) << text.toStdString();
  QTextCursor at(pane->document());
  at.setPosition(found.selectionStart() + 1);
  pane->setTextCursor(at);
  pane->ensureCursorVisible();
  QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, pane->cursorRect(at).center());
}

void TestWindows::deleteAll() {
  QList<QPointer<QWidget>> left;
  for (QWidget* w : cWindows::all()) left << w;
  for (const auto& w : left) delete w.data();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
