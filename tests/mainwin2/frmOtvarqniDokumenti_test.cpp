// The opened-documents window on fixture databases: the purge by the as-of day, the days and the
// nesting under the opener, the titles, Open by the history row, and the empty list.
#include "frmOtvarqniDokumenti.h"

#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include "MainWin2Fixture.h"

namespace {

// The environment belongs to gtest once registered; the constant exists only to make the
// registration run during static initialisation.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// The documents are the same for all tests here, while the history differs, so each test writes
// its own rows into the user database before it calls open(). Opening both purges old rows and
// fills the tree.
class OpenedDocsTest : public MainWin2Test {
 protected:
  void SetUp() override {
    MainWin2Test::SetUp();
    // Document 1 is of type 1 and has version 10; documents 3 and 4 are of type 5 and have none.
    // Ids 998 and 999 are deliberately not present, which lets a test refer to a document without
    // a title.
    buildDocDb(
        QStringLiteral("INSERT INTO dt VALUES (1, 1, 'Закон за счетоводството', '', '', '', 10, 1);"
                       "INSERT INTO dt VALUES (3, 5, 'Решение № 3', '', '', '', 0, 1);"
                       "INSERT INTO dt VALUES (4, 5, 'Указания на ''НАП''', '', '', '', 0, 1);"
                       "INSERT INTO dv VALUES (10, 1, 20, 'bxz65', '');"));
  }
  frmOtvarqniDokumenti* open() {
    win = new frmOtvarqniDokumenti(nullptr);
    EXPECT_TRUE(showActive(win));
    return win;
  }
  // Each node as key "text", children in brackets.
  static QString dump(const QTreeWidgetItem* item) {
    // Works recursively, so the nesting shows as nested brackets: K2 opened from K1 reads as K1
    // "..." [K2 "..."]. An item without children gets no brackets.
    QString out = cTransientDocList::keyOf(item) + " \"" + item->text(0) + "\"";
    if (item->childCount()) {
      QStringList children;
      for (int i = 0; i < item->childCount(); ++i) children << dump(item->child(i));
      out += " [" + children.join(", ") + "]";
    }
    return out;
  }
  QStringList tree() const {
    QStringList out;
    for (int i = 0; i < win->TreeView1->topLevelItemCount(); ++i)
      out << dump(win->TreeView1->topLevelItem(i));
    return out;
  }
  // Nested entries must be made visible first, since only the first day starts expanded.
  void select(const QString& key) { selectNode(win, key); }
  void TearDown() override {
    delete win.data();
    MainWin2Test::TearDown();
  }

  QPointer<frmOtvarqniDokumenti> win;
};

// The limit is the same day one month earlier, across the turn of the year as well. 31 March 2026
// gives 28 February, because February has no 31st.
TEST_F(OpenedDocsTest, PurgeLimitIsOneMonthBeforeTheAsOfDay) {
  const struct {
    QDate asOf;
    QString limit;
  } cases[] = {{QDate(2026, 3, 15), "2026-02-15"},
               {QDate(2026, 1, 10), "2025-12-10"},
               {QDate(2026, 3, 31), "2026-02-28"}};
  for (const auto& c : cases)
    EXPECT_EQ(frmOtvarqniDokumenti::purgeLimit(c.asOf), encodeDate(c.limit));
}

TEST_F(OpenedDocsTest, DaysNestEntriesUnderTheirOpener) {
  const QDate d = QDate::currentDate();
  const QString t = code(d), y = code(d.addDays(-1));
  // The columns are the row's id, the id of the row it was opened from (0 for none), the version
  // or document id, the type and the day. Row 5 names an opener that does not exist and row 7 one
  // that belongs to yesterday; rows 4 and 6 point at documents that are not in the database.
  buildUserDb(QStringLiteral("INSERT INTO od VALUES (1, 0, 10, 1, '%1');"
                             "INSERT INTO od VALUES (2, 1, 3, 5, '%1');"
                             "INSERT INTO od VALUES (3, 0, 4, 5, '%1');"
                             "INSERT INTO od VALUES (4, 2, 998, 5, '%1');"
                             "INSERT INTO od VALUES (5, 77, 4, 5, '%1');"
                             "INSERT INTO od VALUES (6, 0, 999, 5, '%2');"
                             "INSERT INTO od VALUES (7, 6, 3, 5, '%1');")
                  .arg(t, y));
  open();
  // Today's rows without an opener come first, newest first: K3, K1. The rows whose opener is not
  // found in the same day follow, also newest first: K7, K5. K2 hangs under K1 and K4 under K2. An
  // unknown document keeps its row, with nothing after the "> ".
  EXPECT_EQ(tree(),
            (QStringList{"D" + t + " \"" + decodeDate(t, true) +
                             "\" [K3 \"> Указания на 'НАП'\", K1 \"> Закон за счетоводството\" "
                             "[K2 \"> Решение № 3\" [K4 \"> \"]], K7 \"> Решение № 3\", K5 \"> "
                             "Указания на 'НАП'\"]",
                         "D" + y + " \"" + decodeDate(y, true) + "\" [K6 \"> \"]"}));
  // Just the newest day is expanded at opening.
  EXPECT_TRUE(win->TreeView1->topLevelItem(0)->isExpanded());
  EXPECT_FALSE(win->TreeView1->topLevelItem(1)->isExpanded());
  EXPECT_EQ(win->windowTitle(), QStringLiteral("Отваряни документи"));
  EXPECT_FALSE(win->cmdOpen->isEnabled());
  saveShot(win, QStringLiteral("frmOtvarqniDokumenti"));
}

// Rows dated exactly on the limit stay. For the past date 10 January 2026 the limit is 10 December
// 2025, so row 2 is kept and row 1, a day older, is deleted. Rows later than the past date are
// kept too. For today the limit is a month ago, which keeps row 3 and removes both rows of
// December.
TEST_F(OpenedDocsTest, PurgeFollowsTodayOrThePastDate) {
  const struct {
    QString todDate;
    QString kept;
  } cases[] = {{QDate::currentDate().toString("yyyy-MM-dd"), "3,4"}, {"2026-01-10", "2,3,4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.todDate.toStdString());
    // Each case starts from a new history, because the purge of the previous one has deleted rows
    // for good.
    resetOptionsForTesting();
    const QDate today = QDate::currentDate();
    buildUserDb(QStringLiteral("INSERT INTO od VALUES (1, 0, 3, 5, '%1');"
                               "INSERT INTO od VALUES (2, 0, 3, 5, '%2');"
                               "INSERT INTO od VALUES (3, 0, 3, 5, '%3');"
                               "INSERT INTO od VALUES (4, 0, 3, 5, '%4');")
                    .arg(code(QDate(2025, 12, 9)), code(QDate(2025, 12, 10)),
                         code(today.addMonths(-1)), code(today)));
    // Must be set before open(), since the window purges while it opens and takes its as-of day
    // from here.
    main->todDate = c.todDate;
    open();
    // Reads the table itself, not the tree, to prove that the rows are deleted and not merely
    // hidden. The inner query sorts them so that the joined ids compare as text.
    EXPECT_EQ(userValue("SELECT group_concat(id, ',') FROM (SELECT id FROM od ORDER BY id)"),
              c.kept);
    delete win.data();
  }
}

TEST_F(OpenedDocsTest, OpenReopensTheRowsDocumentAndDaysDisableIt) {
  const QString t = code(QDate::currentDate());
  buildUserDb(QStringLiteral("INSERT INTO od VALUES (1, 0, 10, 1, '%1');"
                             "INSERT INTO od VALUES (2, 1, 3, 5, '%1');"
                             "INSERT INTO od VALUES (3, 0, 0, 5, '%1');")
                  .arg(t));
  // Row 1 is of type 1 and reopens version 10 under tag V10; row 2 is an ordinary document and
  // gets tag D3. Row 3 has document id 0 and must lead to no call at all.
  const struct {
    QString key;
    QList<NavigateCall> calls;
  } cases[] = {
      {"K1", {{10, "V10", "1", "top", "", 0}}}, {"K2", {{3, "D3", "5", "top", "", 0}}}, {"K3", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key.toStdString());
    info.calls.clear();
    open();
    // K2 is nested under K1, so its row can be clicked only after expansion.
    win->TreeView1->expandAll();
    select(c.key);
    ASSERT_TRUE(win->cmdOpen->isEnabled());
    // The keyboard onto the day node disables Open; back onto the entry enables it.
    win->TreeView1->setCurrentItem(win->node("D" + t));
    EXPECT_FALSE(win->cmdOpen->isEnabled());
    // Down leads from the day to its first entry, whichever case is running. The wanted entry is
    // therefore selected again before Return.
    QTest::keyClick(win->TreeView1, Qt::Key_Down);
    EXPECT_TRUE(win->cmdOpen->isEnabled());
    select(c.key);
    // Return is sent to the window, not to the button, and must do the same as pressing Open.
    QTest::keyClick(win, Qt::Key_Return);
    EXPECT_EQ(info.calls, c.calls);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A row without a document opens nothing and leaves the list up.
    EXPECT_EQ(win.isNull(), !c.calls.isEmpty());
    // Needed for the case in which the window stays up; in the others the pointer is already null.
    delete win.data();
  }
}

TEST_F(OpenedDocsTest, EmptyHistoryShowsTheEmptyNode) {
  buildUserDb(QString());
  open();
  ASSERT_EQ(win->TreeView1->topLevelItemCount(), 1);
  EXPECT_EQ(dump(win->TreeView1->topLevelItem(0)),
            QStringLiteral("RT \"Не сте отваряли документи досега\""));
  // The placeholder has a key and tag of its own, so it can be told from a day or an entry.
  // Selecting it must leave Open disabled.
  EXPECT_EQ(cTransientDocList::tagOf(win->TreeView1->topLevelItem(0)), QStringLiteral("KN0"));
  select("RT");
  EXPECT_FALSE(win->cmdOpen->isEnabled());
  EXPECT_TRUE(win->isEmptyList());
}

}  // namespace
