// The About window of the Help menu: the program's name, version and revision and how current
// the document database is. Closed by OK, Esc or when another window of the program activates.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(QWidget* parent = nullptr);

  QLabel* Label1() const { return m_label1; }
  QLabel* lblAct() const { return m_lblAct; }
  QLabel* lblDocCount() const { return m_lblDocCount; }
  QPushButton* cmdOK() const { return m_cmdOK; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Form_Load();
  void unload();

  QLabel* m_label1;
  QLabel* m_lblAct;
  QLabel* m_lblDocCount;
  QPushButton* m_cmdOK;
  bool m_unloaded = false;
};
