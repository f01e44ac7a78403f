// The arrangements of cMdiTiling.h. Minimised windows keep their row at the bottom of the work
// area, so tiled windows stop above it.
#include "cMdiTiling.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace {

QList<QMdiSubWindow*> arranged(QMdiArea* area, QMdiSubWindow* keep) {
  QList<QMdiSubWindow*> out;
  for (QMdiSubWindow* w : area->subWindowList(QMdiArea::StackingOrder)) {
    if (w == keep || w->isHidden() || w->isMinimized()) continue;
    out.append(w);
  }
  return out;
}

QRect freeArea(QMdiArea* area, QMdiSubWindow* keep) {
  QRect r = area->viewport()->rect();
  int iconRow = 0;
  for (QMdiSubWindow* w : area->subWindowList()) {
    if (w != keep && !w->isHidden() && w->isMinimized()) iconRow = qMax(iconRow, w->height());
  }
  if (iconRow > 0 && r.height() > 2 * iconRow) r.setHeight(r.height() - iconRow);
  return r;
}

}  // namespace

QList<QRect> cMdiTiling::tileRects(int n, const QRect& area, bool horizontal) {
  QList<QRect> out;
  if (n <= 0 || area.isEmpty()) return out;
  // Columns of rows for horizontal tiling; vertical tiling is the same turned a quarter.
  const int lines = n <= 3 ? 1 : int(std::floor(std::sqrt(double(n))));
  const int across = horizontal ? area.width() : area.height();
  const int along = horizontal ? area.height() : area.width();
  int placed = 0;
  for (int line = 0; line < lines; ++line) {
    // The later lines take the extra windows, as the desktop does.
    const int inLine = n / lines + (line >= lines - n % lines ? 1 : 0);
    const int x0 = across * line / lines;
    const int x1 = across * (line + 1) / lines;
    for (int k = 0; k < inLine; ++k, ++placed) {
      const int y0 = along * k / inLine;
      const int y1 = along * (k + 1) / inLine;
      const QRect r = horizontal ? QRect(x0, y0, x1 - x0, y1 - y0) : QRect(y0, x0, y1 - y0, x1 - x0);
      out.append(r.translated(area.topLeft()));
    }
  }
  return out;
}

QList<QRect> cMdiTiling::cascadeRects(int n, const QRect& area, int step) {
  QList<QRect> out;
  if (n <= 0 || area.isEmpty() || step <= 0) return out;
  // Each window as large as the steps leave, never smaller than half the area; once a window
  // would leave the area the cascade starts again at the top left.
  const int w = qMax(area.width() / 2, area.width() - step * (n - 1));
  const int h = qMax(area.height() / 2, area.height() - step * (n - 1));
  const int room = qMax(1, qMin((area.width() - w) / step, (area.height() - h) / step) + 1);
  for (int i = 0; i < n; ++i) {
    const int k = i % room;
    out.append(QRect(area.left() + k * step, area.top() + k * step, w, h));
  }
  return out;
}

void cMdiTiling::tile(QMdiArea* area, bool horizontal, QMdiSubWindow* keep) {
  if (!area) return;
  // The front window takes the first place.
  QList<QMdiSubWindow*> wins = arranged(area, keep);
  std::reverse(wins.begin(), wins.end());
  const QList<QRect> rects = tileRects(int(wins.size()), freeArea(area, keep), horizontal);
  for (int i = 0; i < wins.size() && i < rects.size(); ++i) {
    if (wins[i]->isMaximized()) wins[i]->showNormal();
    wins[i]->setGeometry(rects[i]);
  }
}

void cMdiTiling::cascade(QMdiArea* area, QMdiSubWindow* keep) {
  if (!area) return;
  const QList<QMdiSubWindow*> wins = arranged(area, keep);
  if (wins.isEmpty()) return;
  const int step = wins.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr,
                                                      wins.first()) +
                   2 * wins.first()->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth,
                                                          nullptr, wins.first());
  const QList<QRect> rects = cascadeRects(int(wins.size()), freeArea(area, keep), qMax(step, 8));
  for (int i = 0; i < wins.size() && i < rects.size(); ++i) {
    if (wins[i]->isMaximized()) wins[i]->showNormal();
    wins[i]->setGeometry(rects[i]);
    wins[i]->raise();
  }
}
