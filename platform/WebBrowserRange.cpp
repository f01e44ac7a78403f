// Text ranges of a WebBrowser page, on QTextCursor positions of its document.
#include "WebBrowserRange.h"

#include <QScrollBar>
#include <QTextDocument>

#include "WebBrowser.h"

namespace {

// Characters of the raw document text that stand for structure, not for text.
bool isBreak(QChar c) {
  const char16_t u = c.unicode();
  return u == 0x2029 || u == 0x2028 || u == 0xfdd0 || u == 0xfdd1 || u == 0xfffc || u == '\n';
}

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

}  // namespace

WebBrowserRange::WebBrowserRange(WebBrowser* browser, int start, int end) : m_browser(browser) {
  // Both cursors must exist before either end is set: lastPosition() answers 0 for a null range,
  // which would pin the start to 0.
  m_start = QTextCursor(browser->document());
  m_end = QTextCursor(browser->document());
  setStart(start);
  setEnd(end);
}

// The QPointer clears itself when the browser is destroyed, so a range may outlive its page and
// then simply counts as null.
bool WebBrowserRange::isNull() const { return !m_browser || m_start.isNull() || m_end.isNull(); }

int WebBrowserRange::start() const { return isNull() ? 0 : m_start.position(); }

int WebBrowserRange::end() const { return isNull() ? 0 : m_end.position(); }

int WebBrowserRange::lastPosition() const {
  // The count includes the last block's separator, so the last valid cursor position is one less;
  // an empty page gives 0.
  return isNull() ? 0 : qMax(0, m_browser->document()->characterCount() - 1);
}

void WebBrowserRange::setStart(int pos) {
  if (m_start.isNull()) return;
  m_start.setPosition(qBound(0, pos, lastPosition()));
}

void WebBrowserRange::setEnd(int pos) {
  if (m_end.isNull()) return;
  m_end.setPosition(qBound(0, pos, lastPosition()));
}

void WebBrowserRange::collapse(bool toStart) {
  if (isNull()) return;
  if (toStart)
    setEnd(start());
  else
    setStart(end());
}

// The answer is the distance after clamping, not the requested count. With start 5, end 8 and last
// position 12, moving by 10 puts both ends at 12 and answers 7.
int WebBrowserRange::moveStart(int count) {
  if (isNull()) return 0;
  const int before = start();
  setStart(before + count);
  if (start() > end()) setEnd(start());
  return start() - before;
}

int WebBrowserRange::moveEnd(int count) {
  if (isNull()) return 0;
  const int before = end();
  setEnd(before + count);
  if (end() < start()) setStart(end());
  return end() - before;
}

void WebBrowserRange::setEndPoint(EndPoint how, const WebBrowserRange& other) {
  // Positions mean something only within one document, so a range of another browser is ignored.
  if (isNull() || other.isNull() || other.m_browser != m_browser) return;
  switch (how) {
    case StartToStart:
      setStart(other.start());
      break;
    case StartToEnd:
      setStart(other.end());
      break;
    case EndToStart:
      setEnd(other.start());
      break;
    case EndToEnd:
      setEnd(other.end());
      break;
  }
  if (start() > end()) {
    // The end point just set stays where it is, and the other one is pulled to it, leaving an
    // empty range.
    if (how == StartToStart || how == StartToEnd)
      setEnd(start());
    else
      setStart(end());
  }
}

int WebBrowserRange::compareEndPoints(EndPoint how, const WebBrowserRange& other) const {
  const int mine = (how == StartToStart || how == StartToEnd) ? start() : end();
  const int theirs = (how == StartToStart || how == EndToStart) ? other.start() : other.end();
  return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

bool WebBrowserRange::findText(const QString& text, bool forward, bool wholeWord, bool matchCase) {
  if (isNull() || text.isEmpty()) return false;
  // The raw text has one character per document position, so an index found in it can be used
  // directly as a cursor position. The replacement below swaps one character for one and keeps
  // that true.
  QString raw = m_browser->document()->toRawText();
  raw.replace(QChar::Nbsp, QLatin1Char(' '));
  const int from = start();
  const int to = qMin(end(), int(raw.size()));
  const int t = int(text.size());
  if (to - from < t) return false;
  const QStringView inside = QStringView(raw).mid(from, to - from);
  const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;

  // Looks at the whole page rather than the range, so a range that starts inside a word does not
  // create a word boundary. For "cat" in "concat" the preceding "n" rejects the match.
  auto isWhole = [&](int at) {
    const bool before = at > 0 && isWordChar(raw.at(at - 1));
    const bool after = at + t < raw.size() && isWordChar(raw.at(at + t));
    return !before && !after;
  };

  int idx = forward ? int(inside.indexOf(text, 0, cs)) : int(inside.lastIndexOf(text, -1, cs));
  while (idx >= 0) {
    if (idx + t <= inside.size() && (!wholeWord || isWhole(from + idx))) {
      // The range now is the match, so a caller looking for the next one must move the end points
      // first, or the same match is found again.
      setStart(from + idx);
      setEnd(from + idx + t);
      return true;
    }
    if (forward) {
      idx = int(inside.indexOf(text, idx + 1, cs));
    } else {
      // Going on from 0 would pass -1, which means the last character to lastIndexOf(), and the
      // search would start over without end.
      if (idx == 0) break;
      idx = int(inside.lastIndexOf(text, idx - 1, cs));
    }
  }
  return false;
}

void WebBrowserRange::select() const {
  if (isNull()) return;
  QTextCursor c(m_browser->document());
  c.setPosition(start());
  c.setPosition(end(), QTextCursor::KeepAnchor);
  m_browser->setTextCursor(c);
}

void WebBrowserRange::scrollIntoView(bool alignToTop) const {
  if (isNull()) return;
  QTextCursor c(m_browser->document());
  c.setPosition(alignToTop ? start() : end());
  const QRect r = m_browser->cursorRect(c);
  QScrollBar* bar = m_browser->verticalScrollBar();
  // The rectangle is relative to the viewport, so its offset from the wanted edge is the scroll
  // distance. With a bottom of 450 in a viewport 400 high, the page moves down by 50; the scroll
  // bar clamps values beyond its range.
  const int delta = alignToTop ? r.top() : r.bottom() - m_browser->viewport()->height();
  bar->setValue(bar->value() + delta);
}

QString WebBrowserRange::text() const {
  if (isNull() || isEmpty()) return QString();
  const QString raw = m_browser->document()->toRawText().mid(start(), end() - start());
  QString out;
  out.reserve(raw.size());
  for (QChar c : raw) {
    if (isBreak(c)) {
      if (c.unicode() == 0xfffc) continue;
      // Leading breaks are dropped and runs of them become one line feed, so empty paragraphs
      // leave no blank lines and the result can be shorter than end() - start().
      if (!out.isEmpty() && !out.endsWith(QLatin1Char('\n'))) out += QLatin1Char('\n');
    } else {
      out += c == QChar::Nbsp ? QLatin1Char(' ') : c;
    }
  }
  return out;
}
