// A text range on the page of a WebBrowser: what the find-in-page window and the windows that
// select or scroll to text work with. Both end points follow edits of the page.
#pragma once

#include <QPointer>
#include <QString>
#include <QTextCursor>

class WebBrowser;

class WebBrowserRange {
 public:
  enum EndPoint { StartToStart, StartToEnd, EndToStart, EndToEnd };

  WebBrowserRange() = default;

  // Null when made without a browser, or when its browser is gone.
  bool isNull() const;
  int start() const;
  int end() const;
  bool isEmpty() const { return start() >= end(); }

  WebBrowserRange duplicate() const { return *this; }
  void collapse(bool toStart = true);
  // Moves one end point by characters, within the page; answers how far it moved. An end point
  // pushed past the other one takes that one along.
  int moveStart(int count);
  int moveEnd(int count);
  // Sets this range's start (StartTo...) or end (EndTo...) to the other range's start (...ToStart)
  // or end (...ToEnd).
  void setEndPoint(EndPoint how, const WebBrowserRange& other);
  // -1, 0 or 1 as this range's chosen end point lies before, at or after the other's.
  int compareEndPoints(EndPoint how, const WebBrowserRange& other) const;

  // Searches the text inside the range (from its start towards its end, or backwards from its
  // end); on a match the range covers it and the answer is true, otherwise the range stays.
  bool findText(const QString& text, bool forward, bool wholeWord, bool matchCase);

  // Shows the range as the selection of the page and brings it into view.
  void select() const;
  void scrollIntoView(bool alignToTop = true) const;
  // The range's text, blocks separated by line feeds.
  QString text() const;

 private:
  friend class WebBrowser;
  WebBrowserRange(WebBrowser* browser, int start, int end);
  int lastPosition() const;
  void setStart(int pos);
  void setEnd(int pos);

  QPointer<WebBrowser> m_browser;
  QTextCursor m_start;
  QTextCursor m_end;
};
