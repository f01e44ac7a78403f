// Answers every message box that shows while it lives and remembers its text and title, so a
// test can drive code that asks the user.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class MsgAnswerer : public QObject {
 public:
  // The box is answered with the visible button of this caption; with none, the first visible.
  explicit MsgAnswerer(QString caption = QString());
  void setCaption(const QString& caption) { m_caption = caption; }
  // The next boxes are answered with these captions in turn, then with the one caption again.
  void answerInTurn(const QStringList& captions) { m_turns = captions; }

  QStringList texts;
  QStringList titles;

 private:
  void poll();

  QString m_caption;
  QStringList m_turns;
  QTimer m_timer;
};
