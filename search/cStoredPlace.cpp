// Stored window places and sizes (see cStoredPlace.h).
#include "cStoredPlace.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>
#include <optional>

#include "ModStaticOptions.h"
#include "Twips.h"
#include "clsOptions.h"

// Reads and writes window places as settings in twips, and corrects places in pixels so that a
// window can be reached. Saving works on the frame that frameOf finds, which for a child window is
// its QMdiSubWindow. The two keep methods take such a frame directly: one pulls it back into its
// area, the other looks for a place clear of the program's other windows.
int cStoredPlace::read(const QString& key, int design) {
  bool ok = false;
  const int value = getOptions().DBProperty(key).trimmed().toInt(&ok);
  return ok ? value : design;
}

void cStoredPlace::write(const QString& key, int twips) {
  getOptions().setDBProperty(key, QString::number(twips));
}

QWidget* cStoredPlace::frameOf(QWidget* window) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) return sub;
  return window;
}

void cStoredPlace::keepOnScreen(QWidget* frame) {
  QRect area;
  if (frame->isWindow()) {
    // A window whose centre lies on no screen has no screen of its own, so the primary one takes
    // it.
    const QScreen* screen = QGuiApplication::screenAt(frame->frameGeometry().center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) area = screen->availableGeometry();
  } else if (frame->parentWidget()) {
    area = frame->parentWidget()->rect();
  }
  if (area.isEmpty()) return;
  const QRect outer = frame->isWindow() ? frame->frameGeometry() : frame->geometry();
  // In an area from 0 to 1919 a frame 400 wide at 1800 goes to 1520. The outer qMax comes last, so
  // a frame wider than the area keeps its left edge visible.
  const int x = qMax(area.left(), qMin(outer.left(), area.right() + 1 - outer.width()));
  const int y = qMax(area.top(), qMin(outer.top(), area.bottom() + 1 - outer.height()));
  if (x != outer.left() || y != outer.top())
    frame->move(frame->pos() + QPoint(x - outer.left(), y - outer.top()));
}

void cStoredPlace::keepUncovered(QWidget* frame, const QRect& mustShow) {
  QWidget* area = frame->parentWidget();
  if (frame->isWindow() || !area) return;
  // The program's other windows over the work area, in its coordinates.
  QList<QRect> covers;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible() || top->isMinimized() || top == frame->window()) continue;
    const Qt::WindowType type = top->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) continue;
    const QRect outer = top->frameGeometry();
    // Mapped because the frame's position and the candidate places are in the work area's
    // coordinates.
    covers << QRect(area->mapFromGlobal(outer.topLeft()), outer.size());
  }
  const QRect room = area->rect();
  const QSize size = frame->size();
  const auto uncovered = [&covers](const QRect& r) {
    for (const QRect& c : covers)
      if (c.intersects(r)) return false;
    return true;
  };
  // Places beside each covering window and in the corners of the work area.
  QList<QPoint> places = {frame->pos(),
                          room.topLeft(),
                          {room.right() + 1 - size.width(), room.top()},
                          {room.left(), room.bottom() + 1 - size.height()},
                          {room.right() + 1 - size.width(), room.bottom() + 1 - size.height()}};
  for (const QRect& c : covers) {
    const QList<int> xs = {frame->x(), room.left(), room.right() + 1 - size.width(),
                           c.left() - size.width(), c.right() + 1};
    // The last two heights put only mustShow beside the cover. With the cover's top at 300 and
    // mustShow ending at 250, y is 49 and the strip ends at 299.
    const QList<int> ys = {frame->y(),
                           room.top(),
                           room.bottom() + 1 - size.height(),
                           c.top() - size.height(),
                           c.bottom() + 1,
                           c.top() - mustShow.bottom() - 1,
                           c.bottom() + 1 - mustShow.top()};
    for (int x : xs)
      for (int y : ys) places << QPoint(x, y);
  }
  const auto distance = [frame](const QPoint& p) { return (p - frame->pos()).manhattanLength(); };
  // The first round wants the whole frame clear, the second only mustShow. The present place is in
  // the list at distance 0, so it wins whenever it passes. If both rounds find nothing, the frame
  // stays.
  for (const bool whole : {true, false}) {
    std::optional<QPoint> best;
    for (const QPoint& p : places) {
      const QRect r(p, size);
      // A place that would push the frame partly out of the work area is no choice, even if
      // uncovered.
      if (!room.contains(r)) continue;
      if (!uncovered(whole ? r : mustShow.translated(p))) continue;
      if (!best || distance(p) < distance(*best)) best = p;
    }
    if (best) {
      if (*best != frame->pos()) frame->move(*best);
      return;
    }
  }
}

void cStoredPlace::save(QWidget* window, const QString& widthKey, const QString& heightKey,
                        const QString& topKey, const QString& leftKey) {
  QWidget* frame = frameOf(window);
  // A maximised frame's geometry would overwrite the place and size to return to.
  if (frame->isMaximized()) return;
  const QRect tw = Twips::fromPx(QRect(frame->pos(), frame->size()));
  if (!widthKey.isEmpty()) write(widthKey, tw.width());
  if (!heightKey.isEmpty()) write(heightKey, tw.height());
  if (!topKey.isEmpty()) write(topKey, tw.top());
  if (!leftKey.isEmpty()) write(leftKey, tw.left());
}
