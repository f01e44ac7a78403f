// The program's main window: the multiple-document frame with the menus (the program's table of
// commands), the toolbar with its indicators, the status bar, the past-date state and the
// grouping of the windows that belong to one document window.
#pragma once

#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStringList>

#include "IMainForm.h"

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class cSingleInstance;

class frmMDIForm : public QMainWindow, public IMainForm {
  Q_OBJECT

 public:
  enum LoadResult { Loaded, AlreadyClosed, SecondCopy, MissingDatabase, NoCustomizer, InfoFailed };

  // Initialize: month and weekday names, no past date.
  explicit frmMDIForm(QWidget* parent = nullptr);
  ~frmMDIForm() override;

  // Load; the result tells how it ended. `guard` is the single-instance guard to use (null:
  // the program's own, per user).
  LoadResult Form_Load(cSingleInstance* guard = nullptr);

  static const QColor kEventsWhite;
  static const QColor kEventsRed;

  // IMainForm
  QString getRightDate(QString& sDate, const QString& sFormat = QStringLiteral("N")) override;
  void setNavigation(bool bShow) override;
  void setProfile(bool bDocumentActive) override;
  void setMainToBottom(bool bSetToBottom) override;
  void killChildrenOf(QWidget* oForm) override;
  void hideChildrenOf(QWidget* oForm) override;
  void restoreChildrenOf(QWidget* oForm) override;
  void mnuFile_Click(int index) override;
  void mnuDocument_Click(int index) override;
  void mnuLinks_Click(int index) override;
  void mnuExtras_Click(int index) override;
  void mnuWindows_Click(int index) override;
  void mnuPreferences_Click(int index) override;
  void mnuHelp_Click(int index) override;
  void InternetUpdates() override;
  void UpdatesFromFile() override;
  void AutomaticInternetUpdates() override;
  void GoToSupportSite() override;
  void setSluchaj(bool bToSet) override;
  void setMDITexts() override;
  QString checkHolidays(int iYear = -1, int iMonth = -1) override;
  QWidget* window() override { return this; }
  QStatusBar* sb() override;
  QLabel* sbPanel(int panel) override;
  void setMousePointer(int pointer) override;
  QIcon picture(const QString& key) override;
  QMdiSubWindow* addChild(QWidget* window) override;
  QWidget* loadWindow(const QString& typeName) override;

  // Deadline and holiday indicators.
  bool checkEvents(int iYear = -1, int iMonth = -1);
  void setHolidayLabel();
  void tmrEvents_Timer();
  void cmdEvents_Click();
  void cmdNav_Click(int index);
  void sb_PanelClick(int panel);

  void fillToolbar();
  void Toolbar1_ButtonClick(const QString& key);
  // Cancel: true when the user answered No. UnloadMode 0 is the user's own close.
  bool QueryUnload(int unloadMode);
  // Sends the running copy to the front (used by the second copy).
  void ActivatePrevInstance();
  // Restores and raises this window (the first copy, asked by a second one).
  void comeForward();
  // The info window's size: the whole work area, kept whenever the work area changes.
  void sizeInfoWindow();
  // The program's active window: a window of its own, else the active child.
  QWidget* activeForm() const;

  // Controls, for the other windows and the tests.
  QMdiArea* mdiArea() const { return m_mdi; }
  QToolBar* Toolbar1() const { return m_toolbar; }
  QAction* menuItem(const QString& menu, int index) const;
  QMenu* menu(const QString& name) const { return m_menus.value(name); }
  QAction* toolbarButton(const QString& key) const { return m_buttons.value(key); }
  // The picture key the button shows: its key, or its key + "Gray" while unavailable.
  QString buttonPicture(const QString& key) const;
  QPushButton* cmdEvents() const { return m_cmdEvents; }
  QPushButton* cmdNav(int index) const { return m_cmdNav[index]; }
  QTimer* tmrEvents() const { return m_tmrEvents; }
  QFrame* frmHoliday() const { return m_frmHoliday; }
  QLabel* lblHoliday() const { return m_lblHoliday; }
  QColor eventsColor() const;
  QMdiSubWindow* infoSubWindow() const { return m_infoSub; }

 signals:
  // The main window has closed for good; the program ends.
  void unloaded();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildMenus();
  void buildToolbarControls();
  void buildStatusBar();
  void Form_Resize();
  // Hides the frame of every window but the documents and the info window.
  void hideTools();
  void Form_Unload();
  bool registerWBC();
  void warmUpCache();
  void loadInfoWindow();
  void closeAllWindows();
  void refreshWindowList();
  void setButtonPicture(const QString& key, bool available);
  void setEventsColor(const QColor& color);
  void onSubWindowActivated(QMdiSubWindow* sub);
  void keepInfoBehind();

  // Shared steps of the menu actions.
  void notAvailable();
  QWidget* activeDocument() const;
  QWidget* showTool(const QString& typeName, bool focus = true);
  void showWindow(QWidget* w, bool focus);
  void unloadWindow(QWidget* w);
  bool isOpen(QWidget* w) const;
  QList<QWidget*> openWindows() const;
  void reloadStartPage();
  void afterUpdate();
  void runUpdateWindow(const QString& type);
  void clipboardCommand(int index);
  void sendKeys(int index);
  void FontSettings();
  void quit();

  // Places the indicators on their part of the toolbar row and keeps that part wide enough.
  void placeIndicators();

  QMdiArea* m_mdi = nullptr;
  QToolBar* m_toolbar = nullptr;
  // The right-hand part of the toolbar row that carries the indicators: the buttons end where it
  // begins, and those that find no room go into the toolbar's overflow menu.
  QToolBar* m_indicators = nullptr;
  QHash<QString, QMenu*> m_menus;
  QHash<QString, QHash<int, QAction*>> m_items;
  QMenu* m_windowList = nullptr;
  QHash<QString, QAction*> m_buttons;
  QFrame* m_frmHoliday = nullptr;
  QLabel* m_lblHoliday = nullptr;
  QPushButton* m_cmdNav[4] = {};
  QPushButton* m_cmdEvents = nullptr;
  QTimer* m_tmrEvents = nullptr;
  QLabel* m_panel1 = nullptr;
  QLabel* m_panel2 = nullptr;
  QPointer<QWidget> m_info;
  QPointer<QMdiSubWindow> m_infoSub;
  QPointer<QWidget> m_lastActive;
  cSingleInstance* m_guard = nullptr;
  bool m_restoring = false;
  bool m_unloadDone = false;
  bool m_busy = false;
  QColor m_eventsColor;
};
