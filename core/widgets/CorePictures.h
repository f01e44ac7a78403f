// The program's own pictures, drawn here so that no picture file has to ship: the logo, the
// banner of the splash and About windows and the four message pictures.
#pragma once

#include <QPixmap>

class CorePictures {
 public:
  enum Message { Stop = 0, Question = 1, Exclamation = 2, Information = 3 };

  // The logo, a square of `size` pixels.
  static QPixmap logo(int size = 32);
  // The banner: the program's name on a white ground, room for the logo at its left.
  static QPixmap banner(int width, int height);
  // One of the four message pictures, a square of `size` pixels (32, or 16 for the small one).
  static QPixmap message(Message kind, int size = 32);
};
