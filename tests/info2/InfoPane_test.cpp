// The info pane: tabs and tree, category clicks and their title pages, page links clicked in the
// pane, the router's table of addresses and the start page.
#include <QDate>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include "InfoTestEnv.h"
#include "cDBMul.h"
#include "cInfoPane.h"
#include "clsOptions.h"
#include "modDateCode.h"

namespace {

// Drives a cInfoPane over real tab, tree and browser widgets in one shown window. What the pane
// asks of the rest of the program is read from the records of `info` and `main`, and its message
// boxes from `messages`, so a test compares strings and no other window opens.
class InfoPaneTest : public InfoEnv {
 protected:
  // The widgets must exist before the pane, which takes their pointers. The fixed geometry and the
  // wait for exposure give items real places on screen for the simulated clicks.
  void SetUp() override {
    InfoEnv::SetUp();
    window.resize(800, 600);
    tabs = new QTabBar(&window);
    tree = new QTreeWidget(&window);
    tree->setGeometry(0, 30, 250, 500);
    browser = new WebBrowser(&window);
    browser->setGeometry(260, 0, 520, 580);
    pane = std::make_unique<cInfoPane>(&info, &window, tabs, tree, browser);
    // A real box would be modal and stop the test. Each one is kept as text|flags|title with the
    // flags in decimal, and is answered with 1.
    pane->msgBox = [this](const QString& text, qint32 flags, const QString& title) {
      messages << QStringLiteral("%1|%2|%3").arg(text).arg(flags).arg(title);
      return 1;
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // Walks the whole tree, collapsed branches included, and gives nullptr for a key that is not
  // there. The item belongs to the tree, so look it up again after a refill.
  QTreeWidgetItem* node(const QString& key) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
      if ((*it)->data(0, cInfoPane::KeyRole).toString() == key) return *it;
    return nullptr;
  }
  // The item must not be null. Scrolling comes first because the item's rectangle is in viewport
  // coordinates; it also expands collapsed parents, which a test of expansions has to allow for.
  void click(QTreeWidgetItem* item, Qt::MouseButton button = Qt::LeftButton) {
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), button, {}, tree->visualItemRect(item).center());
  }
  // Clicks the link whose text is shown in the pane, as the user would.
  void clickLink(const QString& text) {
    // The search starts at the top, so the first occurrence is clicked. A failed assertion leaves
    // this helper but not the calling test.
    QTextCursor found = browser->document()->find(text);
    ASSERT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor at(browser->document());
    // One character into the text: at its very start the cursor's rectangle lies on the link's
    // edge and the click could miss it.
    at.setPosition(found.selectionStart() + 1);
    browser->setTextCursor(at);
    // Scroll before taking the rectangle, as scrolling changes viewport coordinates.
    browser->ensureCursorVisible();
    const QPoint p = browser->cursorRect(at).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, p);
    QCoreApplication::processEvents();
    // A second pass gives a turn to work that was queued while the first one ran.
    QCoreApplication::processEvents();
  }

  // Declared before `pane`, so it is destroyed after it: the pane never outlives the widgets it
  // points to.
  QWidget window;
  // The tab bar, tree and browser are children of `window`, which deletes them.
  QTabBar* tabs = nullptr;
  QTreeWidget* tree = nullptr;
  WebBrowser* browser = nullptr;
  std::unique_ptr<cInfoPane> pane;
  QStringList messages;
};

TEST_F(InfoPaneTest, TabsSelectTheDefaultAndBuildTheWholeSubtree) {
  ASSERT_TRUE(pane->fillTabs());
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Законодателство"));
  ASSERT_TRUE(node(QStringLiteral("N1")));
  EXPECT_TRUE(node(QStringLiteral("N1"))->isExpanded());
  // Category 2 has a lower id than its parent 20 and is still shown under it.
  ASSERT_TRUE(node(QStringLiteral("N2")));
  EXPECT_EQ(node(QStringLiteral("N2"))->parent(), node(QStringLiteral("N20")));
  // The image follows the node's state: a category without children is ListDocs, a branch Closed
  // or Opened.
  EXPECT_EQ(node(QStringLiteral("N2"))->data(0, cInfoPane::ImageRole).toString(),
            QStringLiteral("ListDocs"));
  EXPECT_EQ(node(QStringLiteral("N20"))->data(0, cInfoPane::ImageRole).toString(),
            QStringLiteral("Closed"));
  EXPECT_FALSE(node(QStringLiteral("N30")));  // another root's category
  EXPECT_FALSE(node(QStringLiteral("N41")));
  // The expanded ids form a list with a comma at both ends, so that each id can be matched whole
  // as ",1,".
  EXPECT_EQ(pane->sOpenedOther, QStringLiteral(",1,"));

  // A saved tab wins over the 'Y' tab.
  getOptions().setDBProperty(QStringLiteral("OPT_MAIN_DEFAULT_TAB"), QStringLiteral("40"));
  ASSERT_TRUE(pane->fillTabs());
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("По тематика"));
  EXPECT_TRUE(node(QStringLiteral("N41")));
  // The two groups keep separate lists: root 40 writes to sOpenedTopic, root 1 to sOpenedOther.
  EXPECT_EQ(pane->sOpenedTopic, QStringLiteral(",40,"));
}

TEST_F(InfoPaneTest, ExpansionsAreRememberedPerGroup) {
  ASSERT_TRUE(pane->fillTabs());
  QTreeWidgetItem* taxes = node(QStringLiteral("N20"));
  ASSERT_TRUE(taxes);
  click(taxes);
  tree->expandItem(taxes);
  EXPECT_EQ(pane->sOpenedOther, QStringLiteral(",1,20,"));
  EXPECT_EQ(taxes->data(0, cInfoPane::ImageRole).toString(), QStringLiteral("Opened"));
  // Rebuilds the tree from the remembered list alone, which must bring 20 back expanded.
  pane->fillTree(1, pane->sOpenedOther);
  EXPECT_TRUE(node(QStringLiteral("N20"))->isExpanded());
  // Collapsing 20 leaves an entry like 120 alone.
  pane->sOpenedOther = QStringLiteral(",1,120,20,");
  tree->collapseItem(node(QStringLiteral("N20")));
  // The match has to include the leading comma: taking out every bare "20," would also cut 120 and
  // leave ",1,1".
  EXPECT_EQ(pane->sOpenedOther, QStringLiteral(",1,120,"));
  EXPECT_TRUE(pane->sOpenedTopic.isEmpty());
}

TEST_F(InfoPaneTest, CategoryClickListsItsTitlesAndTheirLinksOpen) {
  ASSERT_TRUE(pane->fillTabs());
  // A leftover offset from another list; the click must set it back to 0, or a list of 4 titles
  // would start past its end.
  info.iNavPos = 80;
  click(node(QStringLiteral("N3")));
  EXPECT_EQ(pane->treeTag, QStringLiteral("3"));
  EXPECT_EQ(info.iNavPos, 0);
  EXPECT_EQ(info.iCount, 4);
  ASSERT_FALSE(main.navigation.isEmpty());
  EXPECT_TRUE(main.navigation.last());
  const QString body = browser->bodyHtml();
  EXPECT_TRUE(
      body.startsWith(QStringLiteral("<TABLE width=\"100%\" border=\"0\" cellspacing=\"2\" "
                                     "cellpadding=\"2\"><TR><TH>Счетоводство")));
  EXPECT_TRUE(body.contains(QStringLiteral("Документи от 1 до 4 от общо 4")));
  // The link carries the id of the version, 11, not that of the act, 1.
  EXPECT_TRUE(body.contains(QStringLiteral("?loadver=11tp=1#top")));
  EXPECT_TRUE(body.contains(QStringLiteral("?loadver=9tp=7#top")));  // stored file: its bf id
  // Titles are escaped, so angle brackets in one show as text and cannot become tags.
  EXPECT_TRUE(body.contains(QStringLiteral("Указание &lt;за&gt; касите")));
  EXPECT_TRUE(body.contains(QStringLiteral("docs-can.gif")));  // the repealed act
  // Titles come in one order, acts and other documents together.
  EXPECT_LT(body.indexOf(QStringLiteral("Закон за счетоводството")),
            body.indexOf(QStringLiteral("Образец")));
  // The stored file sorts between two acts, so a list that put all acts first would fail here.
  EXPECT_LT(body.indexOf(QStringLiteral("Образец")), body.indexOf(QStringLiteral("Отменен")));

  clickLink(QStringLiteral("Закон за счетоводството"));
  ASSERT_EQ(info.opened.size(), 1);
  // The record starts with id, window tag, type and anchor. The tag is V and the id for tp=1, and
  // D and the id for the other types used here.
  EXPECT_EQ(info.opened.first(), QStringLiteral("11|V11|1|top||0"));
  clickLink(QStringLiteral("Указание"));
  EXPECT_EQ(info.opened.last(), QStringLiteral("3|D3|4|top||0"));

  // A click on a branch hides the page buttons and leaves the pane.
  click(node(QStringLiteral("N20")));
  EXPECT_FALSE(main.navigation.last());
  // The tag still names category 3, whose list stays in the pane.
  EXPECT_EQ(pane->treeTag, QStringLiteral("3"));
  // A right click opens nothing and keeps the selection.
  tree->setCurrentItem(node(QStringLiteral("N20")));
  click(node(QStringLiteral("N5")), Qt::RightButton);
  EXPECT_EQ(tree->currentItem(), node(QStringLiteral("N20")));
  EXPECT_EQ(pane->treeTag, QStringLiteral("3"));
}

TEST_F(InfoPaneTest, PageButtonsMoveThroughALongList) {
  ASSERT_TRUE(pane->fillTabs());
  click(node(QStringLiteral("N5")));
  // With 40 titles to a page, 95 make pages at offsets 0, 40 and 80, and the last holds 95 - 80 =
  // 15.
  EXPECT_EQ(info.iCount, 95);
  EXPECT_TRUE(browser->bodyHtml().contains(QStringLiteral("Документи от 1 до 40 от общо 95")));
  EXPECT_EQ(browser->bodyHtml().count(QStringLiteral("class=\"lst\"")), 40);
  // What the main window's last-page button does: a new offset, the list page again.
  info.iNavPos = 80;
  // The empty tag keeps the current category, so the same list is built again from the new offset.
  pane->webGO(QStringLiteral("blanklist.htm"), QString());
  EXPECT_TRUE(browser->bodyHtml().contains(QStringLiteral("Документи от 81 до 95 от общо 95")));
  EXPECT_EQ(browser->bodyHtml().count(QStringLiteral("class=\"lst\"")), 15);
  EXPECT_TRUE(browser->bodyHtml().contains(QStringLiteral("Документ 094")));
}

TEST_F(InfoPaneTest, PastDateListsTitleLinks) {
  // A past date is the flag together with two SQL conditions, one for acts and one for other
  // documents. Both begin with AND because they continue an existing condition.
  main.bIsSetDate = true;
  main.sLawDateWhere = QStringLiteral(" AND vtd<='bxqx6'");
  main.sDocDateWhere = QStringLiteral(" AND dt.dt<='bxqx6'");
  ASSERT_TRUE(pane->fillTabs());
  click(node(QStringLiteral("N3")));
  const QString body = browser->bodyHtml();
  // The link now names the act, 1, instead of version 11; which version to open is settled when
  // the link is followed.
  EXPECT_TRUE(body.contains(QStringLiteral("?loadtit=1tp=1#top")));
  EXPECT_FALSE(body.contains(QStringLiteral("docs-can.gif")));
}

TEST_F(InfoPaneTest, RouterActsOnEachKindOfAddress) {
  const QString html = QStringLiteral("file://") + home.filePath(QStringLiteral("HTML/"));
  getOptions().setDBProperty(QStringLiteral("OPT_ARWARNING"), QStringLiteral("0"));
  QStringList viewer;
  // Reports failure, so that the message for a viewer that did not open can be checked too.
  pane->openInAR = [&](const QString& path) {
    viewer << path;
    return false;
  };
  info.storedPaths.insert(9, home.filePath(QStringLiteral("dataf/9obrazec.pdf")));
  info.storedPaths.insert(8, home.filePath(QStringLiteral("../outside.pdf")));
  // A category is shown, so the start page's own links must do nothing until the tag becomes
  // "info".
  pane->treeTag = QStringLiteral("3");
  struct Case {
    QString address;
    // True when the router handled or refused the address; false lets the browser load the page
    // itself.
    bool cancel;
    QString opened;  // the docNavigate call, "" for none
  };
  // Pages load only from HTML/ and with the exact case of their name. A loadver id is passed on as
  // it is; a loadtit id of type 1 becomes its version, 1 to 11, while 9 of type 7 stays 9. Of two
  // queries in one address the last counts, 77. A missing type or anchor, or stray characters in
  // the id, type or anchor, opens nothing.
  const Case cases[] = {
      {html + QStringLiteral("info.htm"), false, {}},
      {html + QStringLiteral("help.htm#manual"), false, {}},
      {html + QStringLiteral("INFO.HTM"), true, {}},
      {QStringLiteral("file:///etc/passwd.htm"), true, {}},
      {html + QStringLiteral("../../x.htm"), true, {}},
      {html + QStringLiteral("blanklist.htm?loadver=123tp=1#top"), true,
       QStringLiteral("123|V123|1|top||0")},
      {html + QStringLiteral("blanklist.htm?loadver=45tp=4#top"), true,
       QStringLiteral("45|D45|4|top||0")},
      {html + QStringLiteral("blanklist.htm?loadtit=1tp=1#top"), true,
       QStringLiteral("11|V11|1|top||0")},
      {html + QStringLiteral("blanklist.htm?loadtit=9tp=7#top"), true,
       QStringLiteral("9|D9|7|top||0")},
      {html + QStringLiteral("blanklist.htm?loadver=1tp=2?loadver=77tp=1#top"), true,
       QStringLiteral("77|V77|1|top||0")},
      {html + QStringLiteral("blanklist.htm?loadver=5tp=1"), true, {}},
      {html + QStringLiteral("blanklist.htm?loadver=5#top"), true, {}},
      {html + QStringLiteral("blanklist.htm?loadver=5xtp=1#top"), true, {}},
      {html + QStringLiteral("blanklist.htm?loadver=5tp=1'--#top"), true, {}},
      {html + QStringLiteral("blanklist.htm?loadver=5tp=1#1;DROP"), true, {}},
      {html + QStringLiteral("UpdateInet"), true, {}},  // not on the start page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address.toStdString());
    info.opened.clear();
    EXPECT_EQ(pane->routeLink(browser, c.address), c.cancel);
    EXPECT_EQ(info.opened.value(0), c.opened);
    // The check above sees the first call only; this one catches a second.
    EXPECT_LE(info.opened.size(), 1);
  }
  // Refused addresses are dropped silently, without a message.
  EXPECT_TRUE(main.calls.isEmpty());
  EXPECT_TRUE(messages.isEmpty());

  // A stored file from a version link: the viewer, no document window; a path out of dataf/
  // is never handed to it.
  info.opened.clear();
  EXPECT_TRUE(pane->routeLink(browser, html + QStringLiteral("x.htm?loadver=9tp=7#top")));
  EXPECT_TRUE(info.opened.isEmpty());
  EXPECT_EQ(viewer, QStringList{home.filePath(QStringLiteral("dataf/9obrazec.pdf"))});
  EXPECT_EQ(messages.value(0), QStringLiteral("Грешка при отварянето.|10|Грешка"));
  EXPECT_TRUE(pane->routeLink(browser, html + QStringLiteral("x.htm?loadver=8tp=7#top")));
  EXPECT_EQ(viewer.size(), 1);
  // The text differs from the viewer's failure above, which shows that the path was refused before
  // the viewer was tried.
  EXPECT_EQ(messages.value(1), QStringLiteral("Не мога да отворя файла.|48|Грешка"));

  // The start page's own links.
  pane->treeTag = QStringLiteral("info");
  EXPECT_TRUE(pane->routeLink(browser, html + QStringLiteral("UpdateInet")));
  EXPECT_TRUE(pane->routeLink(browser, html + QStringLiteral("UpdateFile")));
  EXPECT_TRUE(pane->routeLink(browser, html + QStringLiteral("newwin")));
  EXPECT_EQ(main.calls,
            (QStringList{QStringLiteral("InternetUpdates"), QStringLiteral("mnuFile_Click 0"),
                         QStringLiteral("loadWindow frmNewStuff")}));
  EXPECT_TRUE(pane->routeLink(browser, html + QStringLiteral("HowToUpdate")));
  // The help page may load from the event loop, so the tag and address are read after events have
  // run.
  QCoreApplication::processEvents();
  EXPECT_EQ(pane->treeTag, QStringLiteral("help"));
  EXPECT_TRUE(browser->locationUrl().contains(QStringLiteral("help.htm")));
}

TEST_F(InfoPaneTest, StoredFileLinksReachOnlyFilesInsideDataf) {
  const QString html = QStringLiteral("file://") + home.filePath(QStringLiteral("HTML/"));
  getOptions().setDBProperty(QStringLiteral("OPT_ARWARNING"), QStringLiteral("0"));
  QStringList viewer;
  pane->openInAR = [&](const QString& path) {
    viewer << path;
    return true;
  };
  // The file really exists, so a refusal comes from where it lies and not from its absence.
  QFile outside(home.filePath(QStringLiteral("outside.pdf")));
  ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
  outside.close();
  // This path looks right as text; its target has to be resolved to see that it leaves dataf/.
  ASSERT_TRUE(QFile::link(outside.fileName(), home.filePath(QStringLiteral("dataf/7link.pdf"))));
  const QString inside = home.filePath(QStringLiteral("dataf/9obrazec.pdf"));
  // Only 9 is acceptable. 8 climbs out, 7 is the symbolic link, 6 is elsewhere, and 5 lies in
  // dataf2/, which a comparison with "dataf" lacking the final slash would let through. Id 4 has
  // no path at all.
  info.storedPaths = {{9, inside},
                      {8, home.filePath(QStringLiteral("dataf/../outside.pdf"))},
                      {7, home.filePath(QStringLiteral("dataf/7link.pdf"))},
                      {6, QStringLiteral("/etc/passwd")},
                      {5, home.filePath(QStringLiteral("dataf2/5.pdf"))}};
  pane->treeTag = QStringLiteral("3");
  for (const char* key : {"loadver", "loadtit"}) {
    for (const qint32 id : {9, 8, 7, 6, 5, 4}) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(key)).arg(id).toStdString());
      viewer.clear();
      info.opened.clear();
      messages.clear();
      EXPECT_TRUE(pane->routeLink(
          browser, html + QStringLiteral("x.htm?%1=%2tp=7#top").arg(QLatin1String(key)).arg(id)));
      const bool version = QLatin1String(key) == QLatin1String("loadver");
      if (id == 9) {
        // A version link opens the file here; a title link hands it on to docNavigate.
        EXPECT_EQ(viewer, version ? QStringList{inside} : QStringList());
        EXPECT_EQ(info.opened, version ? QStringList() : QStringList{"9|D9|7|top||0"});
        EXPECT_TRUE(messages.isEmpty());
      } else {
        EXPECT_TRUE(viewer.isEmpty());
        // Title links are checked here as well, before docNavigate gets them.
        EXPECT_TRUE(info.opened.isEmpty());
        EXPECT_EQ(messages, QStringList{"Не мога да отворя файла.|48|Грешка"});
      }
    }
  }
}

TEST_F(InfoPaneTest, StartPageFollowsTheLastUpdate) {
  pane->webGO(QStringLiteral("info.htm"), QStringLiteral("info"));
  EXPECT_TRUE(pane->bInfoPageLoaded);
  QString body = browser->bodyHtml();
  // No update recorded: the block is shown without its markers; the new-documents block is in.
  EXPECT_FALSE(body.contains(QStringLiteral("[startexp]"), Qt::CaseInsensitive));
  EXPECT_TRUE(body.contains(QStringLiteral("UpdateInet")));
  EXPECT_TRUE(body.contains(QStringLiteral("<A href=\"newwin\">Ново</A>")));
  EXPECT_FALSE(body.contains(QStringLiteral("[myfont]")));
  EXPECT_TRUE(main.mainWindow.windowTitle().contains(QStringLiteral("актуален към ДВ, бр. 40")));

  // Taken from the clock, so the update counts as recent on whatever day the test runs.
  const QString today = encodeDate(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
  ASSERT_TRUE(getOptions().DB().ExecNonQuery(
      QStringLiteral("INSERT INTO us VALUES (1, 'u1', '%1', '%1', '')").arg(today), true, 0));
  pane->webGO(QStringLiteral("info.htm"), QString());
  body = browser->bodyHtml();
  // A recent update removes the whole block between the markers, while the new-documents block
  // stays.
  EXPECT_FALSE(body.contains(QStringLiteral("UpdateInet")));
  EXPECT_TRUE(body.contains(QStringLiteral("Нови документи")));

  // Blank names do nothing and keep the tag.
  pane->webGO(QStringLiteral("   "), QStringLiteral("help"));
  EXPECT_EQ(pane->treeTag, QStringLiteral("info"));
}

}  // namespace
