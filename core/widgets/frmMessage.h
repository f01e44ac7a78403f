// The system's message window: a picture, a text whose length sets the window's height and up
// to three captioned buttons at the right. showMessage (modMessage.h) makes one per message.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QVariant>

class QLabel;
class QPushButton;

class frmMessage : public QDialog {
  Q_OBJECT

 public:
  explicit frmMessage(QWidget* owner = nullptr);

  // The caption of the button that closed the window; empty when none did.
  QString DialogResult;

  QLabel* pic() const { return m_pic; }
  QLabel* lblText() const { return m_lblText; }
  QPushButton* cmdBtn(int index) const { return m_cmdBtn[index]; }
  const QPixmap& picStored(int index) const { return m_picStored[index]; }

  // Every change of the text runs the layout.
  void setText(const QString& text);
  // 0 to 3: that stored picture; a negative number keeps the logo; a QPixmap, QImage or QIcon
  // is shown as it is.
  void setPicture(const QVariant& picture);
  void setDefaultButton(int index);
  // -1: no cancel button, Esc then closes the window without a result.
  void setCancelButton(int index);

  // The outer height the layout gave the window, in twips.
  int heightTw() const { return m_heightTw; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void arrangeMessage();
  void cmdBtn_Click(int index);

  QLabel* m_pic;
  QPixmap m_picStored[4];
  QLabel* m_lblText;
  QPushButton* m_cmdBtn[3];
  int m_cancelIndex = -1;
  int m_heightTw = 1620;
};
