// What the main window tells a child window of its own when the work area's active child
// changes. Windows that react to being activated or left implement it.
#pragma once

class IActivation {
 public:
  virtual ~IActivation() = default;
  virtual void Form_Activate() = 0;
  virtual void Form_Deactivate() {}
};
