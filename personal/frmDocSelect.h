// The add dialog of the personal folders: the open document windows, of which the user chooses
// those to put into a folder.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class cKeyedTree;

class frmDocSelect : public QDialog {
  Q_OBJECT

 public:
  // sAddTo names the folder in the caption; the entry of the window tagged preSelect starts out
  // selected.
  frmDocSelect(const QString& sAddTo, const QString& preSelect, QWidget* parent = nullptr);

  QString sAddTo;
  QString preSelect;
  cKeyedTree* ListView1 = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void fillList();
};
