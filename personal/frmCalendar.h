// The deadlines calendar: the entries of one kind for the chosen month (the social-insurance
// kind for the whole year) as a page appended day by day, beside a month grid with today marked.
#pragma once

#include <QPointer>
#include <QWidget>

class QComboBox;
class QTabBar;
class WBCustomizer;
class WebBrowser;
class stCalendar;

class frmCalendar : public QWidget {
  Q_OBJECT

 public:
  explicit frmCalendar(QWidget* parent = nullptr);
  ~frmCalendar() override;

  void buildPage();
  void Form_Resize();
  void cboMonth_Click();
  void cboYear_Click();
  // Today's day highlighted, and only in today's month.
  void highlightToday();
  // The kind of the selected tab: the last character of its key "k1" to "k5".
  QString tabKey() const;
  // Finished page builds so far (a build that a newer one replaced does not count).
  int builds() const { return m_builds; }
  QWidget* frameWidget() const;

  QComboBox* cboMonth = nullptr;
  QComboBox* cboYear = nullptr;
  stCalendar* stCalendar1 = nullptr;
  QTabBar* TabStrip1 = nullptr;
  WebBrowser* WebBrowser1 = nullptr;
  WBCustomizer* wbCust = nullptr;

 signals:
  void pageBuilt();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Form_Load();
  void setTexts();
  void fillLists();
  void placeOnShow();
  void wbCust_OnAcceleratorDown(int nKeyCode, int nVirtExtKey, bool& bCancel);

  bool m_loading = true;
  bool m_guard = false;
  bool m_placed = false;
  bool m_closed = false;
  bool m_inResize = false;
  int m_today = 0;
  int m_build = 0;
  int m_builds = 0;
};
