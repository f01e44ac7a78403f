// Help for tests on real windows (see TestWindows.h).
#include "TestWindows.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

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
