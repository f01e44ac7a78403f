// A window that the main window loads during start-up and whose Load handler it runs (the info
// window, whose loading ends start-up).
#pragma once

class IFormLoad {
 public:
  virtual ~IFormLoad() = default;
  virtual void Form_Load() = 0;
};
