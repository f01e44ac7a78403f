// The browser control on real offscreen widgets: page files, the navigation path and its
// failures, the body source, text ranges and find, named elements, copying and printing.
#include "WebBrowser.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QBuffer>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <algorithm>

#include "Cp1251.h"
#include "PlatformTestApp.h"

namespace {

// Runs a real browser widget on pages in a temporary program folder and compares signals, body
// source, text, pixels and printed files. Navigate asks through BeforeNavigate2 and ends in
// DocumentComplete with a result; the fixture stores both in asked and completed, which tests
// clear before the step they measure. setBodyHtml and insertBodyHtmlAtEnd change the body without
// navigating, and ranges, named elements, selection and printing then work on the document built
// from it. The root folder is set on the class, so it must be in place before a page is loaded.
const QString kPage = QStringLiteral(
    "<html><head><title>Шаблон</title><style>.red { color: #ff0000; }</style></head>\n"
    "<body bgcolor=\"#ffffff\"><a name=\"top\"></a><p>Начало на страницата</p>\n"
    "<p><a href=\"?loadver=12tp=1#top\">Версия</a> и "
    "<a href=\"?chlendts=чл. 5%20ал. 1|77|9\">Член</a></p>[myfont]</body></html>");

// What one DocumentComplete reported; the fixture keeps these in order of arrival.
struct Navigation {
  QString url;
  WebBrowser::LoadResult result;
};

// Each test gets a new program folder with one page in it, a browser that has loaded nothing yet,
// and a second folder, outside, for files that pages must not reach.
class WebBrowserTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platformTestApp(); }
  void SetUp() override {
    // A temporary folder can fail to be made. Stopping here keeps the test from writing to a path
    // that isn't there.
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(outside.isValid());
    // write() creates files but no folders, so the folder must come first.
    QDir(root.path()).mkpath(QStringLiteral("HTML"));
    // Set on the class, so it also holds for the further browsers that the picture test makes; the
    // next SetUp replaces it.
    WebBrowser::setRootFolder(root.path());
    write(QStringLiteral("HTML/template.htm"), kPage.toUtf8());
    browser.resize(500, 300);
    QObject::connect(&browser, &WebBrowser::BeforeNavigate2,
                     [this](WebBrowser* b, const QString& url, bool& cancel) {
                       EXPECT_EQ(b, &browser);
                       asked << url;
                       // Stays in force for all later navigations until a test changes it, not
                       // just for one.
                       cancel = cancelNext;
                     });
    QObject::connect(&browser, &WebBrowser::DocumentComplete,
                     [this](WebBrowser*, const QString& url, WebBrowser::LoadResult result) {
                       completed.push_back({url, result});
                     });
  }

  // Writes under the program folder unless another one is given, and returns the full path. The
  // subfolder must exist already. The file is closed on return, so the bytes are on disk before a
  // page is loaded from it.
  QString write(const QString& relative, const QByteArray& bytes,
                const QTemporaryDir* dir = nullptr) {
    const QString path = (dir ? dir : &root)->filePath(relative);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }

  QString pagePath() const { return root.filePath(QStringLiteral("HTML/template.htm")); }

  // Gives a point inside a link, in viewport coordinates, ready for a mouse click. Raw text has
  // one character for each document position, so the index found serves as a cursor position. One
  // is added because the position before the first letter lies on the link's edge, where a click
  // could miss it. The text must be in view, since nothing is scrolled here.
  QPoint anchorPoint(const QString& linkText) {
    const int at = int(browser.document()->toRawText().indexOf(linkText));
    EXPECT_GE(at, 0) << linkText.toStdString();
    QTextCursor c(browser.document());
    c.setPosition(at + 1);
    return browser.cursorRect(c).center();
  }

  QTemporaryDir root;
  QTemporaryDir outside;
  WebBrowser browser;
  QStringList asked;
  std::vector<Navigation> completed;
  bool cancelNext = false;
};

TEST_F(WebBrowserTest, LoadsPageFileAndKeepsItsHeadWhenTheBodyIsReplaced) {
  browser.Navigate(pagePath());
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(completed[0].result, WebBrowser::Loaded);
  // Navigate took a plain path; handlers see it as a file address.
  EXPECT_EQ(asked, QStringList{QStringLiteral("file://") + pagePath()});
  EXPECT_TRUE(browser.isComplete());
  // A wait of 0 ms succeeds because the load has already ended when Navigate returns.
  EXPECT_TRUE(browser.waitForComplete(0));
  EXPECT_EQ(browser.documentTitle(), QStringLiteral("Шаблон"));
  // The body comes back as it was written in the file, not as Qt would write the document out
  // again. Callers depend on this when they search it for a placeholder.
  EXPECT_TRUE(browser.bodyHtml().startsWith(QStringLiteral("<a name=\"top\"></a><p>Начало")));
  EXPECT_TRUE(browser.bodyHtml().endsWith(QStringLiteral("[myfont]")));

  // Callers fill the template's placeholder and write the body back; the styles stay.
  browser.setDocumentTitle(QStringLiteral("Закон за данъците"));
  browser.setBodyHtml(
      QStringLiteral("<p class=\"red\">Червено</p>") +
      browser.bodyHtml().replace(QStringLiteral("[myfont]"), QStringLiteral("Arial")));
  EXPECT_TRUE(browser.document()->toPlainText().contains(QStringLiteral("Arial")));
  EXPECT_FALSE(browser.document()->toPlainText().contains(QStringLiteral("[myfont]")));
  EXPECT_EQ(browser.documentTitle(), QStringLiteral("Закон за данъците"));
  QTextCursor c(browser.document());
  // Position 2 lies inside "Червено", and charFormat describes the letter before it. Red there
  // shows that the .red rule from the page's head still applies to a body set later.
  c.setPosition(2);
  EXPECT_EQ(c.charFormat().foreground().color(), QColor(0xff, 0, 0));
}

TEST_F(WebBrowserTest, DecodesWindows1251PagesAndRunsNoScripts) {
  const QString page = QStringLiteral(
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
      "</head><body>Държавен вестник<script>document.write('скрипт')</script></body></html>");
  // In this encoding a Cyrillic letter is one byte, and read as UTF-8 these bytes would not give
  // the text back. The test passes only if the charset named in the page is followed.
  write(QStringLiteral("HTML/ansi.htm"), mrv::toAnsi(page));
  browser.Navigate(root.filePath(QStringLiteral("HTML/ansi.htm")));
  ASSERT_EQ(completed.back().result, WebBrowser::Loaded);
  const QString text = browser.document()->toPlainText();
  EXPECT_TRUE(text.contains(QStringLiteral("Държавен вестник")));
  EXPECT_FALSE(text.contains(QStringLiteral("скрипт")));
  EXPECT_FALSE(text.contains(QStringLiteral("document.write")));
}

TEST_F(WebBrowserTest, LinkClickGoesThroughBeforeNavigateAndCanBeCancelled) {
  browser.Navigate(pagePath());
  browser.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
  const QString before = browser.bodyHtml();
  cancelNext = true;
  // The first load filled both lists; without clearing, the checks below would see its entries
  // instead of the click's.
  asked.clear();
  completed.clear();

  QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, anchorPoint(QStringLiteral("Версия")));
  // A click may be handled after the mouse event returns, so the test waits up to two seconds for
  // the end of the navigation.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !completed.empty(); }, 2000));
  const QString expected =
      QStringLiteral("file://") + pagePath() + QStringLiteral("?loadver=12tp=1#top");
  EXPECT_EQ(asked, QStringList{expected});
  EXPECT_EQ(completed[0].result, WebBrowser::Cancelled);
  EXPECT_EQ(browser.bodyHtml(), before);
  // A cancelled navigation leaves the address as well as the body. Links clicked later would
  // otherwise be resolved against a page that was never shown.
  EXPECT_EQ(browser.locationUrl(), QStringLiteral("file://") + pagePath());

  // The href reaches the router as written: no percent-encoding of "|" or the Cyrillic label.
  asked.clear();
  QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, anchorPoint(QStringLiteral("Член")));
  // Waits for asked, since completed still holds the entry of the first click and would end the
  // wait at once. cancelNext is still true, so the page with the second link is there to be
  // clicked.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.empty(); }, 2000));
  EXPECT_EQ(asked[0], QStringLiteral("file://") + pagePath() +
                          QStringLiteral("?chlendts=чл. 5%20ал. 1|77|9"));
}

TEST_F(WebBrowserTest, ResolvesAddressesAgainstThePage) {
  browser.Navigate(pagePath());
  // Cancelling keeps the template as the current page, so each address below is resolved against
  // the same one, and files such as help.htm needn't exist.
  cancelNext = true;
  const QString dir = QStringLiteral("file://") + root.filePath(QStringLiteral("HTML"));
  // A query or a fragment is added to the page's own address. A bare name takes the place of its
  // last part, so "newwin" becomes HTML/newwin. An address with a scheme of its own passes
  // unchanged.
  struct Case {
    QString href, url;
  } cases[] = {
      {QStringLiteral("?loadtit=5tp=1#top"),
       QStringLiteral("file://") + pagePath() + QStringLiteral("?loadtit=5tp=1#top")},
      {QStringLiteral("#art5"), QStringLiteral("file://") + pagePath() + QStringLiteral("#art5")},
      {QStringLiteral("newwin"), dir + QStringLiteral("/newwin")},
      {QStringLiteral("help.htm#manual"), dir + QStringLiteral("/help.htm#manual")},
      {QStringLiteral("http://example.org/UpdateInet"),
       QStringLiteral("http://example.org/UpdateInet")},
  };
  for (const auto& c : cases) {
    asked.clear();
    browser.Navigate(c.href);
    EXPECT_EQ(asked, QStringList{c.url}) << c.href.toStdString();
  }
}

TEST_F(WebBrowserTest, DocumentCompleteFollowsEveryFailure) {
  browser.Navigate(pagePath());
  const QString secret = write(QStringLiteral("secret.htm"), "<p>secret</p>", &outside);
  // The link lies in HTML/ but leads outside. A check of the path's text alone would let it
  // through; what it points to has to be looked at.
  QFile::link(secret, root.filePath(QStringLiteral("HTML/link.htm")));
  // Pages are read from the folders of pages and stored files, not from the rest of the program.
  QDir(root.path()).mkpath(QStringLiteral("DB"));
  const QString database = write(QStringLiteral("DB/UserDb.db"), "<p>secret settings</p>");
  // A missing file and a refused one differ in what stays on screen: missing.htm ends as Failed
  // and the old page is gone, while a refused address leaves the old page standing.
  struct Case {
    QString url;
    WebBrowser::LoadResult result;
    bool pageKept;
  } cases[] = {
      {root.filePath(QStringLiteral("HTML/missing.htm")), WebBrowser::Failed, false},
      {secret, WebBrowser::Refused, true},
      {QStringLiteral("../../") + QFileInfo(outside.path()).fileName() +
           QStringLiteral("/secret.htm"),
       WebBrowser::Refused, true},
      {root.filePath(QStringLiteral("HTML/link.htm")), WebBrowser::Refused, true},
      {database, WebBrowser::Refused, true},
      {QStringLiteral("../DB/UserDb.db"), WebBrowser::Refused, true},
      {QStringLiteral("http://example.org/page.htm"), WebBrowser::Refused, true},
      {QStringLiteral("javascript:alert(1)"), WebBrowser::Refused, true},
  };
  for (const auto& c : cases) {
    // Every case starts from the template, as the Failed case takes its text away and the next
    // ones could not show that it was kept. Its own completion is then cleared, so that exactly
    // one entry is left to count.
    browser.Navigate(pagePath());
    completed.clear();
    browser.Navigate(c.url);
    ASSERT_EQ(completed.size(), 1u) << c.url.toStdString();
    EXPECT_EQ(completed[0].result, c.result) << c.url.toStdString();
    // Waiting has to end after a failure too, or a caller would sit out the whole timeout for a
    // page that will not come.
    EXPECT_TRUE(browser.waitForComplete(100));
    EXPECT_EQ(browser.document()->toPlainText().contains(QStringLiteral("Начало")), c.pageKept)
        << c.url.toStdString();
    EXPECT_FALSE(browser.document()->toPlainText().contains(QStringLiteral("secret")));
  }
}

// Counts the opens of files while it lives (inotify): a file the page must not read is never
// opened, not even to be refused after reading.
class OpenWatch {
 public:
  // The files must exist, since a watch can't be set on a missing path. Opens made before this
  // point are not counted, so a test writes its file first. Non-blocking mode lets opens() return
  // when no event is waiting.
  explicit OpenWatch(const QStringList& files) : m_fd(inotify_init1(IN_NONBLOCK)) {
    for (const QString& f : files)
      EXPECT_GE(inotify_add_watch(m_fd, QFile::encodeName(f).constData(), IN_OPEN), 0)
          << f.toStdString();
  }
  ~OpenWatch() { close(m_fd); }
  // Takes the waiting events out of the queue, so a second call would count later opens alone.
  int opens() {
    int count = 0;
    // The events are read in place through a cast pointer, so the bytes must be aligned as the
    // struct is.
    alignas(inotify_event) char buffer[4096];
    // One read can return several records. Each is the fixed struct followed by len bytes of name,
    // so the step to the next is the sum of both. An empty queue makes read return -1, which ends
    // the loop.
    for (ssize_t n; (n = read(m_fd, buffer, sizeof buffer)) > 0;)
      for (char* p = buffer; p < buffer + n;
           p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
        if (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) ++count;
    return count;
  }

 private:
  int m_fd;
};

// Counts clearly red pixels. The limits leave room for slightly blended colours, but white has too
// much green and blue, and black too little red, to be counted.
int redPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++count;
    }
  return count;
}

// A page shows pictures and style sheets from HTML/ and dataf/ alone. Anything else, named by an
// absolute path, a path that climbs out, a file: address, another folder of the program or a
// path of the working folder, draws the same page whether the file is there or not, and is
// never opened: neither when the page is drawn nor when it is printed.
TEST_F(WebBrowserTest, ShowsPicturesOnlyFromThePagesAndStoredFilesFolders) {
  QDir(root.path()).mkpath(QStringLiteral("dataf"));
  QDir(root.path()).mkpath(QStringLiteral("DB"));
  // Drawn at full size this gives 1600 red pixels, well over the 100 asked for below.
  QImage red(40, 40, QImage::Format_RGB32);
  red.fill(Qt::red);
  const QByteArray css = "p { color: #ff0000; font-size: 40px; }";
  for (const QString& f : {QStringLiteral("HTML/inside.png"), QStringLiteral("dataf/stored.png"),
                           QStringLiteral("DB/db.png")})
    red.save(root.filePath(f), "PNG");
  write(QStringLiteral("HTML/red.css"), css);
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
  }
  const QString outsidePng = outside.filePath(QStringLiteral("outside.png"));
  const QString outsideCss = outside.filePath(QStringLiteral("outside.css"));
  // Two steps up from HTML/ is the folder that holds both temporary folders, so this relative path
  // leads into outside.
  const QString climb = QStringLiteral("../../") + QFileInfo(outside.path()).fileName();
  const QString cwdPng = QStringLiteral("cwd.png");
  struct Case {
    QString body;  // a body that begins with <link> goes into the page's head
    QString file;  // the picture or style sheet the body names, empty when it is allowed
  } cases[] = {
      {QStringLiteral("<img src=\"inside.png\">"), QString()},
      {QStringLiteral("<img src=\"%1\">").arg(root.filePath(QStringLiteral("dataf/stored.png"))),
       QString()},
      {QStringLiteral("<img src=\"../dataf/stored.png\">"), QString()},
      // A picture that the page holds itself reads no file.
      {QStringLiteral("<img src=\"data:image/png;base64,%1\">")
           .arg(QString::fromLatin1(png.toBase64())),
       QString()},
      {QStringLiteral("<link rel=stylesheet type=text/css href=\"red.css\">"), QString()},
      {QStringLiteral("<img src=\"%1\">").arg(outsidePng), outsidePng},
      {QStringLiteral("<img src=\"%1/outside.png\">").arg(climb), outsidePng},
      {QStringLiteral("<img src=\"file://%1\">").arg(outsidePng), outsidePng},
      {QStringLiteral("<img src=\"../DB/db.png\">"), root.filePath(QStringLiteral("DB/db.png"))},
      {QStringLiteral("<table background=\"%1\" width=200 height=100><tr><td>Т</td></tr></table>")
           .arg(outsidePng),
       outsidePng},
      {QStringLiteral("<p style=\"background-image: url(%1)\">Текст</p>").arg(outsidePng),
       outsidePng},
      {QStringLiteral("<link rel=stylesheet type=text/css href=\"%1\">").arg(outsideCss),
       outsideCss},
      // Without a page the picture's path would be read against the working folder.
      {QStringLiteral("<img src=\"%1\">").arg(cwdPng), outside.filePath(cwdPng)},
  };
  const QString cwd = QDir::currentPath();
  // Makes the bare name cwd.png point to a real file, so a picture read against the working folder
  // would be found and the case would fail.
  QDir::setCurrent(outside.path());
  const auto load = [&](WebBrowser& b, const Case& c) {
    b.resize(500, 300);
    // This case must have no page loaded, so the body goes straight into a new browser instead of
    // through a file in HTML/.
    if (c.file.endsWith(cwdPng)) return b.setBodyHtml(c.body);
    const bool inHead = c.body.startsWith(QLatin1String("<link"));
    write(QStringLiteral("HTML/case.htm"),
          QStringLiteral("<html><head>%1</head><body>%2</body></html>")
              .arg(inHead ? c.body : QString(), inHead ? QStringLiteral("<p>Текст</p>") : c.body)
              .toUtf8());
    b.Navigate(root.filePath(QStringLiteral("HTML/case.htm")));
  };
  // A new browser for each picture, so nothing kept from an earlier drawing can hide a read. grab
  // paints the widget without showing it.
  const auto render = [&](const Case& c) {
    WebBrowser b;
    load(b, c);
    return b.grab().toImage();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body.toStdString());
    if (c.file.isEmpty()) {
      EXPECT_GT(redPixels(render(c)), 100);
      // Printing is checked for the pictures alone: a style sheet colours text and puts no image
      // into the PDF.
      if (c.body.startsWith(QLatin1String("<img"))) {
        WebBrowser b;
        load(b, c);
        const QString pdf = root.filePath(QStringLiteral("print.pdf"));
        ASSERT_TRUE(b.printToPdf(pdf, QString(), QString()));
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().contains("/Subtype /Image"));
      }
      continue;
    }
    if (c.file.endsWith(QLatin1String(".css"))) {
      // Made here and removed further down, so the same page is drawn once with the file and once
      // without it.
      QFile f(c.file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(css);
    } else {
      red.save(c.file, "PNG");
    }
    // Placed after the file is written, or the test's own open would be counted.
    OpenWatch watch({c.file});
    const QImage present = render(c);
    {
      WebBrowser b;
      load(b, c);
      EXPECT_TRUE(b.printToPdf(root.filePath(QStringLiteral("print.pdf")), QString(), QString()));
    }
    // Read after both the drawing and the printing, so one count of 0 covers the two.
    EXPECT_EQ(watch.opens(), 0);
    ASSERT_TRUE(QFile::remove(c.file));
    const QImage absent = render(c);
    EXPECT_EQ(redPixels(present), 0);
    // Compares every pixel, not just the red ones: a frame or a space of another size would also
    // tell whether the file exists.
    EXPECT_TRUE(present == absent);
  }
  // The working folder belongs to the whole process, so later tests would otherwise run in a
  // folder that is about to be deleted.
  QDir::setCurrent(cwd);
}

TEST_F(WebBrowserTest, InsertAtTheEndRendersAsTheWholeBodyWould) {
  browser.Navigate(pagePath());
  // Pieces appended one after another: whether text after a piece starts a block of its own
  // depends on how the body so far ends.
  struct Case {
    QString body;
    QStringList added;
  } cases[] = {
      {QStringLiteral("<p>първи</p>"), {QStringLiteral("<p>втори</p>")}},
      {QStringLiteral("ред 1<BR><BR>"), {QStringLiteral("ред 2<BR><BR>")}},
      {QStringLiteral("<p>абзац</p>"), {QStringLiteral("текст след абзаца")}},
      {QStringLiteral("<TABLE><TR><TD>ляво</TD><TD>дясно</TD></TR></TABLE>"),
       {QStringLiteral("<TABLE><TR><TD>още</TD></TR></TABLE>")}},
      {QString(), {QStringLiteral("<b>само</b> това")}},
      {QString(), {QStringLiteral("<p>едно</p>"), QStringLiteral("после")}},
      {QStringLiteral("<p>а</p>"),
       {QStringLiteral("<b>б</b>"), QStringLiteral("<p>в</p>"), QStringLiteral("г")}},
      {QStringLiteral("<TABLE><TR><TD>1</TD></TR></TABLE>"),
       {QStringLiteral("<TABLE><TR><TD>2</TD></TR></TABLE>"),
        QStringLiteral("<TABLE><TR><TD>3</TD></TR></TABLE>"), QStringLiteral("4")}},
      {QStringLiteral("ред"), {QStringLiteral("<hr>"), QStringLiteral("след")}},
  };
  for (const auto& c : cases) {
    // The body set in one go is the measure; the same pieces added one by one must give the same
    // text. Plain text has a line for each block, so a block too many or too few shows. After
    // "<p>абзац</p>" the bare text has to come on a line of its own, not at the end of the
    // paragraph.
    browser.setBodyHtml(c.body + c.added.join(QString()));
    const QString whole = browser.document()->toPlainText();
    browser.setBodyHtml(c.body);
    for (const QString& piece : c.added) browser.insertBodyHtmlAtEnd(piece);
    // The source is joined piece by piece as well, exactly as given.
    EXPECT_EQ(browser.bodyHtml(), c.body + c.added.join(QString()));
    EXPECT_EQ(browser.document()->toPlainText(), whole) << c.added.join(u'|').toStdString();
  }
}

TEST_F(WebBrowserTest, FindsCyrillicTextForwardBackwardByWordAndCase) {
  browser.Navigate(pagePath());
  browser.setBodyHtml(
      QStringLiteral("<p>Данъчен кодекс.</p><p>данъчен закон и Данъчни правила; данъчен ред.</p>"));
  // One character for each document position, so an index in this text can be compared with a
  // range's start.
  const QString raw = browser.document()->toRawText();
  struct Case {
    const char* what;
    QString text;
    bool forward, wholeWord, matchCase;
    int occurrence;  // among the text's occurrences in any case, 0-based; -1 for no match
  } cases[] = {
      {"first, case ignored", QStringLiteral("ДАНЪЧЕН"), true, false, false, 0},
      {"case matched", QStringLiteral("данъчен"), true, false, true, 1},
      {"backward finds the last", QStringLiteral("данъчен"), false, false, false, 2},
      {"part of a word", QStringLiteral("Данъчн"), true, false, false, 0},
      {"whole word skips parts", QStringLiteral("Данъчн"), true, true, false, -1},
      {"whole word and case", QStringLiteral("Данъчен"), true, true, true, 0},
      {"backward whole word", QStringLiteral("данъчен"), false, true, true, 2},
      {"absent", QStringLiteral("лихва"), true, false, false, -1},
  };
  for (const auto& c : cases) {
    WebBrowserRange r = browser.bodyRange();
    // findText moves the range it is called on, so the whole body is kept in a copy to compare
    // with.
    const WebBrowserRange full = r.duplicate();
    const bool found = r.findText(c.text, c.forward, c.wholeWord, c.matchCase);
    EXPECT_EQ(found, c.occurrence >= 0) << c.what;
    // A search without a match must leave the range where it was, as callers go on using it.
    if (c.occurrence < 0) {
      EXPECT_EQ(r.compareEndPoints(WebBrowserRange::StartToStart, full), 0) << c.what;
      EXPECT_EQ(r.compareEndPoints(WebBrowserRange::EndToEnd, full), 0) << c.what;
      continue;
    }
    int at = -1;
    // Counts matches in any case, whatever the search itself asks for. "данъчен" occurs as 0 in
    // "Данъчен кодекс", 1 in "данъчен закон" and 2 in "данъчен ред", so the case-matched search,
    // which skips the capital, expects 1.
    for (int i = 0; i <= c.occurrence; ++i)
      at = int(raw.indexOf(c.text, at + 1, Qt::CaseInsensitive));
    EXPECT_EQ(r.start(), at) << c.what;
    EXPECT_EQ(r.text().toLower(), c.text.toLower()) << c.what;
  }
}

TEST_F(WebBrowserTest, FindNextAndPreviousAsTheFindWindowMovesTheRange) {
  browser.Navigate(pagePath());
  browser.setBodyHtml(QStringLiteral("<p>ал. 1 чл. 5</p><p>чл. 6</p><p>чл. 7</p>"));
  const QString what = QStringLiteral("чл.");
  const int t = int(what.size());
  WebBrowserRange range = browser.bodyRange();
  const WebBrowserRange full = range.duplicate();
  // The range stands on a match. Its start moves past it by the length of the text, 3 here, and
  // its end goes back to the end of the body, so the search covers what follows. Without the first
  // step the same match would be found again.
  auto next = [&] {
    range.moveStart(t);
    range.setEndPoint(WebBrowserRange::EndToEnd, full);
    return range.findText(what, true, false, false);
  };
  // The mirror of next: the end moves back by 3 to where the match begins, then the start goes to
  // the start of the body, so the search covers what comes before.
  auto previous = [&] {
    range.moveEnd(-t);
    range.setEndPoint(WebBrowserRange::StartToStart, full);
    return range.findText(what, false, false, false);
  };
  ASSERT_TRUE(range.findText(what, true, false, false));
  const int first = range.start();
  ASSERT_TRUE(next());
  const int second = range.start();
  ASSERT_TRUE(next());
  EXPECT_LT(first, second);
  EXPECT_LT(second, range.start());
  EXPECT_FALSE(next());  // no wrapping round
  // After the first failure the range holds the tail " 7". Moving the start by 3 goes beyond these
  // 2 characters, so it stops at the end, and calling again remains harmless.
  EXPECT_FALSE(next());
  // A copy again, because next and previous use full as their limit and it must not move with the
  // range.
  range = full.duplicate();
  ASSERT_TRUE(range.findText(what, false, false, false));
  ASSERT_TRUE(previous());
  EXPECT_EQ(range.start(), second);
  ASSERT_TRUE(previous());
  EXPECT_EQ(range.start(), first);
  EXPECT_FALSE(previous());

  WebBrowserRange r = full.duplicate();
  r.collapse(true);
  EXPECT_TRUE(r.isEmpty());
  // Moves beyond the body stop at its limits: 1000 characters forward end at full.end(), and 5
  // back from 0 stay at 0.
  EXPECT_EQ(r.moveEnd(1000), full.end());
  EXPECT_EQ(r.moveStart(-5), 0);
  EXPECT_EQ(r.moveStart(full.end() + 10), full.end());
  // Moving the start to the limit leaves an empty range there, not one whose start lies after its
  // end.
  EXPECT_EQ(r.start(), r.end());
}

TEST_F(WebBrowserTest, ScrollsNamedElementsToTheTop) {
  browser.Navigate(pagePath());
  browser.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
  QString body = QStringLiteral("<a name=\"top\"></a>");
  // 120 paragraphs are far more than the 300-pixel view holds. The element comes before number 90,
  // so enough text is left below it; one close to the end could not reach the top, as the bar
  // stops at its maximum.
  for (int i = 1; i <= 120; ++i) {
    if (i == 90) body += QStringLiteral("<a name=\"4711\"></a>");
    body += QStringLiteral("<p>Чл. %1. Текст на члена.</p>").arg(i);
  }
  browser.setBodyHtml(body);
  QScrollBar* bar = browser.verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_TRUE(browser.hasElement(QStringLiteral("4711")));
  EXPECT_FALSE(browser.hasElement(QStringLiteral("4712")));
  // An unknown name gives false and leaves the view where it was.
  EXPECT_FALSE(browser.scrollToElement(QStringLiteral("4712")));
  EXPECT_EQ(bar->value(), 0);
  ASSERT_TRUE(browser.scrollToElement(QStringLiteral("4711")));
  EXPECT_GT(bar->value(), 0);
  // The element's line stands at the top of the view.
  EXPECT_EQ(browser.cursorForPosition(QPoint(5, 5)).block().text(),
            QStringLiteral("Чл. 90. Текст на члена."));
  ASSERT_TRUE(browser.scrollToElement(QStringLiteral("top")));
  EXPECT_EQ(bar->value(), 0);

  WebBrowserRange r = browser.bodyRange();
  ASSERT_TRUE(r.findText(QStringLiteral("Чл. 100."), true, false, true));
  // A range found by searching is brought to the top of the view too, as a named element is.
  r.scrollIntoView();
  EXPECT_EQ(browser.cursorForPosition(QPoint(5, 5)).block().text(),
            QStringLiteral("Чл. 100. Текст на члена."));
}

// Qt gets the page without its anchor names; the browser finds them through its own index.
TEST_F(WebBrowserTest, FindsNamedElementsThroughItsIndex) {
  browser.Navigate(pagePath());
  browser.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
  QString filler;
  // The filler keeps the names more than a view apart, so each jump has to move the bar, and the
  // last one still has text below it.
  for (int i = 1; i <= 40; ++i) filler += QStringLiteral("<p>Пълнеж %1.</p>").arg(i);
  const QString body =
      filler + QStringLiteral("<p>Преди празната котва</p><a name=\"between\"></a><p>Чл. 1.</p>") +
      filler + QStringLiteral("<p id=\"par-2\">Чл. 2. <b>С id</b></p>") + filler +
      QStringLiteral("<p><a name=\"чл.3 &quot;а&quot;\">Чл. 3.</a> Кирилица и кавички</p>") +
      filler + QStringLiteral("<p><a name='кв\"4'></a>Чл. 4. Единични кавички</p>") + filler +
      QStringLiteral("<p><a name=\"dup\"></a>Чл. 5. Първото име</p>") + filler +
      QStringLiteral(
          "<div id=\"dup\">Чл. 6. Второто име</div><p><span id=\"in\">Чл. 7.</span> "
          "<a href=\"#par-2\">връзка</a></p>") +
      filler;
  browser.setBodyHtml(body);
  EXPECT_EQ(browser.bodyHtml(), body);
  // Names are compared after the HTML entities are decoded, so &quot; is a plain quote here. An
  // empty element between two paragraphs stands for the one that follows: "between" leads to "Чл.
  // 1.", not to the paragraph before it.
  struct Case {
    QString name, line;
  } cases[] = {
      {QStringLiteral("between"), QStringLiteral("Чл. 1.")},
      {QStringLiteral("par-2"), QStringLiteral("Чл. 2. С id")},
      {QStringLiteral("чл.3 \"а\""), QStringLiteral("Чл. 3. Кирилица и кавички")},
      {QStringLiteral("кв\"4"), QStringLiteral("Чл. 4. Единични кавички")},
      {QStringLiteral("dup"), QStringLiteral("Чл. 5. Първото име")},  // the first one wins
      {QStringLiteral("in"), QStringLiteral("Чл. 7. връзка")},
  };
  QScrollBar* bar = browser.verticalScrollBar();
  for (const auto& c : cases) {
    // Back to the top each time, so a case can't pass on the position left by the one before.
    bar->setValue(0);
    EXPECT_TRUE(browser.hasElement(c.name)) << c.name.toStdString();
    ASSERT_TRUE(browser.scrollToElement(c.name)) << c.name.toStdString();
    EXPECT_GT(bar->value(), 0) << c.name.toStdString();
    EXPECT_EQ(browser.cursorForPosition(QPoint(5, 5)).block().text(), c.line);
  }
  // A name has to match whole: "чл.3" is just the beginning of one. The second check shows that a
  // tag's own name is no element name.
  EXPECT_FALSE(browser.hasElement(QStringLiteral("чл.3")));
  EXPECT_FALSE(browser.hasElement(QStringLiteral("p")));

  // No marker reaches the text, the find window, a selection or a copy; links stay links.
  const auto hasMarker = [](const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar ch) { return ch.unicode() >= 0xE000 && ch.unicode() < 0xF900; });
  };
  EXPECT_FALSE(hasMarker(browser.document()->toRawText()));
  EXPECT_FALSE(hasMarker(browser.bodyRange().text()));
  browser.selectAll();
  EXPECT_FALSE(hasMarker(browser.selectedText()));
  EXPECT_FALSE(hasMarker(browser.selectedHtml()));
  // The empty element between the two paragraphs adds no line of its own to the copied text.
  EXPECT_TRUE(browser.selectedText().contains(QStringLiteral("Преди празната котва\nЧл. 1.\n")));
  WebBrowserRange r = browser.bodyRange();
  // The text searched for runs across the end of a named element, where a marker left in the
  // document would break the match.
  EXPECT_TRUE(r.findText(QStringLiteral("Чл. 3. Кирилица"), true, false, true));
  // Taking the names out must leave the href of an anchor in place.
  EXPECT_EQ(browser.anchorAt(anchorPoint(QStringLiteral("връзка"))), QStringLiteral("#par-2"));
}

// Empty named elements next to each other, at the start and the end of a page: no marker stays in
// the text, every name points inside the document, and Qt is never asked for a place outside it.
TEST_F(WebBrowserTest, EmptyNamedElementsLeaveNoMarkerAndStayInsideTheDocument) {
  // The message handler is a plain function pointer, so its lambda can't capture a local variable;
  // a static one can be used without capturing.
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& m) { warnings << m; });
  const struct {
    QString body;
    QStringList names;
  } cases[] = {
      {QStringLiteral("<b id=a></b><p id=b></p>"), {"a", "b"}},
      {QStringLiteral("<i id=a></i><p id=b></p><p id=c></p><p>Текст</p>"), {"a", "b", "c"}},
      {QStringLiteral("<p id=a></p><p id=b></p>"), {"a", "b"}},
      {QStringLiteral("<p>Текст</p><p id=a></p><p id=b></p>"), {"a", "b"}},
      {QStringLiteral("<p>Текст</p><b id=a></b>"), {"a"}},
      {QStringLiteral("<a name=a></a><div id=b></div><span id=c></span>"), {"a", "b", "c"}},
  };
  for (const auto& c : cases) {
    browser.setBodyHtml(c.body);
    const QString raw = browser.document()->toRawText();
    EXPECT_FALSE(std::any_of(raw.begin(), raw.end(), [](QChar ch) {
      return ch.unicode() >= 0xE000 && ch.unicode() < 0xF900;
    })) << c.body.toStdString();
    for (const QString& name : c.names) {
      const int at = browser.elementPosition(name);
      EXPECT_GE(at, 0) << c.body.toStdString() << " " << name.toStdString();
      // The count includes the last block's end mark, so a position equal to it is already
      // outside. An empty document counts 1 and has 0 as its one valid position.
      EXPECT_LT(at, browser.document()->characterCount()) << c.body.toStdString();
      EXPECT_TRUE(browser.scrollToElement(name)) << c.body.toStdString();
    }
  }
  // The handler belongs to the whole process; put back here, it doesn't go on collecting the
  // messages of later tests.
  qInstallMessageHandler(previous);
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// A script cut in two by another comes together when the inner one is taken out: it goes too.
TEST_F(WebBrowserTest, ScriptsJoinedByTakingOutAnotherAreTakenOutToo) {
  // Taking out one script can form another. In the first body "<scr", an empty script and "ipt>"
  // close up into a new script tag, so the removal must be repeated. The second body needs three
  // rounds, and the third mixes upper and lower case and ends in a script that is never closed.
  for (const QString& body :
       {QStringLiteral("<p>Текст</p><scr<script></script>ipt>document.write('скрипт')</script>"),
        QStringLiteral("<sc<scr<script>x</script>ipt></script>ript>alert('скрипт')</script>"),
        QStringLiteral("<SCR<script></SCRIPT>IPT>скрипт")}) {
    browser.setBodyHtml(body);
    const QString text = browser.document()->toPlainText();
    EXPECT_FALSE(text.contains(QStringLiteral("скрипт"))) << body.toStdString();
    // The end of a split tag must not be left behind as visible text.
    EXPECT_FALSE(text.contains(QStringLiteral("ipt>"))) << body.toStdString();
  }
}

// A page as long as a real act: an element near its end stands at the top right after loading.
TEST_F(WebBrowserTest, ScrollsFarIntoALongPageRightAfterItIsSet) {
  browser.Navigate(pagePath());
  browser.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
  QString body;
  // Each round adds an empty anchor and a paragraph with an id, 20000 names in all, so the index
  // is tried at size too.
  for (int i = 1; i <= 10000; ++i)
    body += QStringLiteral("<a name=\"a%1\"></a><p id=\"p%1\">Чл. %1. Текст.</p>").arg(i);
  browser.setBodyHtml(body);
  // Qt can lay out a long document in steps. The place of paragraph 9980 is known only when the
  // layout has come that far, so the scroll right after loading must not depend on a later step.
  ASSERT_TRUE(browser.scrollToElement(QStringLiteral("p9980")));
  EXPECT_EQ(browser.cursorForPosition(QPoint(5, 5)).block().text(),
            QStringLiteral("Чл. 9980. Текст."));
  ASSERT_TRUE(browser.scrollToElement(QStringLiteral("a5000")));
  EXPECT_EQ(browser.cursorForPosition(QPoint(5, 5)).block().text(),
            QStringLiteral("Чл. 5000. Текст."));
  // One block for each paragraph: the 10000 empty anchors add none, which would otherwise show as
  // blank lines.
  EXPECT_EQ(browser.document()->blockCount(), 10000);
}

TEST_F(WebBrowserTest, SelectsAndCopiesToTheClipboard) {
  browser.Navigate(pagePath());
  browser.setBodyHtml(QStringLiteral("<p>Закон за <b>счетоводството</b>, чл. 3</p>"));
  WebBrowserRange r = browser.bodyRange();
  // The match lies inside a <b> element and is followed by a comma; the whole-word test looks at
  // the text and not at the tags.
  ASSERT_TRUE(r.findText(QStringLiteral("счетоводството"), true, true, false));
  r.select();
  EXPECT_EQ(browser.selectedText(), QStringLiteral("счетоводството"));
  EXPECT_TRUE(browser.selectedHtml().contains(QStringLiteral("счетоводството")));
  // The selection comes as a fragment, without the document frame that Qt's own HTML export puts
  // around it.
  EXPECT_FALSE(browser.selectedHtml().contains(QStringLiteral("<html")));
  // Emptied first, so the text read below can have come from this copy alone.
  QApplication::clipboard()->clear();
  browser.copy();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("счетоводството"));

  browser.selectAll();
  EXPECT_EQ(browser.selectedText(), QStringLiteral("Закон за счетоводството, чл. 3"));
  browser.clearSelection();
  EXPECT_TRUE(browser.selectedText().isEmpty());
  EXPECT_TRUE(browser.selectedHtml().isEmpty());
}

// Each &b starts a new part of the line, so "&b&w" gives an empty part and then the title. The
// other codes are replaced in place: &u by the address, &d by today's date, &p and &P by the page
// and the page count, && by one ampersand. An unknown code such as &x stays as written, and an
// empty text still gives one empty part.
TEST(WebBrowserPageSetup, ExpandsHeaderAndFooterCodes) {
  const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
  struct Case {
    QString text;
    QStringList parts;
  } cases[] = {
      {QStringLiteral("&b&w"), {QString(), QStringLiteral("(отменен) Закон")}},
      {QStringLiteral("Маровинта &bСтраница &p от &P"),
       {QStringLiteral("Маровинта "), QStringLiteral("Страница 2 от 7")}},
      {QStringLiteral("&u&b&d&b&p"), {QStringLiteral("file:///a.htm"), today, QStringLiteral("2")}},
      {QStringLiteral("A && B &x"), {QStringLiteral("A & B &x")}},
      {QString(), {QString()}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WebBrowser::pageSetupLine(c.text, QStringLiteral("(отменен) Закон"),
                                        QStringLiteral("file:///a.htm"), 2, 7),
              c.parts)
        << c.text.toStdString();
}

TEST_F(WebBrowserTest, PrintsToPdfWithPages) {
  browser.Navigate(pagePath());
  QString body;
  // More paragraphs than one sheet holds, so the output must break into pages.
  for (int i = 1; i <= 150; ++i)
    body += QStringLiteral("<p>Чл. %1. Данъчно задължение.</p>").arg(i);
  browser.setBodyHtml(body);
  browser.setDocumentTitle(QStringLiteral("(отменен) Закон"));
  EXPECT_TRUE(browser.canPrint());
  const QString pdf = root.filePath(QStringLiteral("temp.pdf"));
  ASSERT_TRUE(browser.printToPdf(pdf, QStringLiteral("&b&w"),
                                 QStringLiteral("Маровинта &bСтраница &p от &P")));
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  // "/Type /Page" is also the beginning of "/Type /Pages", the entry for the page tree. Asking for
  // a line end or a space after it counts the pages alone.
  const int pages = int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                        bytes.count("/Type /Page "));
  EXPECT_GE(pages, 2);
  // A missing folder is not created; the call reports that it failed.
  EXPECT_FALSE(browser.printToPdf(root.filePath(QStringLiteral("no/such/folder/x.pdf")), QString(),
                                  QString()));
}

}  // namespace
