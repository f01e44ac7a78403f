// Cascade and the two tilings of the main window's child windows as the desktop's multiple-
// document frames arrange them: horizontal tiling stacks the windows one above the other,
// vertical tiling sets them side by side, and past three windows both fall into columns.
#pragma once

#include <QList>
#include <QRect>

class QMdiArea;
class QMdiSubWindow;

class cMdiTiling {
 public:
  // Places for n windows in the area; the first place is the top left.
  static QList<QRect> tileRects(int n, const QRect& area, bool horizontal);
  static QList<QRect> cascadeRects(int n, const QRect& area, int step);

  // Arrange the shown, not minimised windows; `keep` (the info window) is left alone.
  static void tile(QMdiArea* area, bool horizontal, QMdiSubWindow* keep = nullptr);
  static void cascade(QMdiArea* area, QMdiSubWindow* keep = nullptr);
};
