// The body the splash and About windows share: banner and logo, the program's name, its
// description, the issue and count lines, a rule and the publisher's note.
#pragma once

#include <QString>

class QLabel;
class QWidget;

class ProgramCard {
 public:
  struct Labels {
    QLabel* label1;
    QLabel* lblAct;
    QLabel* lblDocCount;
  };

  // Adds the controls to the form at their design places; the windows differ only in the left
  // edges (twips) of the banner, of the text lines and of the note, and in the name line.
  static Labels build(QWidget* form, int bannerLeft, int textLeft, int noteLeft,
                      const QString& nameLine);
};
