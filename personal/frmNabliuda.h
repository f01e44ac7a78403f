// The watch picker: the acts that can be watched and the articles of the chosen act's latest
// version, of which the selected ones become watches.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class cKeyedTree;
class cTypeAhead;
class frmNabliudavani;

class frmNabliuda : public QDialog {
  Q_OBJECT

 public:
  explicit frmNabliuda(frmNabliudavani* owner);
  ~frmNabliuda() override;

  void activated();
  void lstNAllDocs_Click();
  void lstAllChlens_Click();
  void cmdWatch_Click();

  cKeyedTree* lstNAllDocs = nullptr;
  cKeyedTree* lstAllChlens = nullptr;
  QPushButton* cmdWatch = nullptr;
  QLabel* lblStatus = nullptr;
  QPushButton* cmdExit = nullptr;
  cTypeAhead* typeAhead = nullptr;

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPointer<frmNabliudavani> m_owner;
};
