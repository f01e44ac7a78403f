// The windows of links from and to a document: their trees, opening, paging, and the stored
// geometry of the links-to window.
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include "InfoTestEnv.h"
#include "Twips.h"
#include "frmPrepratki.h"
#include "frmToPrepratki.h"

namespace {

// Walks the tree depth first, collapsed branches included, and returns the first item whose key in
// column 0 matches. Callers use the result without a null check, so a key that is absent crashes
// the test instead of failing an expectation.
QTreeWidgetItem* find(QTreeWidget* tree, const QString& key) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->data(0, Qt::UserRole).toString() == key) return *it;
  return nullptr;
}

// Flattens the tree to its keys in display order, parents before children, so one list comparison
// checks content and order. An item without a key becomes "-", which makes the keyless item under
// an act not yet expanded in the links-to tree visible.
QStringList keys(QTreeWidget* tree) {
  QStringList out;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    const QString key = (*it)->data(0, Qt::UserRole).toString();
    out << (key.isEmpty() ? QStringLiteral("-") : key);
  }
  return out;
}

using LinksFromTest = InfoEnv;

// Version 11 places elements 100 and 101, so the el rows that start there count: two labels in act
// 2 and the top of document 3. The rows that start from elements 301 and 202 add no node, as this
// version does not place them.
TEST_F(LinksFromTest, ListsTargetActsElementsAndDocuments) {
  auto* w = new frmPrepratki;
  w->dvi = 11;
  w->myId = 5;
  ASSERT_TRUE(w->Form_Load());
  // The label with an apostrophe is found like any other.
  EXPECT_EQ(keys(w->tvwPrepratki()), (QStringList{"LAWS", "T2", "E2000", "E2001", "OTHER", "D3"}));
  EXPECT_EQ(find(w->tvwPrepratki(), QStringLiteral("E2001"))->text(0),
            QStringLiteral("чл. O'Brien Особен"));
  EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("(ДВ бр. 23 от ")));
  EXPECT_FALSE(w->cmdOpen()->isEnabled());

  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  QTreeWidget* tree = w->tvwPrepratki();
  // visualItemRect gives no usable rectangle for an item under a collapsed parent, so the tree is
  // expanded before the clicks are aimed.
  tree->expandAll();
  QTreeWidgetItem* element = find(tree, QStringLiteral("E2000"));
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(element).center());
  EXPECT_TRUE(w->cmdOpen()->isEnabled());
  QTest::mouseClick(w->cmdOpen(), Qt::LeftButton);
  QTreeWidgetItem* doc = find(tree, QStringLiteral("D3"));
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(doc).center());
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(doc).center());
  // Exactly two openings are recorded: the element through the button and the document through the
  // double click. The single click before it just selects. The last field, 5, is the window's
  // myId, handed on with what it opens.
  EXPECT_EQ(info.opened, (QStringList{"21|V21|1|2000||5", "3|D3|4|top||5"}));
  // A group heading has nothing to open, so selecting it must disable the button that the document
  // had enabled.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                    tree->visualItemRect(find(tree, QStringLiteral("LAWS"))).center());
  EXPECT_FALSE(w->cmdOpen()->isEnabled());

  QPointer<frmPrepratki> alive(w);
  QTest::mouseClick(w->cmdExit(), Qt::LeftButton);
  // A deferred delete waits for an event loop, and none runs here, so the pending deletions are
  // delivered by hand before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
}

TEST_F(LinksFromTest, NoLinksAndMissingVersions) {
  auto* w = new frmPrepratki;
  w->dvi = 51;
  ASSERT_TRUE(w->Form_Load());
  EXPECT_EQ(keys(w->tvwPrepratki()), QStringList{"NONE"});
  delete w;

  // No dv row has id 999, so loading fails. The window then arranges its own deletion, which is
  // why the test doesn't delete it.
  QPointer<frmPrepratki> gone(new frmPrepratki);
  gone->dvi = 999;
  EXPECT_FALSE(gone->Form_Load());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(gone.isNull());
}

class LinksToTest : public InfoEnv {
 protected:
  // Act 2 also gets 21 referring acts of its own in file 3, for paging.
  QStringList docFiles() const override {
    QStringList files = infoDocFiles();
    QString file0 = files[0];
    QString file3;
    // With i = 0 this makes act 500, its version 5000 and link 100 from element 500 of file 3 to
    // act 2. Together with act 1 that is 22 referring acts: one full page of 20 and a second of 2.
    // The zero-padded titles sort in the same order as the ids.
    for (int i = 0; i < 21; ++i) {
      const int id = 500 + i;
      file0 += QStringLiteral("INSERT INTO dt VALUES (%1, 1, 'Акт %2', '', '', 'bxqx6', %3, 3);\n")
                   .arg(id)
                   .arg(i, 2, 10, QLatin1Char('0'))
                   .arg(id * 10);
      file0 +=
          QStringLiteral("INSERT INTO dv VALUES (%1, %2, 1, 'bxqx6', '');\n").arg(id * 10).arg(id);
      file0 += QStringLiteral("INSERT INTO el VALUES (%1, 3, %2, '', 2, 'top', '');\n")
                   .arg(100 + i)
                   .arg(id);
      file3 += QStringLiteral("INSERT INTO de3 VALUES (%1, %1, 'top', 'Акт', '', '1');\n").arg(id);
    }
    files[0] = file0;
    files << file3;
    return files;
  }
  // Removes any geometry the shipped user database holds for this window, so the first load has to
  // fall back on the design values.
  QString userSql() const override {
    return QStringLiteral("DELETE FROM Settings WHERE Key LIKE 'ToPrepratki%';");
  }
};

TEST_F(LinksToTest, FirstOpenOnAFreshUserDatabaseStoresItsGeometry) {
  auto* w = new frmToPrepratki;
  w->dvi = 21;
  ASSERT_TRUE(w->Form_Load());
  // Design geometry, the top lowered to 2000.
  EXPECT_EQ(w->y(), 2000 / 15);
  EXPECT_EQ(w->width(), 10905 / 15);
  w->unloadWindow();
  EXPECT_EQ(getOptions().DBProperty(QStringLiteral("ToPrepratki_WidTH")), QStringLiteral("10905"));
  // 2000 is not a multiple of 15, so its trip through whole pixels can lose the remainder, and the
  // expected value takes the same trip. The width, 10905 = 727 * 15, comes back unchanged.
  EXPECT_EQ(getOptions().DBProperty(QStringLiteral("ToPrepratki_TOP")),
            QString::number(Twips::fromPx(Twips::toPx(2000))));
  // Values beyond 16 bits are kept as they are.
  getOptions().setDBProperty(QStringLiteral("ToPrepratki_WidTH"), QStringLiteral("40005"));
  getOptions().setDBProperty(QStringLiteral("ToPrepratki_LEFT"), QStringLiteral("-500"));
  auto* again = new frmToPrepratki;
  again->dvi = 21;
  ASSERT_TRUE(again->Form_Load());
  EXPECT_EQ(again->width(), 40005 / 15);
  // A place left of the screen comes back inside it.
  EXPECT_EQ(again->frameGeometry().x(), again->screen()->availableGeometry().x());
  delete again;
}

// Covers the links-to window from paging through lazy expansion to opening. The order matters: act
// 1 is on the second page, so the expansion and opening steps work there, before the test pages
// back.
TEST_F(LinksToTest, ActsPageExpandAndOpen) {
  auto* w = new frmToPrepratki;
  w->dvi = 21;
  w->myId = 7;
  ASSERT_TRUE(w->Form_Load());
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  QTreeWidget* laws = w->tvwLawPrepratki();
  ASSERT_EQ(laws->topLevelItemCount(), 20);
  EXPECT_EQ(laws->topLevelItem(0)->data(0, Qt::UserRole).toString(), QStringLiteral("T500"));
  EXPECT_TRUE(w->cmdLawRight()->isEnabled());
  EXPECT_FALSE(w->cmdLawLeft()->isEnabled());
  EXPECT_EQ(keys(w->tvwDocPrepratki()), QStringList{"D3"});
  EXPECT_FALSE(w->cmdDocRight()->isEnabled());

  // Act 1 refers from two element files: listed once, the window stays.
  QTest::mouseClick(w->cmdLawRight(), Qt::LeftButton);
  EXPECT_EQ(w->lLawOffset, 20);
  EXPECT_EQ(keys(laws), (QStringList{"T520", "-", "T1", "-"}));
  EXPECT_FALSE(w->cmdLawRight()->isEnabled());
  EXPECT_TRUE(w->cmdLawLeft()->isEnabled());
  EXPECT_EQ(keys(w->tvwDocPrepratki()), QStringList{"D3"});  // the other tree is left alone

  QTreeWidgetItem* act = find(laws, QStringLiteral("T1"));
  laws->scrollToItem(act);
  // Expanding replaces the act's keyless child with its versions, and expanding a version below
  // brings in its elements.
  laws->expandItem(act);
  EXPECT_EQ(act->childCount(), 1);
  QTreeWidgetItem* version = act->child(0);
  EXPECT_EQ(version->data(0, Qt::UserRole).toString(), QStringLiteral("V11"));
  EXPECT_EQ(version->text(0).left(9), QStringLiteral("ДВ бр. 23"));
  laws->expandItem(version);
  // Links 1 and 2 both start from element 101, yet it is listed once. Its key joins the ds1 row,
  // 1001, and the version, 11.
  ASSERT_EQ(version->childCount(), 1);
  QTreeWidgetItem* element = version->child(0);
  EXPECT_EQ(element->data(0, Qt::UserRole).toString(), QStringLiteral("E1001|11"));
  EXPECT_EQ(element->text(0), QStringLiteral("чл. 1 Предмет"));
  // Expanding again repeats the expansion signal. The children must survive it, as the element
  // pointer taken above is clicked below.
  laws->collapseItem(act);
  laws->expandItem(act);
  EXPECT_EQ(act->childCount(), 1);  // a second expansion adds nothing

  laws->setFocus();
  QTest::mouseClick(laws->viewport(), Qt::LeftButton, {}, laws->visualItemRect(element).center());
  QTest::mouseClick(w->cmdLawOpen(), Qt::LeftButton);
  QTest::mouseClick(laws->viewport(), Qt::LeftButton, {}, laws->visualItemRect(act).center());
  QTest::mouseClick(w->cmdLawOpen(), Qt::LeftButton);
  // An element opens the version at its own row, 1001. The act itself opens version 11, the one
  // its dt row names, at "top".
  EXPECT_EQ(info.opened, (QStringList{"11|V11|1|1001||7", "11|V11|1|top||7"}));

  // The first click goes from offset 20 back to 0. The second must change nothing, so the offset
  // can't become negative.
  QTest::mouseClick(w->cmdLawLeft(), Qt::LeftButton);
  QTest::mouseClick(w->cmdLawLeft(), Qt::LeftButton);
  EXPECT_EQ(w->lLawOffset, 0);
  EXPECT_EQ(laws->topLevelItemCount(), 20);
  delete w;
}

}  // namespace
