// Twips <-> pixels: the one conversion every designed window uses, so that stored sizes and
// positions (in twips, 1/1440 inch) keep their meaning. Qt's logical pixels stand at 96 dpi.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class Twips {
 public:
  static constexpr int kPerPixel = 15;

  // Rounded to the nearest pixel, halves away from zero.
  static int toPx(double twips);
  static QPoint toPx(const QPoint& twips);
  static QSize toPx(const QSize& twips);
  // Left, top, width and height each converted, as a designer expects (3015 x 2415 -> 201 x 161).
  static QRect toPx(const QRect& twips);

  static int fromPx(int pixels);
  static double fromPx(double pixels);
  static QPoint fromPx(const QPoint& pixels);
  static QSize fromPx(const QSize& pixels);
  static QRect fromPx(const QRect& pixels);
};
