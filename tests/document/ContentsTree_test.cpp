// The contents tree: keys and tags of the nodes, the root text, skipped orphans, the empty cases
// and the selection of a position in tree and page.
#include <QApplication>
#include <QTreeWidget>

#include "DocTestDb.h"
#include "WebBrowser.h"
#include "cContentsTree.h"

namespace {

// Qt widgets need a QApplication before the first of them is built. The static local makes one on
// the first call and shares it between the tests. QApplication keeps references to argc and argv,
// so these are static too and outlive it.
QApplication& app() {
  static int argc = 1;
  static char name[] = "ContentsTree_test";
  static char* argv[] = {name, nullptr};
  static QApplication a(argc, argv);
  return a;
}

// The first string is empty because the tree needs no rows in the shared tables. Rows 10 to 13
// form a sound tree; 14 names an element that doesn't exist, 15 a parent that doesn't exist, and
// 30 belongs to version 2. The \x7F escape ends before "з", which is no hex digit.
QStringList treeSql() {
  return {QString(),
          QStringLiteral("INSERT INTO de1 VALUES (1, 1, 'top', '', 'ЗАКОН\x7Fза теста', '1');"
                         "INSERT INTO de1 VALUES (2, 1, 'Глава 1', 'Общи', '', '3');"
                         "INSERT INTO de1 VALUES (3, 1, 'Чл. 1', '', 'т', '5');"
                         "INSERT INTO de1 VALUES (4, 1, 'Чл. 2', '', 'т', '5');"
                         "INSERT INTO ds1 VALUES (10, 1, 1, 0);"
                         "INSERT INTO ds1 VALUES (11, 1, 2, 10);"
                         "INSERT INTO ds1 VALUES (12, 1, 3, 11);"
                         "INSERT INTO ds1 VALUES (13, 1, 4, 11);"
                         "INSERT INTO ds1 VALUES (14, 1, 99, 10);"
                         "INSERT INTO ds1 VALUES (15, 1, 4, 77);"
                         "INSERT INTO ds1 VALUES (30, 2, 1, 0);")};
}

// The application reference must stay above the tree: members are built in order, and a
// QTreeWidget can't be made without the application.
class ContentsTree : public ::testing::Test {
 protected:
  QApplication& a = app();
  DocDb fx{treeSql()};
  QTreeWidget tree;
};

}  // namespace

// Key and tag both come from the ds id, "N11" and "11" for the chapter, but the root's tag is
// "top", the name of its anchor in the page. A row with a missing element keeps its place with an
// empty text, whereas a row with a missing parent is dropped. The 0x7F in the root's title comes
// out as a space.
TEST_F(ContentsTree, KeysTagsAndTexts) {
  ASSERT_TRUE(cContentsTree::buildTree(&tree, fx.db, 1, 1));
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree.topLevelItem(0);
  EXPECT_EQ(root->text(0), "ЗАКОН за теста");
  EXPECT_EQ(cContentsTree::nodeKey(root), "N10");
  EXPECT_EQ(cContentsTree::nodeTag(root), "top");
  EXPECT_TRUE(root->isExpanded());
  ASSERT_EQ(root->childCount(), 2);  // the chapter and the row whose element is missing
  QTreeWidgetItem* chapter = root->child(0);
  EXPECT_EQ(chapter->text(0), "Глава 1");
  EXPECT_EQ(cContentsTree::nodeKey(chapter), "N11");
  EXPECT_EQ(cContentsTree::nodeTag(chapter), "11");
  ASSERT_EQ(chapter->childCount(), 2);
  EXPECT_EQ(chapter->child(1)->text(0), "Чл. 2");
  EXPECT_EQ(cContentsTree::nodeTag(chapter->child(1)), "13");
  QTreeWidgetItem* missing = root->child(1);
  EXPECT_EQ(cContentsTree::nodeKey(missing), "N14");
  EXPECT_EQ(missing->text(0), "");
  EXPECT_EQ(cContentsTree::findNode(&tree, 15), nullptr);  // parent 77 does not exist
  EXPECT_EQ(cContentsTree::findNode(&tree, 13), chapter->child(1));
  EXPECT_EQ(cContentsTree::findNode(&tree, 30), nullptr);  // another version's row
}

// The two empty results differ: file 0 returns true and leaves the old node, a version without
// rows returns false and clears the tree.
TEST_F(ContentsTree, EmptyCases) {
  tree.addTopLevelItem(new QTreeWidgetItem(QStringList("стар")));
  EXPECT_TRUE(cContentsTree::buildTree(&tree, fx.db, 1, 0));  // no element file: untouched
  EXPECT_EQ(tree.topLevelItemCount(), 1);
  EXPECT_FALSE(cContentsTree::buildTree(&tree, fx.db, 9, 1));  // no structure rows
  EXPECT_EQ(tree.topLevelItemCount(), 0);
}

TEST_F(ContentsTree, SelectTreeid) {
  ASSERT_TRUE(cContentsTree::buildTree(&tree, fx.db, 1, 1));
  WebBrowser browser;
  // Has an anchor for row 12 but none for 10 or 11; the checks below look at the tree's selection,
  // not at the page's position.
  browser.setBodyHtml("<A name=top> &nbsp;</A><P>x</P><A name=\"12\">a</A><P>y</P>");
  cContentsTree::SelectTreeid(&tree, &browser, "12");
  ASSERT_NE(tree.currentItem(), nullptr);
  EXPECT_EQ(cContentsTree::nodeKey(tree.currentItem()), "N12");
  // None of these may move the selection: "30" and "999" have no node, and "1x" is not a number.
  // "top" is the root's tag, yet the root is selected by its id, "10".
  for (const char* unchanged : {"top", "", "30", "999", "1x"}) {
    cContentsTree::SelectTreeid(&tree, &browser, unchanged);
    EXPECT_EQ(cContentsTree::nodeKey(tree.currentItem()), "N12") << unchanged;
  }
  cContentsTree::SelectTreeid(&tree, &browser, "10");  // the root: its anchor is "top"
  EXPECT_EQ(cContentsTree::nodeKey(tree.currentItem()), "N10");
  cContentsTree::SelectTreeid(&tree, nullptr, "11");  // no page: the tree still follows
  EXPECT_EQ(cContentsTree::nodeKey(tree.currentItem()), "N11");
}
