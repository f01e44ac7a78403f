// The document window on the sample database: build, title rule, version list, tree clicks,
// keys, the link router with real clicks, and the checked reading of page links.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include "DocWinFixture.h"
#include "cContentsTree.h"
#include "frmWBFind.h"
#include "modDateCode.h"

namespace {

// Puts the link whose address holds `part` into view and answers its centre on the viewport.
bool linkPoint(WebBrowser* b, const QString& part, QPoint* at) {
  // Link addresses live in the character format, so the search goes fragment by fragment in
  // document order and the first match wins. Plain text has an empty address and never matches a
  // non-empty `part`.
  for (QTextBlock block = b->document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!f.charFormat().anchorHref().contains(part)) continue;
      QTextCursor c(b->document());
      // One character into the link, so the point falls inside it and not on its leading edge: a
      // link at 40 with length 5 gives 41, one of length 1 stays at 40.
      c.setPosition(f.position() + qMin(1, f.length() - 1));
      b->setTextCursor(c);
      // Scrolling has to come before the rectangle is read, because cursorRect answers in viewport
      // coordinates and these shift with the scroll position.
      b->ensureCursorVisible();
      *at = b->cursorRect(c).center();
      b->setTextCursor(QTextCursor(b->document()));
      return true;
    }
  }
  // `*at` is left unwritten here, so callers must assert the result before they click.
  return false;
}

// Handling one event can post others, so a single pass may leave work queued; several passes let
// layout, scrolling and follow-up events finish.
void settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

using DocumentWindow = DocWinTest;

TEST_F(DocumentWindow, ActVersionBuildsWithTitleTreeVersionListAndHistoryRow) {
  frmDocument* w = open(3, "1");
  ASSERT_NE(w, nullptr);
  // The tag is a letter for the kind plus the id, V3 for version 3 and D5 for document 5;
  // cWindows::find looks windows up by it.
  EXPECT_EQ(w->tag(), "V3");
  EXPECT_EQ(w->sType, "1");
  EXPECT_EQ(w->tid, 1);
  EXPECT_EQ(w->dv, 101);
  EXPECT_TRUE(w->Title.startsWith("Закон за счетоводството на малките предприятия ДВ. 101 от "))
      << w->Title.toStdString();
  EXPECT_EQ(w->windowTitle(), w->Title);
  EXPECT_GT(w->TreeView1->topLevelItemCount(), 0);
  // Newest first, the shown version selected.
  ASSERT_EQ(w->cboVersion->count(), 3);
  EXPECT_TRUE(w->cboVersion->itemText(0).startsWith("ДВ. 101 от "));
  EXPECT_EQ(w->cboVersion->currentIndex(), 0);
  EXPECT_TRUE(w->cboVersion->isEnabled());
  EXPECT_GT(w->myId, 0);
  // myId is the key of this window's row in od, and the row's dvi holds the version shown.
  EXPECT_EQ(userValue(QString("SELECT dvi FROM od WHERE id=%1").arg(w->myId)), "3");
  EXPECT_FALSE(info.timer);

  // Saving a pixmap does not create missing folders, so the folder must exist first.
  QDir(QStringLiteral(MRV_BINARY_DIR)).mkpath("shots");
  w->resize(900, 650);
  settle();
  EXPECT_TRUE(w->grab().save(QStringLiteral(MRV_BINARY_DIR "/shots/docwin_act.png")));
}

TEST_F(DocumentWindow, RepealedVersionAndSingleDocumentTitles) {
  frmDocument* repealed = open(9, "1");
  ASSERT_NE(repealed, nullptr);
  EXPECT_TRUE(repealed->Title.startsWith("(отменен) Закон за местните такси"));
  EXPECT_TRUE(repealed->printHeader().startsWith("&b(отменен) "));

  frmDocument* decision = open(5, "5");
  ASSERT_NE(decision, nullptr);
  EXPECT_EQ(decision->tag(), "D5");
  EXPECT_TRUE(decision->Title.contains(" от "));
  // isHidden tells whether the widget itself was hidden, whatever the state of its parents. With
  // both gone, the page must start at the left edge, within a pixel.
  EXPECT_TRUE(decision->TreeView1->isHidden());
  EXPECT_TRUE(decision->cboVersion->isHidden());
  EXPECT_LE(decision->WebBrowser1->x(), 1);
}

TEST_F(DocumentWindow, WindowsThatCannotShowCloseThemselves) {
  struct Case {
    qint32 id;
    const char* type;
    bool pastDate;
  } cases[] = {
      {999, "1", false},  // no such version: the renderer finds nothing
      {999, "5", false},  // no such document
      {3, "1", true},     // in force only after the past date
      {5, "5", true},     // dated after the past date
  };
  for (const Case& c : cases) {
    main.bIsSetDate = c.pastDate;
    // Both filters are filled for every row, so bIsSetDate alone decides whether they count. Ids 3
    // and 5 open normally in other tests and fail here only because of the date.
    main.sLawDateWhere = " AND vtd<='" + encodeDate("2006-01-01") + "'";
    main.sDocDateWhere = " AND dt.dt<='" + encodeDate("2006-01-01") + "'";
    auto* w = new frmDocument;
    // The window deletes itself, so a raw pointer would dangle; QPointer turns null once the
    // object is gone.
    QPointer<frmDocument> guard(w);
    frmDocument::showWindow(w);
    EXPECT_FALSE(w->BuildDocument2(c.id, c.type, false)) << c.id;
    settle();
    // Deferred deletes may be held back by processEvents when no event loop is running, so they
    // are delivered explicitly before the guard is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()) << c.id;
  }
  main.bIsSetDate = false;
  EXPECT_EQ(documentWindows(), 0);
}

TEST_F(DocumentWindow, ClickOnVersionLinkOpensTargetOnceThenFocusesIt) {
  frmDocument* w = open(3, "1");
  ASSERT_NE(w, nullptr);
  w->resize(900, 650);
  settle();
  QPoint at;
  ASSERT_TRUE(linkPoint(w->WebBrowser1, "loadver=", &at));
  QTest::mouseClick(w->WebBrowser1->viewport(), Qt::LeftButton, {}, at);
  settle();
  EXPECT_EQ(documentWindows(), 2);
  QList<QWidget*> all = cWindows::findAll("frmDocument");
  // value(1) answers null when no second window opened, so the assertion fails cleanly instead of
  // reading past the list.
  auto* target = qobject_cast<frmDocument*>(all.value(1));
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->tag().startsWith("V"));
  // The opened window keeps the history id of the window it was reached from.
  EXPECT_EQ(target->myPId, w->myId);

  // The point is worked out again, since it holds only for the scroll position at which it was
  // taken.
  ASSERT_TRUE(linkPoint(w->WebBrowser1, "loadver=", &at));
  QTest::mouseClick(w->WebBrowser1->viewport(), Qt::LeftButton, {}, at);
  settle();
  EXPECT_EQ(documentWindows(), 2);
}

TEST_F(DocumentWindow, RouterCancelsEverythingButPageFiles) {
  frmDocument* w = open(3, "1");
  ASSERT_NE(w, nullptr);
  struct Case {
    QString url;
    bool cancel;
    int windows;
  } cases[] = {
      {"file:///x/template.htm", false, 1},
      {"file:///x/template.htm?loadver=1 OR 1=1tp=1#top", true, 1},
      {"file:///x/template.htm?loadver=1tp=1", true, 1},  // no anchor
      {"file:///x/template.htm?loadver=1tp=1#top", true, 2},
      {"file:///x/template.htm?loadver=1tp=1#top", true, 2},  // found again
      {"file:///x/template.htm?loadtit=4tp=1#top", true, 3},  // the act's latest version
      {"http://example.com/page", true, 3},
  };
  // All rows share one set of windows, so the expected counts add up: 1 while nothing opens, 2
  // after version 1, still 2 on the repeat, 3 after the act link.
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so a router that never writes the flag fails
    // in either direction.
    bool cancel = !c.cancel;
    w->WebBrowser1_BeforeNavigate2(c.url, cancel);
    settle();
    EXPECT_EQ(cancel, c.cancel) << c.url.toStdString();
    EXPECT_EQ(documentWindows(), c.windows) << c.url.toStdString();
  }
  EXPECT_NE(cWindows::find("frmDocument", "V11"), nullptr);
  EXPECT_FALSE(w->pageLoaded());

  // With the past date on, a well-formed version link is still cancelled but opens nothing: the
  // count stays at 3.
  main.bIsSetDate = true;
  main.sLawDateWhere = " AND vtd<='" + encodeDate("2006-01-01") + "'";
  bool cancel = false;
  w->WebBrowser1_BeforeNavigate2("file:///x/t.htm?loadver=7tp=1#top", cancel);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(documentWindows(), 3);
  main.bIsSetDate = false;

  w->WebBrowser1_BeforeNavigate2("file:///x/t.htm?ldrks=1", cancel);
  EXPECT_EQ(main.documentCommands.value(0), 9);
}

TEST(PageLinks, AreReadAndCheckedBeforeUse) {
  struct Case {
    const char* url;
    bool valid;
    bool version;
    qint32 id;
    const char* type;
    const char* anchor;
  } cases[] = {
      {"?loadver=12tp=1#34", true, true, 12, "1", "34"},
      {"?LoadVer=12TP=5#top", true, true, 12, "5", "top"},
      {"?loadtit=7tp=1#top", true, false, 7, "1", "top"},
      {"?loadtit=1tp=2loadver=9tp=1#top", true, true, 9, "1", "top"},
      {"?loadver=12tp=1", true, true, 12, "1", ""},
      {"?loadver=12", false, false, 0, "", ""},
      {"?loadver=abctp=1#top", false, false, 0, "", ""},
      {"?loadver=1;DROP TABLE dttp=1#top", false, false, 0, "", ""},
      {"?loadver=-3tp=1#top", false, false, 0, "", ""},
      {"?loadver=12tp=1 OR 1#top", false, false, 0, "", ""},
      {"?loadver=12tp=1#top'--", false, false, 0, "", ""},
      {"?loadver=99999999999tp=1#top", false, false, 0, "", ""},
      {"?chlendts=a|1|2", false, false, 0, "", ""},
  };
  // The id ends where `tp=` begins, so `12tp=1` reads as id 12, type 1. When both keys occur,
  // loadver wins over loadtit. 99999999999 is refused because it exceeds the 32-bit limit of
  // 2147483647. A missing anchor is still valid here, though the router opens no window for it.
  for (const Case& c : cases) {
    const frmDocument::PageLink l = frmDocument::parsePageLink(QString::fromUtf8(c.url));
    EXPECT_EQ(l.valid, c.valid) << c.url;
    // For refused links the remaining columns are only fillers and are not compared.
    if (!c.valid) continue;
    EXPECT_EQ(l.version, c.version) << c.url;
    EXPECT_EQ(l.id, c.id) << c.url;
    EXPECT_EQ(l.type, c.type) << c.url;
    EXPECT_EQ(l.anchor, c.anchor) << c.url;
  }
}

// Where a row shows in the tree: a long heading's row reaches past the tree's edge.
QPoint seen(QTreeWidget* tree, QTreeWidgetItem* item) {
  // A row 600 wide in a viewport 250 wide has its centre near 300, out of reach of a click; the
  // overlap's centre is near 125. The item must already be scrolled into view, or the overlap is
  // empty.
  return (tree->visualItemRect(item) & tree->viewport()->rect()).center();
}

TEST_F(DocumentWindow, TreeClicksScrollAndOtherButtonsKeepTheSelection) {
  frmDocument* w = open(3, "1");
  ASSERT_NE(w, nullptr);
  w->resize(900, 650);
  settle();
  QTreeWidget* tree = w->TreeView1;
  QTreeWidgetItem* root = tree->topLevelItem(0);
  ASSERT_NE(root, nullptr);
  root->setExpanded(true);
  QTreeWidgetItem* last = root;
  while (last->childCount() > 0) last = last->child(last->childCount() - 1);
  ASSERT_NE(last, root);
  // Only the root was expanded by hand; scrollToItem also opens any collapsed parents in between.
  tree->scrollToItem(last);
  settle();

  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, seen(tree, last));
  settle();
  EXPECT_EQ(tree->currentItem(), last);
  const int scrolled = w->WebBrowser1->verticalScrollBar()->value();
  EXPECT_GT(scrolled, 0);

  tree->scrollToItem(root);
  settle();
  // The root's heading is at the top of the page, so a right click treated as a left one would
  // show as a scroll to 0.
  QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, seen(tree, root));
  settle();
  EXPECT_EQ(tree->currentItem(), last);
  EXPECT_EQ(w->WebBrowser1->verticalScrollBar()->value(), scrolled);

  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, seen(tree, root));
  settle();
  EXPECT_EQ(w->WebBrowser1->verticalScrollBar()->value(), 0);
}

TEST_F(DocumentWindow, KeysGoToSearchExceptArrowsAndCtrlFOpensFind) {
  frmDocument* w = open(3, "1");
  ASSERT_NE(w, nullptr);
  QTest::keyClick(w->TreeView1, Qt::Key_A);
  // constLast on an empty list is undefined, hence the assertion first. 65 is the code of Key_A.
  ASSERT_FALSE(info.searchKeys.isEmpty());
  EXPECT_EQ(info.searchKeys.constLast(), 65);
  info.searchKeys.clear();
  QTest::keyClick(w->TreeView1, Qt::Key_Down);
  EXPECT_TRUE(info.searchKeys.isEmpty());

  // The last search text is shared between find windows, so it is cleared to make the box start
  // empty whatever ran before.
  frmWBFind::gLastFindText() = QString();
  bool opened = false;
  QString boxText;
  // The callback must be registered before the key press that opens the window. It copies the text
  // out while the window exists, then closes it with Escape.
  whenShown<frmWBFind>([&](frmWBFind* f) {
    opened = true;
    boxText = f->txtFind->text();
    QTest::keyClick(f, Qt::Key_Escape);
  });
  QTest::keyClick(w->WebBrowser1, Qt::Key_F, Qt::ControlModifier);
  settle();
  EXPECT_TRUE(opened);
  EXPECT_EQ(boxText, "");
}

TEST_F(DocumentWindow, VersionListPickOpensThatVersionAndSnapsBack) {
  frmDocument* w = open(3, "1");
  ASSERT_NE(w, nullptr);
  // Index 2 is the oldest of the three versions, V1. The list returns to 0 to keep naming the
  // version this window shows, and the count of 2 proves that this return opens nothing itself.
  w->cboVersion->setCurrentIndex(2);
  settle();
  EXPECT_EQ(w->cboVersion->currentIndex(), 0);
  EXPECT_NE(cWindows::find("frmDocument", "V1"), nullptr);
  EXPECT_EQ(documentWindows(), 2);
  EXPECT_EQ(w->tag(), "V3");
}

TEST_F(DocumentWindow, DocNavigateBringsForwardTheOpenWindow) {
  frmDocument* w = open(3, "1");
  ASSERT_NE(w, nullptr);
  QString tag = "V3";
  // The tag matches an open window, so no second one is built.
  EXPECT_EQ(::docNavigate(3, tag, "1", QStringLiteral("top"), QString(), 0), 1);
  EXPECT_EQ(documentWindows(), 1);
  // A build that fails leaves no window and still answers 1.
  QString gone = "V999";
  EXPECT_EQ(::docNavigate(999, gone, "1", QStringLiteral("top"), QString("x"), 0), 1);
  settle();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(documentWindows(), 1);
}

}  // namespace
