// Help for tests on real windows (see TestWindows.h).
#include "TestWindows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include "WebBrowser.h"
#include "cWindows.h"

// Drives real widgets as a user would and measures what they cut off. The showing, modal and
// clicking helpers depend on the event loop, so onModal has to be called before the code that
// blocks in a modal window. The two measuring functions return texts that describe what does not
// fit, and an empty list means that nothing was found.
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
  // The zero timer fires when an event loop next runs, which is the modal window's own loop if one
  // has started by then.
  QTimer::singleShot(0, [act] {
    // This is null when no modal window is up, and `act` receives it as it is.
    QWidget* modal = QApplication::activeModalWidget();
    act(modal);
    // The modal window is the timer's context, so the closing is dropped if the window is
    // destroyed within the 2 seconds.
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
  // One past the start puts the cursor after the first character of the match: a match at 10 gives
  // 11, so the click falls inside the text and not on its left edge.
  at.setPosition(found.selectionStart() + 1);
  pane->setTextCursor(at);
  pane->ensureCursorVisible();
  QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, pane->cursorRect(at).center());
}

void TestWindows::deleteAll() {
  // Deleting one window may delete others that it owns; their guarded pointers turn null, and
  // deleting null does nothing.
  QList<QPointer<QWidget>> left;
  for (QWidget* w : cWindows::all()) left << w;
  for (const auto& w : left) delete w.data();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList TestWindows::controlsOutside(QWidget* w) {
  QStringList out;
  for (QWidget* c : w->findChildren<QWidget*>()) {
    const QString name = c->objectName();
    // Visibility is judged relative to `w`, so it holds even while `w` itself is not shown.
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || c->isWindow() ||
        !c->isVisibleTo(w))
      continue;
    const QRect inWindow(c->mapTo(w, QPoint(0, 0)), c->size());
    const QWidget* holder = c->parentWidget();
    // The two tests use different coordinates: the window's for `inWindow`, the parent's for
    // geometry(). A control at x 90 that is 20 wide is reported in a parent 100 wide, even if the
    // window is 300 wide.
    if (w->rect().contains(inWindow) && holder->rect().contains(c->geometry())) continue;
    out << QStringLiteral("%1 %2,%3 %4 x %5 in %6 x %7")
               .arg(name)
               .arg(inWindow.x())
               .arg(inWindow.y())
               .arg(inWindow.width())
               .arg(inWindow.height())
               .arg(w->width())
               .arg(w->height());
  }
  return out;
}

QStringList TestWindows::cutEntries(QTreeView* view) {
  QStringList out;
  QAbstractItemModel* model = view->model();
  const bool scrolls = view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
  const QFontMetrics fm(view->font());
  std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
    for (int row = 0; row < model->rowCount(parent); ++row) {
      const QModelIndex index = model->index(row, 0, parent);
      const QString text = index.data().toString();
      const QRect cell = view->visualRect(index);
      int room = cell.width();
      // The icon and a gap of 4 are taken off the text's room: a cell of 100 with an icon size of
      // 16 leaves 80.
      if (!index.data(Qt::DecorationRole).isNull()) room -= view->iconSize().width() + 4;
      // A cell wider than the view is seen through the scroll bar; one that is narrower than
      // its text shows it cut.
      const bool cut = fm.horizontalAdvance(text) > room;
      const bool hidden = cell.right() > view->viewport()->width() && !scrolls;
      if (cut || hidden) out << text;
      // Rows under a collapsed entry have no rectangle to measure, so they are left out.
      if (view->isExpanded(index)) walk(index);
    }
  };
  walk(QModelIndex());
  return out;
}
