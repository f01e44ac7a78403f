// What a screen reader reads of a browser pane: the text without the document's markers of
// tables and frames, and offsets that select and place the caret where the reader means.
#include "WebBrowserAccessible.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTextCursor>

#include "PlatformTestApp.h"
#include "WebBrowser.h"

namespace {

TEST(WebBrowserAccessible, ReadsTheTextWithoutMarkersAndMapsItsOffsets) {
  platformTestApp();
  WebBrowser browser;
  browser.setHtml(
      QStringLiteral("<p>Вход</p><table><tr><td>Клетка</td><td>Друга</td></tr>"
                     "</table><p>Край&nbsp;на текста</p>"));
  // The document itself holds the markers of the table.
  ASSERT_TRUE(browser.document()->toRawText().contains(QChar(0xFDD0)));
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&browser);
  ASSERT_NE(a, nullptr);
  QAccessibleTextInterface* t = a->textInterface();
  ASSERT_NE(t, nullptr);
  const QString text = t->text(0, t->characterCount());
  EXPECT_EQ(a->text(QAccessible::Value), text);
  for (const QChar c : text) EXPECT_FALSE(WebBrowserAccessible::isMarker(c)) << int(c.unicode());
  EXPECT_TRUE(text.contains(QStringLiteral("Край на текста"))) << text.toStdString();

  struct Case {
    QString word;
  } cases[] = {{QStringLiteral("Вход")},
               {QStringLiteral("Клетка")},
               {QStringLiteral("Друга")},
               {QStringLiteral("текста")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word.toStdString());
    const int at = int(text.indexOf(c.word));
    ASSERT_GE(at, 0);
    t->setSelection(0, at, at + int(c.word.size()));
    EXPECT_EQ(browser.textCursor().selectedText(), c.word);
    int start = -1;
    int end = -1;
    t->selection(0, &start, &end);
    EXPECT_EQ(start, at);
    EXPECT_EQ(end, at + int(c.word.size()));
    t->setCursorPosition(at);
    EXPECT_EQ(t->cursorPosition(), at);
    EXPECT_EQ(t->text(at, at + int(c.word.size())), c.word);
  }
  t->removeSelection(0);
  EXPECT_EQ(t->selectionCount(), 0);
}

}  // namespace
