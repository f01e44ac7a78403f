// The browser panes' accessible text (see WebBrowserAccessible.h).
#include "WebBrowserAccessible.h"

#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

// Gives accessibility clients a flattened copy of a browser pane's text together with a list
// holding each character's document position. Qt asks the installed factory for an interface by
// class name. The text and offset methods rebuild that cache through refresh() when the document
// has changed, and calls that select, place the cursor or scroll translate offsets to positions
// before they touch a QTextCursor. The text and the position list must stay the same length, since
// every conversion relies on their indexes matching.
QAccessibleInterface* makeFor(const QString& className, QObject* object) {
  if (className == QLatin1String("WebBrowser") && object && object->isWidgetType())
    return new WebBrowserAccessible(static_cast<QTextBrowser*>(object));
  return nullptr;
}

}  // namespace

WebBrowserAccessible::WebBrowserAccessible(QTextBrowser* browser)
    : QAccessibleWidget(browser, QAccessible::StaticText) {}

void WebBrowserAccessible::install() {
  // The function-local static runs the lambda on the first call only, so repeated calls do not
  // register the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(makeFor);
    return true;
  }();
  Q_UNUSED(installed);
}

bool WebBrowserAccessible::isMarker(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0xFDD0 && u <= 0xFDEF) || (u >= 0xE000 && u <= 0xF8FF) || u == 0xFFFC;
}

QTextBrowser* WebBrowserAccessible::browser() const { return static_cast<QTextBrowser*>(widget()); }

void* WebBrowserAccessible::interface_cast(QAccessible::InterfaceType t) {
  // The caller gets a bare void*, so the cast must pick the text interface's own base subobject;
  // with multiple inheritance its address can differ from this.
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(t);
}

QString WebBrowserAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) {
    refresh();
    return m_text;
  }
  return QAccessibleWidget::text(t);
}

void WebBrowserAccessible::refresh() const {
  const QTextDocument* doc = browser()->document();
  // Both parts of the key are needed: another document can have the same revision number, and an
  // edit keeps the same document pointer.
  if (doc == m_document && doc->revision() == m_revision) return;
  m_document = doc;
  m_revision = doc->revision();
  m_text.clear();
  m_positions.clear();
  const int count = doc->characterCount();
  // characterCount() includes the final block's separator, which is left out here so that the text
  // gets no extra line break at its end.
  for (int pos = 0; pos < count - 1; ++pos) {
    QChar c = doc->characterAt(pos);
    // A marker stands between two blocks (a paragraph and a table cell): the reader reads a
    // line break there, once.
    if (isMarker(c)) {
      // A marker at the very start or after a line break adds nothing. Both lists skip it, so the
      // positions may have gaps.
      if (m_text.isEmpty() || m_text.back() == u'\n') continue;
      c = u'\n';
    }
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
      if (!m_text.isEmpty() && m_text.back() == u'\n') continue;
      c = u'\n';
    }
    if (c == QChar::Nbsp) c = u' ';
    m_text += c;
    m_positions << pos;
  }
}

// Finds the first kept character at or after the position, so a position on a skipped marker maps
// to the next character read. With A, a paragraph separator, U+FDD0 and B at 0 to 3, the text is
// "A\nB", the positions are 0, 1, 3, and position 2 gives offset 2.
int WebBrowserAccessible::toOffset(int position) const {
  refresh();
  return int(std::lower_bound(m_positions.cbegin(), m_positions.cend(), position) -
             m_positions.cbegin());
}

int WebBrowserAccessible::toPosition(int offset) const {
  refresh();
  if (m_positions.isEmpty()) return 0;
  if (offset >= m_positions.size()) return m_positions.last() + 1;
  return m_positions.at(qMax(0, offset));
}

// Steps past the previous character instead of taking the next one's position, which keeps skipped
// markers out of a selection's end. With positions 0, 1, 3, end offset 2 gives 2, where
// toPosition(2) would give 3.
int WebBrowserAccessible::toEndPosition(int offset) const {
  refresh();
  if (m_positions.isEmpty() || offset <= 0) return toPosition(0);
  return m_positions.at(qMin(offset, int(m_positions.size())) - 1) + 1;
}

void WebBrowserAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  const QTextCursor c = browser()->textCursor();
  if (selectionIndex != 0 || !c.hasSelection()) return;
  *startOffset = toOffset(c.selectionStart());
  *endOffset = toOffset(c.selectionEnd());
}

int WebBrowserAccessible::selectionCount() const {
  return browser()->textCursor().hasSelection() ? 1 : 0;
}

void WebBrowserAccessible::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void WebBrowserAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex != 0) return;
  QTextCursor c = browser()->textCursor();
  c.clearSelection();
  // textCursor() returns a copy, so the cleared cursor has to be set back to take effect.
  browser()->setTextCursor(c);
}

void WebBrowserAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  QTextCursor c(browser()->document());
  c.setPosition(toPosition(startOffset));
  c.setPosition(toEndPosition(endOffset), QTextCursor::KeepAnchor);
  browser()->setTextCursor(c);
}

int WebBrowserAccessible::cursorPosition() const {
  return toOffset(browser()->textCursor().position());
}

void WebBrowserAccessible::setCursorPosition(int position) {
  QTextCursor c(browser()->document());
  c.setPosition(toPosition(position));
  browser()->setTextCursor(c);
}

QString WebBrowserAccessible::text(int startOffset, int endOffset) const {
  refresh();
  startOffset = qBound(0, startOffset, int(m_text.size()));
  // Bounding the end by the already bounded start turns a reversed pair into an empty result
  // instead of a negative length.
  endOffset = qBound(startOffset, endOffset, int(m_text.size()));
  return m_text.mid(startOffset, endOffset - startOffset);
}

int WebBrowserAccessible::characterCount() const {
  refresh();
  return int(m_text.size());
}

QRect WebBrowserAccessible::characterRect(int offset) const {
  QTextCursor c(browser()->document());
  c.setPosition(toPosition(offset));
  QRect r = browser()->cursorRect(c);
  // cursorRect() answers in viewport coordinates, while accessibility clients expect screen
  // coordinates.
  r.moveTopLeft(browser()->viewport()->mapToGlobal(r.topLeft()));
  return r;
}

int WebBrowserAccessible::offsetAtPoint(const QPoint& point) const {
  const QPoint local = browser()->viewport()->mapFromGlobal(point);
  return toOffset(browser()->cursorForPosition(local).position());
}

void WebBrowserAccessible::scrollToSubstring(int startIndex, int endIndex) {
  QTextCursor c(browser()->document());
  // The end is shown first and the start last, so the start wins when the range is taller than the
  // pane. This moves the pane's text cursor and drops its selection.
  c.setPosition(toEndPosition(endIndex));
  browser()->setTextCursor(c);
  browser()->ensureCursorVisible();
  c.setPosition(toPosition(startIndex));
  browser()->setTextCursor(c);
  browser()->ensureCursorVisible();
}

QString WebBrowserAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = offset;
  *endOffset = offset + 1;
  return QString();
}
