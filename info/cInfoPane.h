// The info window's contents: the category tabs and tree, the paged title lists, the start page,
// the pane's page loading and completion, and its link router. The window frame owns the
// controls and hands them in; everything it shows in them is decided here.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTabBar>
#include <QTreeWidget>
#include <functional>

#include "WebBrowser.h"

class IInfoForm;
class cDBMul;

class cInfoPane : public QObject {
  Q_OBJECT

 public:
  // Item data of the tree nodes: the key ("N" + id), the Tag and the image name.
  static constexpr int KeyRole = Qt::UserRole;
  static constexpr int TagRole = Qt::UserRole + 1;
  static constexpr int ImageRole = Qt::UserRole + 2;
  static constexpr int kPageSize = 40;

  // host: the info window (counters, docNavigate, webGO, getOutOfDB); window: the widget whose
  // pointer shows the hourglass.
  cInfoPane(IInfoForm* host, QWidget* window, QTabBar* tabs, QTreeWidget* tree, WebBrowser* pane,
            QObject* parent = nullptr);

  // What the pane shows: "info", "help" or the id of the listed category (tvCats.Tag).
  QString treeTag = QStringLiteral("info");
  QString sOpenedTopic;
  QString sOpenedOther;
  bool bInfoPageLoaded = false;

  // Starts the outside PDF viewer; the window supplies its openInAR.
  std::function<bool(const QString& path)> openInAR;
  // The program's message box; tests put a recorder in its place.
  std::function<int(const QString& text, qint32 flags, const QString& title)> msgBox;

  // Tabs from cts; false when the tab query brings no result.
  bool fillTabs();
  // The selected tab's tree with its group's expanded-category list.
  void tabClicked();
  void fillTree(qint32 rootId, QString& list);
  // The tree of the root from one query; parents and children may come in any id order.
  static void fillTreeMegaFast(QTreeWidget* oTV, qint32 lid, QString& sList, cDBMul& db);
  static QString getNewBlock();
  QString getTitles(qint16 iCat);
  void fillCategoryPage(qint16 iCat);
  void fillHomePage();
  // Loads HTML/<sFile> and returns when its completion handling has run.
  void webGO(const QString& sFile, const QString& sTag);
  // The router: true cancels the navigation.
  bool routeLink(WebBrowser* browser, const QString& address);
  // Opens the stored file of a version link here, without a document window.
  void openStoredFile(qint32 id);
  // The path when it names a file inside dataf/ (also after following links), else "".
  static QString storedFileInside(const QString& path);

  // Tree events, also called by tests.
  void nodeClick(QTreeWidgetItem* node);
  void nodeExpanded(QTreeWidgetItem* node);
  void nodeCollapsed(QTreeWidgetItem* node);
  void nodeDoubleClick();

  QTabBar* tabs() const { return m_tabs; }
  QTreeWidget* tree() const { return m_tree; }
  WebBrowser* pane() const { return m_pane; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onDocumentComplete(WebBrowser* browser, const QString& url, WebBrowser::LoadResult result);
  void completePage();
  QString& groupList();
  bool isLocalPage(const QString& address) const;
  bool documentOrWarningActive() const;
  void setBusy(bool busy);

  IInfoForm* m_host;
  QPointer<QWidget> m_window;
  QPointer<QTabBar> m_tabs;
  QPointer<QTreeWidget> m_tree;
  // Kept apart: the filter never asks the tree for it.
  QPointer<QWidget> m_treeViewport;
  QPointer<WebBrowser> m_pane;
  bool m_treeLeftPress = true;
  QString m_keyBeforePress;  // the node selected when another button than the left was pressed
  bool m_suppressTreeEvents = false;
};
