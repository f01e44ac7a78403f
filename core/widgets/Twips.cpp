// Twips <-> pixels conversion at 15 twips per logical pixel.
#include "Twips.h"

#include <cmath>

// Scales by kPerPixel in both directions, the point, size and rectangle overloads converting each
// part through the scalar ones. Pixels survive a round trip through twips, but twips may not: 100
// becomes 7 pixels, then 105.
int Twips::toPx(double twips) { return static_cast<int>(std::lround(twips / kPerPixel)); }

QPoint Twips::toPx(const QPoint& twips) { return {toPx(twips.x()), toPx(twips.y())}; }

QSize Twips::toPx(const QSize& twips) { return {toPx(twips.width()), toPx(twips.height())}; }

QRect Twips::toPx(const QRect& twips) {
  // Position and extent round separately: left 8 and width 8 give 1 and 1.
  return {toPx(twips.x()), toPx(twips.y()), toPx(twips.width()), toPx(twips.height())};
}

int Twips::fromPx(int pixels) { return pixels * kPerPixel; }

double Twips::fromPx(double pixels) { return pixels * kPerPixel; }

QPoint Twips::fromPx(const QPoint& pixels) { return {fromPx(pixels.x()), fromPx(pixels.y())}; }

QSize Twips::fromPx(const QSize& pixels) {
  return {fromPx(pixels.width()), fromPx(pixels.height())};
}

QRect Twips::fromPx(const QRect& pixels) {
  return {fromPx(pixels.x()), fromPx(pixels.y()), fromPx(pixels.width()), fromPx(pixels.height())};
}
