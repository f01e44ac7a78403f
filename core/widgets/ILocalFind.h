// The main window's find-in-page command reaches the active window through this: windows with a
// page of their own open the find-in-page window on it.
#pragma once

class ILocalFind {
 public:
  virtual ~ILocalFind() = default;
  virtual void callLocalFind() = 0;
};
