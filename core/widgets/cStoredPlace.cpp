// Stored window places and sizes (see cStoredPlace.h).
#include "cStoredPlace.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>
#include <optional>

#include "IMainForm.h"
#include "ModStaticOptions.h"
#include "Twips.h"
#include "clsOptions.h"

namespace {

// The work area of the main window on the screen, while the main window shows it.
QRect workAreaOnScreen() {
  IMainForm* m = gMainForm();
  QWidget* main = m ? m->window() : nullptr;
  if (!main || !main->isVisible() || main->isMinimized()) return QRect();
  const auto* area = main->findChild<QMdiArea*>();
  if (!area || !area->isVisible()) return QRect();
  const QWidget* port = area->viewport();
  return QRect(port->mapToGlobal(QPoint(0, 0)), port->size());
}

// The frame a window manager last gave a window of the program's own: a window shown but not yet
// framed has none yet, and Qt then places its inside where its frame was asked for.
QMargins& lastFrame() {
  static QMargins margins;
  return margins;
}

bool framed(const QWidget* w) { return w->frameGeometry() != w->geometry(); }

QMargins frameOfWindow(const QWidget* w) {
  const QRect f = w->frameGeometry(), g = w->geometry();
  return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                  f.bottom() - g.bottom());
}

// Shown but not yet framed: Qt would take a move for the place of the inside.
bool awaitsFrame(const QWidget* w) {
  return w->isWindow() && w->testAttribute(Qt::WA_WState_Created) && !framed(w) &&
         !w->windowFlags().testFlag(Qt::FramelessWindowHint);
}

// Puts the frame where it was asked for once the window manager has framed the window.
class FrameCorrection : public QObject {
 public:
  static constexpr const char* kName = "mrvFrameCorrection";
  FrameCorrection(QWidget* frame, QPoint at) : QObject(frame), m_at(at) {
    setObjectName(QLatin1String(kName));
    frame->installEventFilter(this);
  }
  void retarget(QPoint at) { m_at = at; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* w = static_cast<QWidget*>(watched);
    const QEvent::Type t = event->type();
    if ((t == QEvent::Move || t == QEvent::Resize || t == QEvent::Paint ||
         t == QEvent::UpdateRequest) &&
        framed(w)) {
      w->removeEventFilter(this);
      // Never inside the platform's own handling of the window (a paint, for one): next turn.
      QMetaObject::invokeMethod(
          this,
          [this, w] {
            lastFrame() = frameOfWindow(w);
            if (w->frameGeometry().topLeft() != m_at) {
              w->move(m_at);
              cStoredPlace::keepOnScreen(w);
            }
            deleteLater();
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  QPoint m_at;
};

void placeOuter(QWidget* frame, QPoint at) {
  if (!awaitsFrame(frame)) {
    if (frame->isWindow() && frame->isVisible() && framed(frame))
      lastFrame() = frameOfWindow(frame);
    frame->move(at);
    return;
  }
  // The inside goes where the frame that is still to come leaves it; the frame is checked when
  // it has come.
  const QMargins m = lastFrame();
  frame->setGeometry(QRect(at + QPoint(m.left(), m.top()), frame->size()));
  if (auto* pending =
          frame->findChild<QObject*>(FrameCorrection::kName, Qt::FindDirectChildrenOnly))
    static_cast<FrameCorrection*>(pending)->retarget(at);
  else
    new FrameCorrection(frame, at);
}

// Moves its window inside its room once it has shown: on the next turn, after the window's own
// showing has placed it (a dialog centres itself there).
class KeepOnScreenAtShow : public QObject {
 public:
  explicit KeepOnScreenAtShow(QWidget* w) : QObject(w) { w->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* w = static_cast<QWidget*>(watched);
      w->removeEventFilter(this);
      QMetaObject::invokeMethod(
          this,
          [this, w] {
            cStoredPlace::keepOnScreen(w);
            deleteLater();
          },
          Qt::QueuedConnection);
    }
    return false;
  }
};

}  // namespace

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

QRect cStoredPlace::room(const QWidget* frame) {
  if (!frame->isWindow()) {
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(frame))
      if (QMdiArea* area = sub->mdiArea()) return area->viewport()->rect();
    return frame->parentWidget() ? frame->parentWidget()->rect() : QRect();
  }
  const QRect work = workAreaOnScreen();
  if (!work.isEmpty()) return work;
  const QScreen* screen = QGuiApplication::screenAt(frame->frameGeometry().center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

QRect cStoredPlace::outer(const QWidget* frame) {
  if (!frame->isWindow()) return frame->geometry();
  if (awaitsFrame(frame)) return frame->geometry().marginsAdded(lastFrame());
  return frame->frameGeometry();
}

void cStoredPlace::keepOnScreen(QWidget* frame) {
  const QRect area = room(frame);
  if (area.isEmpty()) return;
  const QRect box = outer(frame);
  const int x = qMax(area.left(), qMin(box.left(), area.right() + 1 - box.width()));
  const int y = qMax(area.top(), qMin(box.top(), area.bottom() + 1 - box.height()));
  if (x != box.left() || y != box.top()) placeOuter(frame, QPoint(x, y));
}

void cStoredPlace::keepOnScreenWhenShown(QWidget* window) {
  if (window && window->isWindow()) new KeepOnScreenAtShow(window);
}

void cStoredPlace::fitInside(QWidget* frame) {
  const QRect area = room(frame);
  if (area.isEmpty() || frame->isMaximized() || frame->isMinimized()) return;
  const QRect box = outer(frame);
  // The frame's own edges (title bar, borders) stay as they are: only the inside shrinks.
  const QSize edges = box.size() - frame->size();
  const QSize most = (area.size() - edges).expandedTo(frame->minimumSize());
  if (frame->width() > most.width() || frame->height() > most.height())
    frame->resize(frame->size().boundedTo(most));
  keepOnScreen(frame);
}

void cStoredPlace::moveFrame(QWidget* frame, QPoint at) {
  placeOuter(frame, at);
  keepOnScreen(frame);
}

void cStoredPlace::restore(QWidget* window, const QString& topKey, const QString& leftKey,
                           QPoint designTw) {
  const QPoint tw(read(leftKey, designTw.x()), read(topKey, designTw.y()));
  moveFrame(frameOf(window), Twips::toPx(tw));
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
  for (const bool whole : {true, false}) {
    std::optional<QPoint> best;
    for (const QPoint& p : places) {
      const QRect r(p, size);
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
  if (frame->isMaximized() || frame->isMinimized()) return;
  if (frame->isWindow() && framed(frame)) lastFrame() = frameOfWindow(frame);
  const QRect tw = Twips::fromPx(QRect(outer(frame).topLeft(), frame->size()));
  if (!widthKey.isEmpty()) write(widthKey, tw.width());
  if (!heightKey.isEmpty()) write(heightKey, tw.height());
  if (!topKey.isEmpty()) write(topKey, tw.top());
  if (!leftKey.isEmpty()) write(leftKey, tw.left());
}
