// Watched articles: the store's adding and change marking over fixture files, and the watch
// list and picker windows driven by clicks and keys.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "PersonalFixture.h"
#include "QtTestApp.h"
#include "TestWindows.h"
#include "WatchedChanges.h"
#include "cKeyedTree.h"
#include "cTypeAhead.h"
#include "frmNabliuda.h"
#include "frmNabliudavani.h"
#include "modFunctions.h"

namespace {

// Initialising this namespace-scope pointer registers the environment before main runs the tests.
// GoogleTest owns and deletes the object, so nothing here frees it.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtTestApp("watches_test"));

// Act 1 (element file 1) with versions 10 and 11: article 1 unchanged (element 100), article 2
// reworded (101 in version 10, 102 in version 11). Act 2 in file 2 shares element id 100.
// Act 3 is a code with one version; act 4 is a decision.
QStringList docFiles() {
  // The order matters: the first script fills the tables of titles, versions and watches, the next
  // two fill element files 1 and 2. In a dt row the last two values are the act's latest version
  // and its element file, so act 1 carries 11 and 1, and act 2 carries 21 and 2.
  return {
      QStringLiteral("INSERT INTO dt VALUES (1, 1, 'ЗАКОН ЗА ДАНЪЦИТЕ', '', '', '', 11, 1);"
                     "INSERT INTO dt VALUES (2, 1, 'Наредба за таксите', '', '', '', 21, 2);"
                     "INSERT INTO dt VALUES (3, 1, 'КОДЕКС НА ТРУДА', '', '', '', 31, 1);"
                     "INSERT INTO dt VALUES (4, 5, 'Решение по закон', '', '', '', 4, 1);"
                     "INSERT INTO dv VALUES (10, 1, 1, 'bxqx6', ''); INSERT INTO dv VALUES (11, 1, "
                     "2, 'bxyux', '');"
                     "INSERT INTO dv VALUES (21, 2, 3, 'bxyux', ''); INSERT INTO dv VALUES (31, 3, "
                     "4, 'bxyux', '');"),
      QStringLiteral(
          "INSERT INTO de1 VALUES (100, 1, 'Чл. 1', '', 'Старият и новият текст на чл. 1', '5');"
          "INSERT INTO de1 VALUES (101, 1, 'Чл. 2', '', 'Стар текст на чл. 2', '5');"
          "INSERT INTO de1 VALUES (102, 1, 'Чл. 2', '', 'Нов текст на чл. 2', '5');"
          "INSERT INTO de1 VALUES (103, 1, '', '', 'Без номер', '5');"
          "INSERT INTO de1 VALUES (300, 3, 'Чл. 7', '', 'Кодекс', '6');"
          "INSERT INTO ds1 VALUES (NULL, 10, 100, 0); INSERT INTO ds1 VALUES (NULL, 10, 101, 0);"
          "INSERT INTO ds1 VALUES (NULL, 11, 100, 0); INSERT INTO ds1 VALUES (NULL, 11, 102, 0);"
          "INSERT INTO ds1 VALUES (NULL, 11, 103, 0); INSERT INTO ds1 VALUES (NULL, 31, 300, 0);"),
      QStringLiteral("INSERT INTO de2 VALUES (100, 2, 'Чл. 1', '', 'Такса', '5');"
                     "INSERT INTO ds2 VALUES (NULL, 21, 100, 0);")};
}

// Each test first calls build() with its starting watches, then acts through the store functions
// or the windows, and compares the nd table with what watches() returns.
class Watches : public PersonalTest {
 protected:
  // Takes the starting nd rows as SQL and may be given an empty string for no watches. They are
  // appended to the first script, since nd lives beside dt and dv and not in an element file.
  void build(const QString& ndRows) {
    buildUserDb();
    QStringList files = docFiles();
    files[0] += ndRows;
    buildDocDb(files);
  }
  // Gives one string per watch, such as "1|11|100|N": act, version, element and change mark.
  // Ordering by id keeps the rows in the order they were inserted.
  QStringList watches() {
    return docRows(QStringLiteral("SELECT tid, vid, cid, ch FROM nd ORDER BY id"));
  }
  // Reads the items in display order and adds " [b]" to bold ones, so one comparison checks the
  // order, the text and the highlighting together.
  static QStringList texts(cKeyedTree* list) {
    QStringList out;
    for (QTreeWidgetItem* i : list->itemsInOrder())
      out << i->text(0) + (cKeyedTree::isBold(i) ? QStringLiteral(" [b]") : QString());
    return out;
  }
  // Sends a real mouse click to the first item with this text, with or without the "! " change
  // mark. The position comes from the item's visible rectangle, so the list has to be shown first.
  static void click(cKeyedTree* list, const QString& text) {
    for (QTreeWidgetItem* i : list->itemsInOrder()) {
      if (i->text(0) != text && i->text(0) != QStringLiteral("! ") + text) continue;
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(i).center());
      return;
    }
    // This records a failure but does not stop the test, so the checks after a missed click still
    // run and may fail as well.
    ADD_FAILURE() << "no item " << text.toStdString();
  }
};

TEST_F(Watches, AddingKeepsOneWatchPerElementAndMovesItToTheNewerVersion) {
  build(QStringLiteral("INSERT INTO nd VALUES (NULL, 2, 21, 100, 'N');"));
  struct Case {
    qint32 vid, cid;
    bool stored;
  };
  // Version 10 is no act's latest; 103 has no label; 999 does not exist.
  const Case cases[] = {{11, 100, true},  {11, 100, true},  {10, 101, false},
                        {11, 103, false}, {11, 999, false}, {11, 102, true}};
  // The second 11/100 also answers true, although it adds no row: true means the element is
  // watched, not that a row was inserted.
  for (const Case& c : cases) EXPECT_EQ(addWatch(c.vid, c.cid), c.stored) << c.vid << "/" << c.cid;
  // The other act's element 100 in file 2 stays watched.
  EXPECT_EQ(watches(), (QStringList{"2|21|100|N", "1|11|100|N", "1|11|102|N"}));

  // An older watch of an unchanged element moves to the newer version and starts afresh.
  getOptions().DB().ExecNonQuery(QStringLiteral("UPDATE nd SET vid=5, ch='Y' WHERE cid=102"));
  EXPECT_TRUE(addWatch(11, 102));
  EXPECT_EQ(watches(), (QStringList{"2|21|100|N", "1|11|100|N", "1|11|102|N"}));
}

TEST_F(Watches, MarkingFindsMissingElementsAndLeavesFailedLookUpsAlone) {
  build(QStringLiteral(
      "INSERT INTO nd VALUES (NULL, 1, 10, 100, 'N');"     // still in version 11
      "INSERT INTO nd VALUES (NULL, 1, 10, 101, 'N');"     // reworded
      "INSERT INTO nd VALUES (NULL, 9, 90, 900, 'N');"     // act removed
      "INSERT INTO nd VALUES (NULL, 2, 21, 100, 'Y');"));  // already marked, present again
  // True means at least one watch is marked. Element 100 is still listed under version 11 and
  // stays N, while 101 is listed only under version 10 and turns to Y.
  EXPECT_TRUE(checkWatchedChanges());
  EXPECT_EQ(watches(), (QStringList{"1|10|100|N", "1|10|101|Y", "9|90|900|Y", "2|21|100|Y"}));
  // Marked again on every run while the element stays missing.
  EXPECT_TRUE(checkWatchedChanges());

  // A structure table that cannot be read counts for nothing.
  getOptions().DB().ExecNonQuery(QStringLiteral("DELETE FROM nd WHERE ch='Y'"));
  // The one row left now points at 101, which the run above marked as changed. If the failed read
  // were taken for a missing element, this row would turn to Y.
  getOptions().DB().ExecNonQuery(QStringLiteral("UPDATE nd SET vid=10, cid=101"));
  // The last argument names the element file, because ds1 is in file 1 and not beside nd.
  getOptions().DB().ExecNonQuery(QStringLiteral("DROP TABLE ds1"), true, 1);
  EXPECT_FALSE(checkWatchedChanges());
  EXPECT_EQ(watches(), QStringList{"1|10|101|N"});
}

TEST_F(Watches, NoWatchesOrNoTableAnswerFalse) {
  build(QString());
  EXPECT_FALSE(checkWatchedChanges());
  getOptions().DB().ExecNonQuery(QStringLiteral("DROP TABLE nd"));
  EXPECT_FALSE(checkWatchedChanges());
  // The pair 11/100 is accepted when the table exists, so only the dropped table can cause this
  // refusal.
  EXPECT_FALSE(addWatch(11, 100));
}

TEST_F(Watches, ThePickerAddsWatchesThatTheListMarksAfterAChange) {
  build(QString());
  auto* list = dynamic_cast<frmNabliudavani*>(main->loadWindow(QStringLiteral("frmNabliudavani")));
  ASSERT_NE(list, nullptr);
  // Opened from a document window on the act's latest version: the picker comes at once.
  list->setTDVerId(11);
  QStringList acts, articles, messages;
  // Connected before the window is shown, so the signal cannot be missed. The lambdas write to
  // locals of this test by reference, which is why the test waits for their results further down.
  QObject::connect(list, &frmNabliudavani::pickerShown, [&](QWidget* w) {
    auto* picker = qobject_cast<frmNabliuda*>(w);
    // The zero timer puts the clicks off until the event loop runs again, after the signal handler
    // has returned. With the picker as context, the call is dropped if the picker is destroyed
    // first.
    QTimer::singleShot(0, picker, [&, picker] {
      // A failed ASSERT here leaves only the lambda. The messages then stay empty and the wait in
      // the test body reports the failure.
      ASSERT_TRUE(QTest::qWaitFor([&] { return picker->lstNAllDocs->topLevelItemCount() > 0; }));
      acts = texts(picker->lstNAllDocs);
      QTreeWidgetItem* chosen = picker->lstNAllDocs->currentItem();
      ASSERT_NE(chosen, nullptr);
      EXPECT_EQ(chosen->text(0), QStringLiteral("ЗАКОН ЗА ДАНЪЦИТЕ"));
      // The act of version 11 is preselected, but its articles are listed only after a click.
      EXPECT_EQ(picker->lstAllChlens->topLevelItemCount(), 0);
      click(picker->lstNAllDocs, QStringLiteral("ЗАКОН ЗА ДАНЪЦИТЕ"));
      articles = texts(picker->lstAllChlens);
      click(picker->lstAllChlens, QStringLiteral("Чл. 1"));
      // The Ctrl key adds the second article to the selection; a plain click would replace the
      // first one.
      QTest::mouseClick(
          picker->lstAllChlens->viewport(), Qt::LeftButton, Qt::ControlModifier,
          picker->lstAllChlens->visualItemRect(picker->lstAllChlens->topLevelItem(1)).center());
      // It has to exist before the button is pressed, so that it catches the message box the click
      // brings up.
      MsgAnswerer ok;
      QTest::mouseClick(picker->cmdWatch, Qt::LeftButton);
      messages = ok.texts;
      QTest::mouseClick(picker->cmdExit, Qt::LeftButton);
    });
  });
  ASSERT_TRUE(TestWindows::showActive(list));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }));
  // The titles are sorted, not in id order, and the decision, act 4, is left out.
  EXPECT_EQ(acts, (QStringList{"ЗАКОН ЗА ДАНЪЦИТЕ", "КОДЕКС НА ТРУДА", "Наредба за таксите"}));
  // Element 103 belongs to version 11 too, but it has no label and so is not offered.
  EXPECT_EQ(articles, (QStringList{"Чл. 1", "Чл. 2"}));
  EXPECT_EQ(messages, QStringList{"Избраните членове, бяха добавени за наблюдение."});
  EXPECT_EQ(watches(), (QStringList{"1|11|100|N", "1|11|102|N"}));
  // The version returns to 0 once the window has finished with the picker, so the steps below do
  // not overlap with it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->tDVerId == 0; }));

  // An update rewords article 2 again: the marking finds it, the list shows "! " in bold.
  getOptions().DB().ExecNonQuery(QStringLiteral("DELETE FROM ds1 WHERE eid=102"), true, 1);
  {
    MsgAnswerer told;
    runWatchedChangesCheck();
    EXPECT_EQ(told.texts, QStringList{"Има изменения в наблюдаваните от вас членове."});
  }
  // The window was filled before the marking, so it has to be filled again to show the change.
  list->fillDocs(true, list->lstNDocuments);
  // Two rows share the title: it is listed once, from either of them.
  ASSERT_EQ(list->lstNDocuments->topLevelItemCount(), 1);
  EXPECT_TRUE(
      list->lstNDocuments->topLevelItem(0)->text(0).endsWith(QStringLiteral("ЗАКОН ЗА ДАНЪЦИТЕ")));
  EXPECT_FALSE(list->cmdSpriNabl->isEnabled());
  click(list->lstNDocuments, QStringLiteral("ЗАКОН ЗА ДАНЪЦИТЕ"));
  EXPECT_EQ(texts(list->lstChlens), (QStringList{"Чл. 1", "! Чл. 2 [b]"}));
  EXPECT_TRUE(list->cmdSpriNabl->isEnabled());
  click(list->lstChlens, QStringLiteral("Чл. 1"));
  EXPECT_EQ(list->txtOld->toPlainText(), QStringLiteral("Старият и новият текст на чл. 1"));
  EXPECT_EQ(list->txtNew->toPlainText(), QStringLiteral("Няма промяна"));
  click(list->lstChlens, QStringLiteral("! Чл. 2"));
  EXPECT_EQ(list->txtOld->toPlainText(), QStringLiteral("Нов текст на чл. 2"));
  // No element labelled "Чл. 2" is left in version 11, so there is no new text. An unchanged
  // article gives a message instead.
  EXPECT_EQ(list->txtNew->toPlainText(), QString());

  // A chosen article, the first too, is stopped alone; untouched, the whole version goes.
  click(list->lstChlens, QStringLiteral("Чл. 1"));
  MsgAnswerer ok;
  QTest::mouseClick(list->cmdSpriNabl, Qt::LeftButton);
  EXPECT_EQ(watches(), QStringList{"1|11|102|Y"});
  EXPECT_EQ(texts(list->lstChlens), QStringList{"! Чл. 2 [b]"});
  // The list was refilled after the first stop and no article is chosen now, so this press removes
  // what is left of the version.
  QTest::mouseClick(list->cmdSpriNabl, Qt::LeftButton);
  EXPECT_EQ(watches(), QStringList());
  // Index 1 is the second message, after the one for the single article. If it never came, value()
  // gives an empty string and the comparison fails without a crash.
  EXPECT_EQ(ok.texts.value(1),
            QStringLiteral("Всички членове и параграфи на избраният документ бяха премахнати от "
                           "наблюдаваните."));
  EXPECT_EQ(list->lstNDocuments->topLevelItemCount(), 0);
}

TEST_F(Watches, AnArticleMarkedByAnUpdateShowsItsLatestTextInTheListAsItStands) {
  build(QStringLiteral("INSERT INTO nd VALUES (NULL, 1, 10, 101, 'N');"));
  auto* list = dynamic_cast<frmNabliudavani*>(main->loadWindow(QStringLiteral("frmNabliudavani")));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(TestWindows::showActive(list));
  click(list->lstNDocuments, QStringLiteral("ЗАКОН ЗА ДАНЪЦИТЕ"));
  ASSERT_EQ(texts(list->lstChlens), QStringList{"Чл. 2"});
  // The update marks the watch while the list still shows it unmarked.
  {
    MsgAnswerer told;
    runWatchedChangesCheck();
  }
  ASSERT_EQ(watches(), QStringList{"1|10|101|Y"});
  // The item still has no "! ", yet the click has to show the new wording: 101 from version 10 as
  // old, and 102, with the same label in version 11, as new.
  click(list->lstChlens, QStringLiteral("Чл. 2"));
  EXPECT_EQ(list->txtOld->toPlainText(), QStringLiteral("Стар текст на чл. 2"));
  EXPECT_EQ(list->txtNew->toPlainText(), QStringLiteral("Нов текст на чл. 2"));
}

TEST_F(Watches, ThePickerNamesTheArticlesItCouldNotStore) {
  build(QString());
  auto* list = dynamic_cast<frmNabliudavani*>(main->loadWindow(QStringLiteral("frmNabliudavani")));
  // The picker is on the stack with the list window as parent, so it is destroyed first and
  // detaches itself from that parent.
  frmNabliuda picker(list);
  picker.show();
  // Called directly, with no wait after it, so the acts have to be in the list when it returns.
  picker.activated();
  click(picker.lstNAllDocs, QStringLiteral("КОДЕКС НА ТРУДА"));
  picker.lstAllChlens->selectAll();
  // The watch table is gone: nothing can be stored.
  getOptions().DB().ExecNonQuery(QStringLiteral("DROP TABLE nd"));
  MsgAnswerer ok;
  picker.cmdWatch_Click();
  EXPECT_EQ(ok.texts, QStringList{"Следните членове не бяха добавени за наблюдение: Чл. 7."});
  // The article list is emptied even when nothing was stored.
  EXPECT_EQ(picker.lstAllChlens->topLevelItemCount(), 0);
}

TEST_F(Watches, TypeAheadSelectsByPrefixAndListsTheArticlesWhenTheTimeRunsOut) {
  build(
      QStringLiteral("INSERT INTO nd VALUES (NULL, 1, 11, 100, 'N');"
                     "INSERT INTO nd VALUES (NULL, 3, 31, 300, 'N');"));
  auto* list = dynamic_cast<frmNabliudavani*>(main->loadWindow(QStringLiteral("frmNabliudavani")));
  ASSERT_TRUE(TestWindows::showActive(list));
  list->lstNDocuments->setFocus();
  // A short interval set before typing keeps the wait for the timer brief.
  list->typeAhead->timer()->setInterval(50);
  // Typed in lower case, the letters still match the capital title, and the prefix is kept as
  // "КО".
  typeText(list->lstNDocuments, QStringLiteral("ко"));
  ASSERT_NE(list->lstNDocuments->currentItem(), nullptr);
  EXPECT_EQ(list->lstNDocuments->currentItem()->text(0), QStringLiteral("КОДЕКС НА ТРУДА"));
  EXPECT_EQ(list->typeAhead->prefix(), QStringLiteral("КО"));
  // While the prefix is still being typed only the selection moves; the articles follow when the
  // timer fires.
  EXPECT_EQ(list->lstChlens->topLevelItemCount(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->lstChlens->topLevelItemCount() == 1; }));
  EXPECT_TRUE(list->typeAhead->prefix().isEmpty());
  // Esc anywhere closes the window.
  QPointer<frmNabliudavani> guard(list);
  QTest::keyClick(list->lstChlens, Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }));
}

}  // namespace
