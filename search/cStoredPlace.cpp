// Stored window places and sizes (see cStoredPlace.h).
#include "cStoredPlace.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

#include "ModStaticOptions.h"
#include "Twips.h"
#include "clsOptions.h"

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
    const QScreen* screen = QGuiApplication::screenAt(frame->frameGeometry().center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) area = screen->availableGeometry();
  } else if (frame->parentWidget()) {
    area = frame->parentWidget()->rect();
  }
  if (area.isEmpty()) return;
  const QRect outer = frame->isWindow() ? frame->frameGeometry() : frame->geometry();
  const int x = qMax(area.left(), qMin(outer.left(), area.right() + 1 - outer.width()));
  const int y = qMax(area.top(), qMin(outer.top(), area.bottom() + 1 - outer.height()));
  if (x != outer.left() || y != outer.top())
    frame->move(frame->pos() + QPoint(x - outer.left(), y - outer.top()));
}

void cStoredPlace::save(QWidget* window, const QString& widthKey, const QString& heightKey,
                        const QString& topKey, const QString& leftKey) {
  QWidget* frame = frameOf(window);
  if (frame->isMaximized()) return;
  const QRect tw = Twips::fromPx(QRect(frame->pos(), frame->size()));
  if (!widthKey.isEmpty()) write(widthKey, tw.width());
  if (!heightKey.isEmpty()) write(heightKey, tw.height());
  if (!topKey.isEmpty()) write(topKey, tw.top());
  if (!leftKey.isEmpty()) write(leftKey, tw.left());
}
