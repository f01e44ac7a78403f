// The two tilings and the cascade: every window gets a place, places never overlap and fill
// the area, and the shapes are those of the desktop.
#include <gtest/gtest.h>

#include "cMdiTiling.h"

// Checks the window placement arithmetic on plain rectangles, without any window: tiling for
// several counts in both directions, then the cascade and the empty case.
TEST(cMdiTiling, TilesFillTheAreaWithoutOverlap) {
  const QRect area(0, 0, 900, 600);
  struct Case {
    int n;
    bool horizontal;
    QSize first;
  } cases[] = {
      {1, true, {900, 600}}, {2, true, {900, 300}},  {3, true, {900, 200}}, {2, false, {450, 600}},
      {3, false, {300, 600}}, {4, true, {450, 300}}, {5, true, {450, 300}}, {5, false, {450, 300}},
  };
  for (const Case& c : cases) {
    const QList<QRect> rects = cMdiTiling::tileRects(c.n, area, c.horizontal);
    ASSERT_EQ(rects.size(), c.n);
    EXPECT_EQ(rects.first().size(), c.first) << c.n << (c.horizontal ? " horizontal" : " vertical");
    EXPECT_EQ(rects.first().topLeft(), QPoint(0, 0));
    long long sum = 0;
    for (int i = 0; i < rects.size(); ++i) {
      EXPECT_TRUE(area.contains(rects[i]));
      // The 1LL factor makes the product and the sum long long.
      sum += 1LL * rects[i].width() * rects[i].height();
      for (int j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(rects[i].intersects(rects[j]));
    }
    // The places lie inside the area and do not overlap, so an equal sum of 540000 proves that no
    // gap is left.
    EXPECT_EQ(sum, 900LL * 600);
  }
}

TEST(cMdiTiling, CascadeStepsDownAndStaysInside) {
  const QRect area(0, 0, 900, 600);
  const QList<QRect> rects = cMdiTiling::cascadeRects(12, area, 30);
  ASSERT_EQ(rects.size(), 12);
  // The third argument is the step: each coordinate of the second window is 30 further than the
  // first.
  EXPECT_EQ(rects[1].topLeft() - rects[0].topLeft(), QPoint(30, 30));
  for (const QRect& r : rects) EXPECT_TRUE(area.contains(r));
  // No windows give an empty list, so a caller must not take its first element.
  EXPECT_TRUE(cMdiTiling::tileRects(0, area, true).isEmpty());
}
