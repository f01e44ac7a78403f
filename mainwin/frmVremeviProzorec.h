// The past-date window ("Как е било"): the user picks a day before today as the program-wide
// as-of date, or goes back to today. It is the one writer of the main window's past-date state.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class stCalendar;

class frmVremeviProzorec : public QDialog {
  Q_OBJECT

 public:
  explicit frmVremeviProzorec(QWidget* parent = nullptr);

  // The calendar's day as yyyy.mm.dd when the window was last activated or after the last OK;
  // "" after Clear until the next activation.
  QString oCurDate;

  void cboMonth_Click();
  void cboYear_Click();
  void cmdOK_Click();
  void cmdClear_Click();
  void cmdCancel_Click();

  QComboBox* cboMonth = nullptr;
  QComboBox* cboYear = nullptr;
  QLabel* Label2 = nullptr;
  stCalendar* stCalendar1 = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdClear = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void reject() override;

 private:
  void Form_Load();
  void Form_Activate();
  void Form_Deactivate();
  void setTexts();
  void fillDateLists();
  QString getCalendarDate() const;
  void setCalendarDate(const QString& sDate);
  void setPastDateControls();
  // Selecting an entry from code raises the list's Click handler, as a user's choice does.
  void selectMonth(int index);
  void selectYear(int index);
  void setMousePointer(int pointer);
  void showStateInStatusBar(bool pastDate, const QString& text);
  void reloadInfoPage();

  QString todayYear() const;
  int todayMonth() const;
  int todayDay() const;
  QString chosenYear() const;
  bool afterCurrentMonth() const;

  int m_lastMonthIndex = -1;
  bool m_centred = false;
};
