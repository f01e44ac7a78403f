// Stored window places and sizes of the look-up windows: settings in whole twips, a stored text
// that is no number giving the design value, and windows kept on the screen.
#pragma once

#include <QRect>
#include <QString>

class QWidget;

class cStoredPlace {
 public:
  // The setting as twips; `design` when it is empty or not a whole number.
  static int read(const QString& key, int design);
  static void write(const QString& key, int twips);
  // The child window frame in the main window's work area, or the window itself.
  static QWidget* frameOf(QWidget* window);
  // Moves the frame back inside the work area (a child) or the screen (a top-level window).
  static void keepOnScreen(QWidget* frame);
  // Moves a child frame of the work area, inside it, to the nearest place that no other window
  // of the program covers; where there is none, to the nearest place where `mustShow` (in the
  // frame's coordinates, its buttons say) lies uncovered. Nothing moves when it is uncovered.
  static void keepUncovered(QWidget* frame, const QRect& mustShow);
  // Writes the frame's width, height, top and left under the keys that are not empty; nothing
  // while it is maximised.
  static void save(QWidget* window, const QString& widthKey, const QString& heightKey,
                   const QString& topKey, const QString& leftKey);
};
