// The program's web browser control: shows the HTML pages of the program folder on QTextBrowser,
// routes every navigation through BeforeNavigate2 and always answers with DocumentComplete.
#pragma once

#include <QHash>
#include <QPageLayout>
#include <QString>
#include <QTextBrowser>

#include "WebBrowserRange.h"

class QPrinter;

class WebBrowser : public QTextBrowser {
  Q_OBJECT

 public:
  enum LoadResult {
    Loaded,     // the page file is shown
    Cancelled,  // a BeforeNavigate2 handler cancelled; the page is unchanged
    Refused,    // not a file of the root's page folders; the page is unchanged
    Failed      // missing or unreadable page file; the page is empty
  };
  Q_ENUM(LoadResult)

  explicit WebBrowser(QWidget* parent = nullptr);

  // Only files under this folder's HTML and dataf are loaded, by every browser of the program.
  static void setRootFolder(const QString& folder);
  static QString rootFolder();

  // Raises BeforeNavigate2 with the address resolved against the current page and, unless a
  // handler cancels, loads the local page file. DocumentComplete follows on every path.
  void Navigate(const QString& url);
  // The address of the shown page ("file://" + path), empty before the first page.
  QString locationUrl() const { return m_location; }
  bool isComplete() const { return m_complete; }
  // Lets events through until DocumentComplete or the time-out; true when complete.
  bool waitForComplete(int maxMs);

  // The body as our own HTML source; setting it renders the page anew with the file's <head>.
  QString bodyHtml() const { return m_body; }
  void setBodyHtml(const QString& html);
  // Appends HTML at the end of the body, without rendering the whole page again.
  void insertBodyHtmlAtEnd(const QString& html);
  void setBodyBgColor(const QString& color);

  QString documentTitle() const;
  void setDocumentTitle(const QString& title);
  // When off, the mouse cannot select text in the page (code still can).
  void setMouseSelectionAllowed(bool allowed);

  WebBrowserRange bodyRange();
  // Elements named by <a name=...> or id=...; the page scrolls so that the element is at the top.
  bool hasElement(const QString& name) const;
  // The document position of a named element of the index, -1 for a name it does not hold.
  int elementPosition(const QString& name) const;
  bool scrollToElement(const QString& name);

  void clearSelection();
  QString selectedText() const;
  QString selectedHtml() const;

  // Printing. The header and footer use the page-setup codes &w title, &u address, &p page,
  // &P pages, &d date, &D long date, &t time, && an ampersand and &b the next alignment.
  bool canPrint() const { return m_complete && !m_location.isEmpty(); }
  QPageLayout pageLayout() const { return m_pageLayout; }
  void setPageLayout(const QPageLayout& layout) { m_pageLayout = layout; }
  // The print dialog first; false when cancelled or nothing could be printed.
  bool print(const QString& header, const QString& footer);
  bool printPreview(const QString& header, const QString& footer);
  bool printToPdf(const QString& filePath, const QString& header, const QString& footer);
  // Renders the page on a printer that is already set up; answers the number of pages.
  int printTo(QPrinter* printer, const QString& header, const QString& footer);
  // A header or footer with its codes replaced, split at &b into its left, centre and right parts.
  static QStringList pageSetupLine(const QString& text, const QString& title,
                                   const QString& address, int page, int pages);

 signals:
  // Direct connections only: cancel is a reference.
  void BeforeNavigate2(WebBrowser* browser, const QString& url, bool& cancel);
  void DocumentComplete(WebBrowser* browser, const QString& url, WebBrowser::LoadResult result);
  // A dialog of the browser is about to be shown (the customizer reports its controls).
  void dialogOpening(QWidget* dialog);

 protected:
  QVariant loadResource(int type, const QUrl& name) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void onAnchorClicked(const QUrl& url);
  void finish(const QString& url, LoadResult result);
  void loadPage(const QString& head, const QString& body, const QString& tail);
  void render();
  // Takes the named anchors out of HTML about to be rendered, leaving a marker where each stood.
  QString withoutAnchorNames(const QString& html, int from, QStringList* names);
  // Records the markers' positions from a document position on and removes them.
  void indexAnchorMarkers(int from, const QStringList& names);
  QString localPath(const QString& url) const;
  QString resolve(const QString& href) const;
  // Pages, pictures and style sheets come from the folders HTML and dataf of the root alone.
  bool insidePageFolders(const QString& path) const;

  QString m_location;
  QString m_pagePath;  // the page file, without query and fragment
  QString m_head;      // everything up to and including the <body> tag
  QString m_body;
  QString m_tail;  // from </body> on
  QString m_title;
  QString m_releaseHref;
  bool m_complete = false;
  bool m_bodyBreaksBlock = false;  // the body so far ends with a closed block
  QPageLayout m_pageLayout;
  // Qt is very slow with many anchor names, so we keep them here: name -> document position.
  QHash<QString, int> m_anchors;
  QChar m_marker;
};
