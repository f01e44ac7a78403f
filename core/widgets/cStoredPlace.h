// Stored window places and sizes, one kind of coordinate for reading and writing: the outer
// top-left of the window's frame (in the work area for a child of it, on the screen for a window
// of its own), in whole twips; a stored text that is no number gives the design value, and every
// window is kept inside the work area.
#pragma once

#include <QPoint>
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
  // Where a frame may lie: the work area for a child of it; for a window of its own the work
  // area on the screen while the main window shows it, else the screen.
  static QRect room(const QWidget* frame);
  // The frame's outer rectangle, in the coordinates of room().
  static QRect outer(const QWidget* frame);
  // Moves the frame back inside its room; one larger than the room keeps its top-left corner in.
  static void keepOnScreen(QWidget* frame);
  // Keeps a window of its own inside its room when it shows: for the dialogs that other code
  // places (the platform's print dialogs, centred on their owner).
  static void keepOnScreenWhenShown(QWidget* window);
  // The same, also making a frame smaller where it is larger than the room.
  static void fitInside(QWidget* frame);
  // Puts the frame's outer top-left at `at` (pixels), inside its room.
  static void moveFrame(QWidget* frame, QPoint at);
  // The frame's outer top-left as stored under the keys (the design place where a key holds
  // none), inside the room.
  static void restore(QWidget* window, const QString& topKey, const QString& leftKey,
                      QPoint designTw);
  // Moves a child frame of the work area, inside it, to the nearest place that no other window
  // of the program covers; where there is none, to the nearest place where `mustShow` (in the
  // frame's coordinates, its buttons say) lies uncovered. Nothing moves when it is uncovered.
  static void keepUncovered(QWidget* frame, const QRect& mustShow);
  // Writes the frame's width, height, top and left under the keys that are not empty; nothing
  // while it is maximised or minimised.
  static void save(QWidget* window, const QString& widthKey, const QString& heightKey,
                   const QString& topKey, const QString& leftKey);
};
