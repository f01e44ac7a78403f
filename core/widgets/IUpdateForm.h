// What the main window calls of the two update windows: open, do the work with the user, return
// when the window is done. The main window frees the window afterwards.
#pragma once

class QWidget;

class IUpdateForm {
 public:
  virtual ~IUpdateForm() = default;
  // Shows the window modally over `parent` and returns when it is closed.
  virtual void ShowMe(QWidget* parent) = 0;
};
