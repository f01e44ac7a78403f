// The search window: the query box with its logic-element buttons, the options, the date range
// with its pop-up picker and the category tree; its search button runs the full search and
// leaves a results window. It is hidden rather than closed while the program runs.
#pragma once

#include <QDialog>
#include <QString>

#include "ISearchForm.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class frmDateChooser;

class frmSearch : public QDialog, public ISearchForm {
  Q_OBJECT

 public:
  explicit frmSearch(QWidget* parent = nullptr);

  bool bGoClose = false;
  QString keyword;
  QString sFromDate;  // "YYYY-MM-DD"
  QString sToDate;
  bool bKakEBiloChanged = false;

  QLineEdit* txtSearch = nullptr;
  QPushButton* cmdAND = nullptr;
  QPushButton* cmdOR = nullptr;
  QPushButton* cmdBEZ = nullptr;
  QCheckBox* chkLastVer = nullptr;
  QLabel* Label2 = nullptr;
  QCheckBox* chkFrom = nullptr;
  QPushButton* cmdFrom = nullptr;
  QCheckBox* chkTitlesOnly = nullptr;
  QLabel* Label3 = nullptr;
  QCheckBox* chkTo = nullptr;
  QPushButton* cmdTo = nullptr;
  QCheckBox* chkCanceled = nullptr;
  QCheckBox* chkActive = nullptr;
  QGroupBox* Frame2 = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QPushButton* Command1 = nullptr;

  void fillTrees();
  void fillTree(QTreeWidget* tree, qint32 rootId);
  // The search run.
  void Command1_Click();

  void NavigateDoc(const QString& docid, const QString& tid, const QString& sType) override;
  void NavigateDoc(qint32 docid, const QString& tid, const QString& sType);
  QString GetDocTitleByid(const QString& id) override;
  QString GetDocTitleByid(qint32 id);
  void setGoClose(bool on) override { bGoClose = on; }
  void setKeyword(const QString& word) override { keyword = word; }
  QString searchKeyword() const override { return keyword; }
  void moveCursorToEnd() override;

  // True when the text may be searched; otherwise its message has been shown.
  bool validateQuery(const QString& text, qint16 minLength);
  // Ids of the checked leaf categories; true when every leaf is checked.
  bool getCheckedCategories(QList<qint32>& ids) const;
  // The date picker's pick: which 1 (from-date) or 2 (to-date).
  void setDate(int which, int day, int month, int year);
  frmDateChooser* datePicker();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void reject() override;

 private:
  void Form_Load();
  void setTexts();
  void Form_Activate();
  void Form_Deactivate();
  void setStatus(const QString& text);
  void insertLogicElem(const QString& element);
  void dateCheck_Click(QCheckBox* box);
  void openPicker(QPushButton* button, const QString& date, qint16 status);
  void nodeCheck(QTreeWidgetItem* node);
  void txtSearch_Edited();
  void runSearch();

  QString sOwnStatus;
  QString sSavedStatus;
  bool m_active = false;
  bool m_filling = false;
  bool m_running = false;
  // The box's selection as it stood when the box lost the focus: a click on a logic button
  // takes the focus, and the box drops its selection then.
  int m_keptStart = -1;
  int m_keptLength = 0;
};
