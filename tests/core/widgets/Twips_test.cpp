// The twips helper: 15 twips per pixel, both directions, rounding to the nearest pixel.
#include "Twips.h"

#include <gtest/gtest.h>

// Checks the conversion on single numbers first, then on rectangles, sizes and points, whose
// coordinates convert one by one.
TEST(Twips, ConvertsBothDirections) {
  struct Case {
    double twips;
    // 7 / 15 is 0.47 and gives 0, 8 / 15 is 0.53 and gives 1; -8 gives -1, so rounding mirrors
    // below zero.
    int px;
  } cases[] = {{0, 0},      {15, 1},     {7, 0},      {8, 1},    {22, 1},  {23, 2},
               {3015, 201}, {2415, 161}, {4800, 320}, {-15, -1}, {-8, -1}, {1440, 96}};
  for (const auto& c : cases) EXPECT_EQ(Twips::toPx(c.twips), c.px) << c.twips;
  EXPECT_EQ(Twips::fromPx(201), 3015);
  EXPECT_DOUBLE_EQ(Twips::fromPx(2.5), 37.5);
  // Whole pixels must survive the trip to twips and back unchanged.
  for (int px : {-3, 0, 1, 161, 1000}) EXPECT_EQ(Twips::toPx(double(Twips::fromPx(px))), px);
}

TEST(Twips, ConvertsDesignRectanglesComponentwise) {
  EXPECT_EQ(Twips::toPx(QRect(3240, 120, 3015, 2415)), QRect(216, 8, 201, 161));
  EXPECT_EQ(Twips::toPx(QSize(3795, 3855)), QSize(253, 257));
  EXPECT_EQ(Twips::toPx(QPoint(120, 720)), QPoint(8, 48));
  EXPECT_EQ(Twips::fromPx(QRect(216, 8, 201, 161)), QRect(3240, 120, 3015, 2415));
  EXPECT_EQ(Twips::fromPx(QSize(1, 2)), QSize(15, 30));
  EXPECT_EQ(Twips::fromPx(QPoint(-1, 3)), QPoint(-15, 45));
}
