// The info window: the borderless child that fills the main window's work area behind every
// other window, with the category tabs and tree, the splitter and the info pane. Its loading
// ends program start-up.
#pragma once

#include <QPointer>
#include <QWidget>

#include "IInfoForm.h"
#include "WebBrowser.h"

class QFrame;
class QTabBar;
class cInfoPane;
class QTimer;
class QTreeWidget;
class WBCustomizer;

class frmMain : public QWidget, public IInfoForm {
  Q_OBJECT

 public:
  explicit frmMain(QWidget* parent = nullptr);
  ~frmMain() override;

  // The start-up sequence, run again on a failure up to six times; a database without any
  // State Gazette issue ends the program at once.
  Q_INVOKABLE void Form_Load();
  Q_INVOKABLE void Form_Activate();
  void Form_Resize();
  // Saves the splitter and the selected tab; never cancels.
  void QueryUnload();

  // IInfoForm
  qint16 docNavigate(qint32 lid, QString& sTag, const QString& sType, const QString& hash,
                     const QString& sKeyword, qint32 pId) override;
  void webGO(const QString& sFile, const QString& sTag) override;
  void getSearch(qint16 nKey) override;
  qint16 openInWord(WebBrowser* wb) override;
  QString getOutOfDB(qint32 id) override;
  void setTimer1(bool on) override;
  bool timer1() const override;
  void wbInfo_BeforeNavigate2(WebBrowser* pDisp, const QString& URL, bool& Cancel) override;
  QWidget* window() override { return this; }

  QTabBar* TabStrip1() const { return m_tabs; }
  QTreeWidget* tvCats() const { return m_tree; }
  QFrame* Frame1() const { return m_split; }
  WebBrowser* wbInfo() const { return m_pane; }
  WBCustomizer* wbCustomizer() const { return m_customizer; }
  // The tabs', tree's and pane's contents and the pane's link router.
  cInfoPane* infoPane() const { return m_info; }
  // What the pane shows: "info", "help" or a category id.
  QString treeTag() const;
  bool infoPageLoaded() const;
  // How many times the start-up sequence ran in the last Form_Load.
  int loadRuns() const { return m_loadRuns; }

  // The splitter: a press at x on the bar, a move to x, the release.
  void splitPress(int x);
  void splitMove(int x);
  void splitRelease();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void loadSequence();
  void restoreSplitter();
  void applySplit(int left);
  void fatal(const QString& description);
  void showReminder();
  void notAvailable();

  QTabBar* m_tabs;
  QTreeWidget* m_tree;
  QFrame* m_split;
  WebBrowser* m_pane;
  QTimer* m_timer1;
  WBCustomizer* m_customizer = nullptr;
  cInfoPane* m_info;
  int m_paneWidth = 0;
  int m_paneHeight = 0;
  bool m_splitDrag = false;
  int m_splitStartX = 0;
  bool m_activatedOnce = false;
  bool m_closing = false;
  int m_loadRuns = 0;
};
