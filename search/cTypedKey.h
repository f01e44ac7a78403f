// Keys typed into the State Gazette and court-decision windows: a typed character goes on to the
// search window, while arrows, Esc and shortcuts stay with the window and its lists.
#pragma once

class QKeyEvent;

class cTypedKey {
 public:
  // True when the key is a typed character and was handed to the search window.
  static bool handOn(const QKeyEvent* event);
};
