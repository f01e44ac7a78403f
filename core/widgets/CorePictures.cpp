// Drawing of the program's pictures (see CorePictures.h).
#include "CorePictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "clsFontDialog.h"

namespace {

// Paints each picture into a new pixmap with QPainter, so a running GUI application is needed.
// Shapes are given mostly as shares of the requested size and scale with it, while thin rims and
// letters have a lower limit to stay visible when small. Order matters: later strokes cover
// earlier ones, so grounds and bubbles come first and the letters from drawSign last.
const QColor kBlue(0x1f, 0x4e, 0x8c);

QPixmap blank(int width, int height) {
  QPixmap pixmap(width, height);
  // A new pixmap's content is undefined until it is filled; the transparent ground lets the window
  // show around the shape.
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// A letter centred in the rectangle, in a bold face that this machine has.
void drawSign(QPainter& p, const QRectF& r, const QString& sign, const QColor& color,
              double heightShare) {
  QFont f(clsFontDialog::resolveFace(QStringLiteral("DejaVu Sans")));
  f.setBold(true);
  // The limit of 6 also keeps the size positive, as setPixelSize requires. The question mark at
  // size 32 gets int(23.68 * 0.8) = 18 pixels, at size 16 it gets 9.
  f.setPixelSize(qMax(6, int(r.height() * heightShare)));
  p.setFont(f);
  p.setPen(color);
  p.drawText(r, Qt::AlignCenter, sign);
}

// A white speech bubble with a blue rim, its tail at the lower left.
void drawBubble(QPainter& p, double s) {
  QPainterPath bubble;
  bubble.addEllipse(QRectF(s * 0.06, s * 0.04, s * 0.88, s * 0.74));
  QPainterPath tail;
  tail.moveTo(s * 0.22, s * 0.62);
  tail.lineTo(s * 0.12, s * 0.96);
  tail.lineTo(s * 0.46, s * 0.74);
  tail.closeSubpath();
  p.setPen(QPen(kBlue, qMax(1.0, s / 24)));
  p.setBrush(Qt::white);
  // The tail's two upper points lie inside the ellipse, so the union has a single outline. Drawn
  // separately, the rim would run across the joint.
  p.drawPath(bubble.united(tail));
}

}  // namespace

QPixmap CorePictures::logo(int size) {
  QPixmap pixmap = blank(size, size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = size;
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  p.drawRoundedRect(QRectF(s * 0.03, s * 0.03, s * 0.94, s * 0.94), s * 0.18, s * 0.18);
  // Two pages of an open book under the paragraph sign.
  p.setBrush(QColor(0xf2, 0xb1, 0x34));
  p.drawRect(QRectF(s * 0.16, s * 0.74, s * 0.68, s * 0.08));
  drawSign(p, QRectF(0, 0, s, s * 0.8), QStringLiteral("§"), Qt::white, 0.62);
  return pixmap;
}

QPixmap CorePictures::banner(int width, int height) {
  QPixmap pixmap(width, height);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Leaves a square as high as the banner, plus 10 pixels, for a logo that is not drawn here:
  // height 60 starts the text at 70.
  const double left = height + 10.0;
  QFont name(clsFontDialog::resolveFace(QStringLiteral("DejaVu Serif")));
  name.setBold(true);
  name.setPixelSize(int(height * 0.5));
  p.setFont(name);
  p.setPen(kBlue);
  // The name is centred in the upper 72 percent, above the line at 80 percent: at height 60 the
  // box ends at 43.2 and the line lies at 48.
  p.drawText(QRectF(left, 0, width - left, height * 0.72), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("МАРОВИНТА"));
  p.setPen(QPen(QColor(0xf2, 0xb1, 0x34), 2));
  p.drawLine(QPointF(left, height * 0.8), QPointF(width - 4.0, height * 0.8));
  return pixmap;
}

QPixmap CorePictures::message(Message kind, int size) {
  QPixmap pixmap = blank(size, size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = size;
  // A value outside the four kinds draws nothing and gives a fully transparent picture.
  switch (kind) {
    case Stop: {
      QPolygonF octagon;
      for (int i = 0; i < 8; ++i) {
        // The half step of 22.5 degrees turns the octagon so that flat sides, not corners, face
        // up, down, left and right. At size 32 the first corner is near (29.9, 21.8), and the
        // radius of 0.47 leaves room for the rim.
        const double a = (22.5 + 45.0 * i) * M_PI / 180.0;
        octagon << QPointF(s / 2 + s * 0.47 * std::cos(a), s / 2 + s * 0.47 * std::sin(a));
      }
      p.setPen(QPen(QColor(0x8e, 0x10, 0x10), qMax(1.0, s / 32)));
      p.setBrush(QColor(0xd3, 0x2f, 0x2f));
      p.drawPolygon(octagon);
      p.setPen(QPen(Qt::white, s * 0.11, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(s * 0.32, s * 0.32), QPointF(s * 0.68, s * 0.68));
      p.drawLine(QPointF(s * 0.68, s * 0.32), QPointF(s * 0.32, s * 0.68));
      break;
    }
    case Question:
      drawBubble(p, s);
      // This is the rectangle of the ellipse in drawBubble, which centres the sign in the bubble
      // without counting the tail. The two must change together.
      drawSign(p, QRectF(s * 0.06, s * 0.04, s * 0.88, s * 0.74), QStringLiteral("?"), kBlue, 0.8);
      break;
    case Exclamation: {
      QPolygonF triangle;
      triangle << QPointF(s / 2, s * 0.05) << QPointF(s * 0.97, s * 0.93)
               << QPointF(s * 0.03, s * 0.93);
      p.setPen(QPen(QColor(0x6d, 0x55, 0x00), qMax(1.0, s / 32), Qt::SolidLine, Qt::FlatCap,
                    Qt::RoundJoin));
      p.setBrush(QColor(0xfb, 0xd0, 0x2a));
      p.drawPolygon(triangle);
      // The box runs from 0.24 to 0.90 of the height, so the sign sits below the middle, where the
      // triangle is wide enough for it.
      drawSign(p, QRectF(0, s * 0.24, s, s * 0.66), QStringLiteral("!"), Qt::black, 0.9);
      break;
    }
    case Information:
      drawBubble(p, s);
      drawSign(p, QRectF(s * 0.06, s * 0.04, s * 0.88, s * 0.74), QStringLiteral("i"), kBlue, 0.8);
      break;
  }
  return pixmap;
}
