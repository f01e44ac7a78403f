// Design places, sizes, fonts and texts of the designed windows (see FormDesign.h).
#include "FormDesign.h"

#include <QFrame>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "ModStaticOptions.h"
#include "Twips.h"
#include "cStoredPlace.h"
#include "clsFontDialog.h"
#include "clsOptions.h"

// Converts design measures from twips to pixels through Twips and applies them to ordinary Qt
// widgets, keeping no state between calls. The header's add template hands each new control to
// place, while addLine builds a frame and colours it through setBackground. Font faces and
// interface texts come from clsFontDialog and the options object.
void FormDesign::place(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(Twips::toPx(QRect(left, top, width, height)));
}

QFrame* FormDesign::addLine(QWidget* parent, const char* name, int x1, int y1, int x2, int y2,
                            const QColor& color) {
  auto* line = new QFrame(parent);
  line->setObjectName(QLatin1String(name));
  // The ends may come in either order; both are converted before subtracting, so lines sharing a
  // coordinate meet on the same pixel.
  const QPoint a = Twips::toPx(QPoint(qMin(x1, x2), qMin(y1, y2)));
  const QPoint b = Twips::toPx(QPoint(qMax(x1, x2), qMax(y1, y2)));
  // A horizontal or vertical line has one zero extent, which would show nothing without the
  // minimum of 1.
  line->setGeometry(a.x(), a.y(), qMax(1, b.x() - a.x()), qMax(1, b.y() - a.y()));
  setBackground(line, color);
  return line;
}

void FormDesign::setClientSize(QWidget* form, int widthTw, int heightTw) {
  form->setFixedSize(Twips::toPx(QSize(widthTw, heightTw)));
}

void FormDesign::moveTo(QWidget* form, int leftTw, int topTw) {
  form->move(Twips::toPx(QPoint(leftTw, topTw)));
}

void FormDesign::centerOn(QWidget* form, const QWidget* owner) {
  QRect area;
  if (owner && owner->isVisible()) {
    area = owner->window()->frameGeometry();
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    area = screen->availableGeometry();
  }
  // With no visible owner and no screen, the form stays where it is.
  if (area.isNull()) return;
  const QSize size = form->size();
  const QPoint at = area.center() - QPoint(size.width() / 2, size.height() / 2);
  // A window of its own is placed by its frame, also before the window manager has framed it.
  if (form->isWindow())
    cStoredPlace::moveFrame(form, at);
  else
    form->move(at);
}

void FormDesign::setBackground(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, color);
  widget->setPalette(palette);
  // Without this a child widget would not paint its palette's Window colour.
  widget->setAutoFillBackground(true);
}

QFont FormDesign::font(const QString& face, double points, bool bold) {
  QFont f(clsFontDialog::resolveFace(face));
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

QString FormDesign::text(const QString& key) { return getOptions().DBProperty(key); }
