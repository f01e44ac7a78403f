// How a designed window becomes a Qt window: controls created at their design places (twips),
// design sizes as client sizes (the frame comes on top), design fonts resolved, interface texts.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <utility>

class QFrame;

class FormDesign {
 public:
  // The frame of a fixed-border window with a caption where a layout counts it into the
  // window's outer size: 2 px on each side and a 19 px title bar.
  static constexpr int kBorderTw = 30;
  static constexpr int kCaptionTw = 285;

  // A new control of kind T on the parent, named as designed and placed at its twips rectangle.
  // Extra arguments go before the parent (a caption, for instance).
  template <class T, class... Args>
  static T* add(QWidget* parent, const char* name, int left, int top, int width, int height,
                Args&&... args) {
    auto* control = new T(std::forward<Args>(args)..., parent);
    control->setObjectName(QLatin1String(name));
    place(control, left, top, width, height);
    return control;
  }
  static void place(QWidget* control, int left, int top, int width, int height);
  // A line from (x1, y1) to (x2, y2) in twips; horizontal or vertical, 1 px wide.
  static QFrame* addLine(QWidget* parent, const char* name, int x1, int y1, int x2, int y2,
                         const QColor& color);

  // Design sizes are client sizes (inside the frame). The window cannot be resized.
  static void setClientSize(QWidget* form, int widthTw, int heightTw);
  // The client height of a captioned window whose outer height a layout computes.
  static int clientHeight(int outerHeightTw) { return outerHeightTw - kCaptionTw - 2 * kBorderTw; }
  static void moveTo(QWidget* form, int leftTw, int topTw);
  // Centred on the owner window or, without one, on the screen.
  static void centerOn(QWidget* form, const QWidget* owner);
  static void setBackground(QWidget* widget, const QColor& color);

  // A design font: the face as installed, else the interface's fallback face.
  static QFont font(const QString& face, double points, bool bold = false);
  // The interface text of the key from the user database; "" when it is missing.
  static QString text(const QString& key);
};
