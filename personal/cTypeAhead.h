// Type-ahead in a list of acts: the typed letters gather into a prefix for 3400 ms after the last
// key, and the first item whose text begins with it (letter case ignored) becomes selected.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class cKeyedTree;

class cTypeAhead : public QObject {
  Q_OBJECT

 public:
  explicit cTypeAhead(cKeyedTree* list);

  QString prefix() const { return m_prefix; }
  QTimer* timer() { return &m_timer; }

 signals:
  // The time after the last key ran out: the prefix is cleared and the timer stopped.
  void expired();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void keyTyped(const QString& text);
  void onTimer();

  cKeyedTree* m_list;
  QString m_prefix;
  bool m_busy = false;
  QTimer m_timer;
};
