// A list box whose Click is what the user does to it: a click on an entry, or a key that moves
// to another entry. Taking the focus (Tab) makes the first entry current in Qt, and choosing
// an entry from code stays silent, so neither of them is a Click.
#pragma once

#include <QListWidget>

class cClickList : public QListWidget {
  Q_OBJECT

 public:
  explicit cClickList(QWidget* parent = nullptr);

 signals:
  void Click(int row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
