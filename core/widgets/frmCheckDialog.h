// The warning before a stored form opens in the outside PDF viewer, with a box that turns the
// warning off for good ("OPT_ARWARNING" = "0"). The caller shows it modal and reads iResult.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class frmCheckDialog : public QDialog {
  Q_OBJECT

 public:
  explicit frmCheckDialog(QWidget* parent = nullptr);

  // -1 until a button closes the window; 1 after OKButton, 2 after CancelButton.
  qint16 iResult = -1;

  QLabel* lblContent() const { return m_lblContent; }
  QCheckBox* chkDontShow() const { return m_chkDontShow; }
  QPushButton* OKButton() const { return m_okButton; }
  QPushButton* CancelButton() const { return m_cancelButton; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void closeWith(qint16 result);

  QLabel* m_lblContent;
  QCheckBox* m_chkDontShow;
  QPushButton* m_cancelButton;
  QPushButton* m_okButton;
};
