// Answers every message box that shows while it lives and remembers its text and title, so a
// test can drive code that asks the user. It answers on the box's own Show event, not by polling.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class frmMessage;

class MsgAnswerer : public QObject {
 public:
  // The box is answered with the visible button of this caption; with none, the first visible.
  explicit MsgAnswerer(QString caption = QString());
  ~MsgAnswerer() override;
  void setCaption(const QString& caption) { m_caption = caption; }
  // The next boxes are answered with these captions in turn, then with the one caption again.
  void answerInTurn(const QStringList& captions) { m_turns = captions; }

  QStringList texts;
  QStringList titles;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void queueAnswer(frmMessage* box);
  void answer(frmMessage* box);

  QString m_caption;
  QStringList m_turns;
};
