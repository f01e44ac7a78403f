// The nesting bound of pages: ordinary pages, sloppy ones included, pass unchanged; deeply
// nested ones are flattened below the bounds, keep their text and open about as fast as a flat
// page of the same text.
#include "HtmlNesting.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>

#include "PlatformTestApp.h"
#include "WebBrowser.h"

namespace {

QString repeated(const QString& piece, int times) { return piece.repeated(times); }

TEST(HtmlNesting, OrdinaryPagesPassUnchanged) {
  const QString nested3 = QStringLiteral(
      "<table><tr><td><table><tr><td><table><tr><td>клетка</td></tr></table></td></tr></table>"
      "</td></tr></table>");
  const QString cases[] = {
      QStringLiteral("<html><head><title>Шаблон</title><style>p > b { color: red }</style></head>"
                     "<body bgcolor=\"#ffffff\"><a name=\"top\"></a><p class=c>Текст</p>"
                     "<!-- <div><div><div> --></body></html>"),
      // What Qt closes by itself: paragraphs, items, cells and rows, terms, elements closed by
      // a '/', and pictures and line breaks, which hold nothing.
      repeated(QStringLiteral("<p>Абзац "), 3000),
      QStringLiteral("<ul>") + repeated(QStringLiteral("<li>точка "), 3000) +
          QStringLiteral("</ul>"),
      QStringLiteral("<table>") + repeated(QStringLiteral("<tr><td>а<td>б<th>в"), 2000) +
          QStringLiteral("</table>"),
      QStringLiteral("<table><tbody>") + repeated(QStringLiteral("<tr><td>а"), 500) +
          QStringLiteral("<tbody>") + repeated(QStringLiteral("<tr><td>б"), 500) +
          QStringLiteral("</table>"),
      QStringLiteral("<dl>") + repeated(QStringLiteral("<dt>термин<dd>значение"), 2000) +
          QStringLiteral("</dl>"),
      repeated(QStringLiteral("<div/><span class=x/>ред<br><img src=a.gif><hr><meta x=1>"), 2000),
      // Closed as they go, however many; a stray end tag closes nothing.
      repeated(QStringLiteral("<div><b><i>текст</i></b></div></font>"), 3000),
      repeated(nested3, 200),
      // Nested as deep as the bounds allow.
      repeated(QStringLiteral("<div>"), HtmlNesting::kMaxDepth) + QStringLiteral("дъно") +
          repeated(QStringLiteral("</div>"), HtmlNesting::kMaxDepth),
      repeated(QStringLiteral("<table><tr><td>"), HtmlNesting::kMaxTableDepth) +
          QStringLiteral("дъно") +
          repeated(QStringLiteral("</td></tr></table>"), HtmlNesting::kMaxTableDepth),
      QStringLiteral("a < b, 3 > 2 и <> и < /div> и &lt;div&gt;"),
  };
  for (const QString& page : cases) {
    const QString out = HtmlNesting::bounded(page);
    EXPECT_EQ(out, page) << page.left(120).toStdString();
    // The very string: nothing was copied.
    EXPECT_EQ(out.constData(), page.constData());
  }
}

TEST(HtmlNesting, FlattensBelowTheBoundsAndKeepsTheText) {
  const int deep = HtmlNesting::kMaxDepth + 30;
  QString words;
  for (int i = 0; i < deep; ++i) words += QStringLiteral(" w%1").arg(i);
  struct Case {
    QString open, close;
    int keptOpenTags;  // how many start tags of `open` stay
  } cases[] = {
      {QStringLiteral("<div class=\"a\">"), QStringLiteral("</div>"), HtmlNesting::kMaxDepth},
      {QStringLiteral("<b>"), QStringLiteral("</b>"), HtmlNesting::kMaxDepth},
      {QStringLiteral("<ul><li>"), QStringLiteral("</li></ul>"), HtmlNesting::kMaxDepth / 2},
      {QStringLiteral("<table><tr><td>"), QStringLiteral("</td></tr></table>"),
       HtmlNesting::kMaxTableDepth},
      {QStringLiteral("<table><tbody><tr><th>"), QString(), HtmlNesting::kMaxTableDepth},
      // Unknown and unclosed elements nest in Qt as well.
      {QStringLiteral("<x-y>"), QString(), HtmlNesting::kMaxDepth},
      {QStringLiteral("< font size=2>"), QString(), HtmlNesting::kMaxDepth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open.toStdString());
    QString page;
    for (int i = 0; i < deep; ++i) page += c.open + QStringLiteral("w%1 ").arg(i);
    page += repeated(c.close, deep);
    const QString out = HtmlNesting::bounded(page);
    EXPECT_EQ(int(out.count(c.open)), c.keptOpenTags);
    if (!c.close.isEmpty()) {
      EXPECT_EQ(int(out.count(c.close)), c.keptOpenTags);
    }
    // Within the bounds now: a second pass changes nothing.
    EXPECT_EQ(HtmlNesting::bounded(out), out);
    QString text = out;
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    EXPECT_EQ(text.simplified().toStdString(), words.simplified().toStdString());
    EXPECT_LE(out.size(), page.size());
  }
}

// The time to open a page as a user waits for it: rendered, laid out to its end and painted.
qint64 openMs(WebBrowser& browser, const QString& body) {
  QElapsedTimer clock;
  clock.start();
  browser.setBodyHtml(body);
  QTextDocument* doc = browser.document();
  doc->documentLayout()->blockBoundingRect(doc->lastBlock());
  browser.grab();
  return clock.elapsed();
}

TEST(HtmlNesting, DeepPagesOpenAboutAsFastAsFlatOnes) {
  platformTestApp();
  QTemporaryDir root;
  WebBrowser::setRootFolder(root.path());
  // A page template with the program's kind of style sheet, whose rules Qt matches per element.
  QDir(root.path()).mkpath(QStringLiteral("HTML"));
  const QString page = root.filePath(QStringLiteral("HTML/template.htm"));
  QFile file(page);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "<html><head><style type=\"text/css\">BODY { margin: 8px; }\n"
      "P.c { font-size: 10pt; text-align: justify; } SPAN.hs { font-style: italic; }\n"
      "A { color: #0b4ea2; } TD P { margin: 2px; }</style></head><body></body></html>");
  file.close();
  struct Case {
    const char* name;
    QString open, close;
    int levels;
    bool closedAtEnd = true;  // else the nested page never closes its elements
  } cases[] = {
      {"divs", QStringLiteral("<div>"), QStringLiteral("</div>"), 20000},
      {"tables", QStringLiteral("<table><tr><td>"), QStringLiteral("</td></tr></table>"), 2000},
      {"lists", QStringLiteral("<ul><li>"), QStringLiteral("</li></ul>"), 20000},
      {"unclosed fonts", QStringLiteral("<font size=2>"), QStringLiteral("</font>"), 20000, false},
      // Qt closes these by itself, so they pass unchanged and must not nest either.
      {"unclosed paragraphs", QStringLiteral("<p>"), QStringLiteral("</p>"), 20000, false},
      {"unclosed items", QStringLiteral("<li>"), QStringLiteral("</li>"), 20000, false},
      {"unclosed rows", QStringLiteral("<tr><td>"), QStringLiteral("</td></tr>"), 5000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString nested, flat;
    for (int i = 0; i < c.levels; ++i) {
      const QString word = QStringLiteral("дума%1 ").arg(i);
      nested += c.open + word;
      flat += c.open + word + c.close;
    }
    if (c.closedAtEnd) nested += repeated(c.close, c.levels);
    WebBrowser browser;
    browser.resize(600, 400);
    browser.Navigate(page);
    const qint64 flatMs = openMs(browser, flat);
    const QString flatText = browser.document()->toPlainText().simplified();
    const qint64 nestedMs = openMs(browser, nested);
    // Unbounded, these pages took minutes; a generous bound keeps a loaded machine from failing.
    EXPECT_LT(nestedMs, 10 * flatMs + 1000) << "flat page: " << flatMs << " ms";
    EXPECT_EQ(browser.document()->toPlainText().simplified().toStdString(), flatText.toStdString());
  }
}

}  // namespace
