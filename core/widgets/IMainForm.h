// What the windows of every subsystem use of the main window: its past-date state, its date
// formatter and the commands through which it opens and groups windows. The main window implements
// it and registers itself; tests may register a stand-in.
#pragma once

#include <QString>
#include <QStringList>

class QIcon;
class QLabel;
class QMdiSubWindow;
class QWidget;
class QStatusBar;

class IMainForm {
 public:
  virtual ~IMainForm() = default;

  // The past-date state; written only by the main window and the past-date window.
  bool bIsSetDate = false;
  QString todDate;        // "YYYY-MM-DD": the date in force
  QString realDate;       // "yyyy.mm.dd": today, set when the main window loads
  QString sLawDateWhere;  // " AND vtd<='code'" while a past date is in force
  QString sDocDateWhere;  // " AND dt.dt<='code'" while a past date is in force
  int month = 0;
  int year = 0;
  QStringList aMonths;     // month names 1 to 12 at positions 0 to 11
  QStringList daysOfWeek;  // weekday names, Monday at position 0
  bool cboNoResize = false;

  // Trims sDate in place; "14 март 2005" from "2005-03-14" or "14.03.2005", else "".
  virtual QString getRightDate(QString& sDate, const QString& sFormat = QStringLiteral("N")) = 0;

  virtual void setNavigation(bool bShow) = 0;
  virtual void setProfile(bool bDocumentActive) = 0;
  virtual void setMainToBottom(bool bSetToBottom) = 0;
  virtual void killChildrenOf(QWidget* oForm) = 0;
  virtual void hideChildrenOf(QWidget* oForm) = 0;
  virtual void restoreChildrenOf(QWidget* oForm) = 0;

  virtual void mnuFile_Click(int index) = 0;
  virtual void mnuDocument_Click(int index) = 0;
  virtual void mnuLinks_Click(int index) = 0;
  virtual void mnuExtras_Click(int index) = 0;
  virtual void InternetUpdates() = 0;
  virtual void UpdatesFromFile() = 0;
  virtual void AutomaticInternetUpdates() = 0;

  virtual QWidget* window() = 0;
  virtual QStatusBar* sb() = 0;
  // 11 = hourglass, 0 = default.
  virtual void setMousePointer(int pointer) = 0;

  // Members added with the main window itself; stand-ins need not provide them.
  virtual void setSluchaj(bool /*bToSet*/) {}
  virtual void setMDITexts() {}
  virtual void mnuWindows_Click(int /*index*/) {}
  virtual void mnuPreferences_Click(int /*index*/) {}
  virtual void mnuHelp_Click(int /*index*/) {}
  virtual void GoToSupportSite() {}
  // "<weekday> DD MMMM YYYY\r\n<text>" of today's holiday or name day, "" when none.
  virtual QString checkHolidays(int /*iYear*/ = -1, int /*iMonth*/ = -1) { return QString(); }
  // Panel 1 (today) or 2 (title or past-date text) of the status bar.
  virtual QLabel* sbPanel(int /*panel*/) { return nullptr; }
  // A picture of the main window's image list by key ("KakEBilo" for the past-date panel).
  virtual QIcon picture(const QString& key);
  // Shows the window as a child in the main window's work area.
  virtual QMdiSubWindow* addChild(QWidget* /*window*/) { return nullptr; }
  // The open window of that type, else a new one from its registered maker; null when the
  // type is not in the program yet.
  virtual QWidget* loadWindow(const QString& /*typeName*/) { return nullptr; }
};

// The registered main window, or null before it exists.
IMainForm* gMainForm();
void setMainForm(IMainForm* form);
