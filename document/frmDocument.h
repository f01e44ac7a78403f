// The document window: one act version (with its contents tree and version list) or one other
// document as a page, with the link router, notes marker, find in page, printing and export.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "IDocumentForm.h"
#include "ILocalFind.h"

class QComboBox;
class QFrame;
class QLabel;
class QPrinter;
class QTreeWidget;
class QTreeWidgetItem;
class WBCustomizer;
class WebBrowser;

class frmDocument : public QWidget, public IDocumentForm, public ILocalFind {
  Q_OBJECT

 public:
  explicit frmDocument(QWidget* parent = nullptr);
  ~frmDocument() override;

  // The window's identity: "V" + version id, "D" + document id, "" after a failed build.
  QString tag() const;
  void setTag(const QString& tag);

  QString sType;
  QString Title;
  QString Abr;
  qint16 dv = 0;
  QString sDate;
  qint16 tid = 0;
  qint32 myPId = 0;
  qint32 myId = 0;
  qint16 iNotesExist = 0;
  QString sBody;
  qint16 curComboIndex = 0;
  bool bDontTouchCombo = false;

  WebBrowser* WebBrowser1 = nullptr;
  WebBrowser* WebBrowser2 = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QComboBox* cboVersion = nullptr;
  QLabel* lblHistory = nullptr;
  QFrame* Frame1 = nullptr;  // splitter
  QFrame* Frame2 = nullptr;  // note marker
  WBCustomizer* wbCustomizer = nullptr;

  // True when the page stands; false after the window has hidden and unloaded itself.
  bool BuildDocument2(qint32 id, const QString& type, bool bTextOnly);
  // The text-only page into WebBrowser2; false when nothing could be built.
  bool QuickBuild();
  void SelectTreeid(const QString& id);
  // 100 and the marker shown when the document has a non-empty note, else 0.
  qint16 checkForNotes(const QString& type, qint32 lVerid);
  void callLocalFind() override;
  void openNotes() override;
  int GetDocTitidByVerid(int verId) override;
  qint32 openedId() const override { return myId; }
  void Form_Resize();
  void HTMLMenu_Click(qint16& Index) override;
  QString documentType() const override { return sType; }
  QString documentTitle() const override { return Title; }
  QWidget* documentWindow() override { return this; }

  // Printing with our own header and footer. Without a printer the print dialog comes first.
  void printDocument(QPrinter* printer = nullptr);
  void previewDocument();
  // The page-setup window for this window's page (the customizer's page-setup request).
  void showPageSetup();

  // The link router, for both browsers.
  void WebBrowser1_BeforeNavigate2(const QString& url, bool& cancel);

  bool pageLoaded() const { return m_pageLoaded; }
  bool textCopyLoaded() const { return m_textCopyLoaded; }

  // Hides the window, runs the unload steps and deletes it once control is back in the loop.
  void unloadWindow();

  // Shows a new window as a child of the main window (or on its own without one).
  static void showWindow(QWidget* window);
  // Gives an open window the focus; a minimised one is restored only when asked.
  static void bringForward(QWidget* window, bool restoreMinimised);

  // A version or title link of the page, read and checked: ids and anchors as whole numbers.
  struct PageLink {
    bool valid = false;
    bool version = false;  // "loadver=" rather than "loadtit="
    qint32 id = 0;
    QString type;
    QString anchor;  // "top", a structure id, or "" (opens nothing)
  };
  static PageLink parsePageLink(const QString& url);

  // The header and footer that printing writes into the page-setup store.
  QString printHeader() const;
  QString printFooter() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void setLoadingCaption();
  void fillVersionList(const QString& vtd, qint32 verid);
  void fitVersionList();
  void cboVersion_Click();
  void onTreeItemClicked(QTreeWidgetItem* item);
  void onDocumentComplete(WebBrowser* browser);
  void onAcceleratorDown(int keyCode, int ext, bool& cancel);
  bool handleKey(QKeyEvent* event);
  bool failBuild();
  void routeDocumentLink(const QString& url);
  void routeArticleLink(const QString& url);
  void runPrint(bool preview, QPrinter* printer);
  void runUnload();
  void onActivate();
  void onDeactivate();
  // What follows a resize: the windows of the document and the commands.
  void afterResize();
  void letMessagesThrough();
  void setPointer(bool busy);

  bool m_pageLoaded = false;
  bool m_textCopyLoaded = false;
  bool m_textCopyOk = false;
  bool m_dragging = false;
  int m_dragX = 0;
  bool m_resizing = false;
  // A follow-up of a resize waits for the next turn of the event loop.
  bool m_followUpQueued = false;
  bool m_unloaded = false;
  bool m_bPrintRetry = false;
  bool m_bPreviewRetry = false;
  QString m_rememberedHeader;
  QString m_rememberedFooter;
};
