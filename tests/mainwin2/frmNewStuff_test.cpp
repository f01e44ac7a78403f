// The new-documents window on a fixture database: the period, the groups by date and issue in
// their order, the entries and their keys, Open and double click, the empty list, and the loss
// of activation that closes it.
#include "frmNewStuff.h"

#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include "MainWin2Fixture.h"

namespace {

// gtest takes ownership of the environment and deletes it. The unnamed namespace lets the other
// test files use the same constant name.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// The window can destroy itself, by Open, by Cancel or when it loses activation. It is therefore
// held in a QPointer, which turns null at that moment and which the tests read as proof that the
// window is gone.
class NewStuffTest : public MainWin2Test {
 protected:
  // Only the user database is built here. The documents database is left to each test, because one
  // of them needs it empty and then absent.
  void SetUp() override {
    MainWin2Test::SetUp();
    buildUserDb(QString());
  }
  // Acts 1 and 2 with versions in and out of the period, other documents, a stored file.
  void buildSample() {
    const QDate today = QDate::currentDate();
    const QString t = code(today), m = code(today.addMonths(-1));
    // These two days lie just outside the period on either side. If today is 15 March 2026, the
    // period is 15 February to 16 March, `before` is 14 February and `later` is 17 March.
    const QString before = code(today.addMonths(-1).addDays(-1)), later = code(today.addDays(2));
    // Of these rows the window is expected to show versions 10, 11 and 20 and documents 4, 5 and
    // 6. Versions 12 and 21 and document 7 fall outside the period. Version 30 is dated today and
    // still must not appear; its document row has 0 where those of documents 1 and 2 have 12 and
    // 20. The doubled quotes are SQL escapes for a single one.
    buildDocDb(QStringLiteral(
                   "INSERT INTO dt VALUES (1, 1, 'Закон за ''данъците''', '', '', '', 12, 1);"
                   "INSERT INTO dt VALUES (2, 1, 'Кодекс на труда', '', '', '', 20, 1);"
                   "INSERT INTO dt VALUES (3, 1, 'Стар закон', '', '', '', 0, 1);"
                   "INSERT INTO dt VALUES (4, 5, 'Решение № 7', '', '', '%1', 0, 1);"
                   "INSERT INTO dt VALUES (5, 7, 'Образец на декларация', '55', '', '%1', 0, 1);"
                   "INSERT INTO dt VALUES (6, 5, 'Отпреди месец', '', '', '%2', 0, 1);"
                   "INSERT INTO dt VALUES (7, 5, 'Отпреди повече', '', '', '%3', 0, 1);"
                   "INSERT INTO dv VALUES (10, 1, 20, '%1', '');"
                   "INSERT INTO dv VALUES (11, 1, 15, '%2', '');"
                   "INSERT INTO dv VALUES (12, 1, 9, '%3', '');"
                   "INSERT INTO dv VALUES (20, 2, 21, '%1', '');"
                   "INSERT INTO dv VALUES (21, 2, 22, '%4', '');"
                   "INSERT INTO dv VALUES (30, 3, 21, '%1', '');")
                   .arg(t, m, before, later));
  }
  // Uses EXPECT because gtest's ASSERT macros return without a value and cannot stand in a
  // function that returns one. The database must be ready before this call.
  frmNewStuff* open() {
    win = new frmNewStuff(nullptr);
    EXPECT_TRUE(showActive(win));
    return win;
  }
  // Renders each group as text, "+" or "-" for expanded or collapsed, and the keys of its direct
  // children, so one comparison covers grouping, order and expansion together.
  QStringList topLevel() const {
    QStringList out;
    for (int i = 0; i < win->TreeView1->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* g = win->TreeView1->topLevelItem(i);
      QStringList children;
      for (int c = 0; c < g->childCount(); ++c) children << cTransientDocList::keyOf(g->child(c));
      out << g->text(0) + (g->isExpanded() ? " +" : " -") + " [" + children.join(',') + "]";
    }
    return out;
  }
  void select(const QString& key) { selectNode(win, key); }
  void TearDown() override {
    // If the window already destroyed itself the pointer is null and delete does nothing.
    // Otherwise it has to go before the base class takes down the main window it works with.
    delete win.data();
    MainWin2Test::TearDown();
  }

  QPointer<frmNewStuff> win;
};

// A month back from a day that the shorter month lacks lands on that month's last day: 31 March
// gives 28 February in 2026 and 29 February in 2024. The upper end is simply the next day, also
// across a year, as 31 December 2026 gives 1 January 2027.
TEST_F(NewStuffTest, PeriodRunsFromTheSameDayLastMonthToTomorrow) {
  const struct {
    QDate today;
    QString from, to;
  } cases[] = {{QDate(2026, 3, 15), "2026-02-15", "2026-03-16"},
               {QDate(2026, 3, 31), "2026-02-28", "2026-04-01"},
               {QDate(2024, 3, 31), "2024-02-29", "2024-04-01"},
               {QDate(2026, 1, 10), "2025-12-10", "2026-01-11"},
               {QDate(2026, 12, 31), "2026-11-30", "2027-01-01"}};
  for (const auto& c : cases) {
    const auto [from, to] = frmNewStuff::period(c.today);
    EXPECT_EQ(from, encodeDate(c.from)) << c.today.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(to, encodeDate(c.to)) << c.today.toString(Qt::ISODate).toStdString();
  }
}

// Within a day, issue 21 comes before issue 20 and the documents without an issue follow; then
// comes the older day in the same manner. Only the first group starts expanded.
TEST_F(NewStuffTest, GroupsByDateAndIssueNewestFirst) {
  buildSample();
  open();
  // The expected captions are built with the same decoding call, so the test holds on whatever day
  // it runs.
  const QString today = decodeDate(code(QDate::currentDate()), true);
  const QString monthAgo = decodeDate(code(QDate::currentDate().addMonths(-1)), true);
  EXPECT_EQ(topLevel(), (QStringList{"ДВ. 21 от " + today + " + [V20]",
                                     "ДВ. 20 от " + today + " - [V10]", today + " - [T55,T4]",
                                     "ДВ. 15 от " + monthAgo + " - [V11]", monthAgo + " - [T6]"}));
  EXPECT_EQ(win->node("V10")->text(0), QStringLiteral("Закон за 'данъците'"));
  // Document 5 carries '55' in its fourth column and is therefore keyed T55, not T5. Its tag is
  // the document type, 7.
  EXPECT_EQ(cTransientDocList::tagOf(win->node("T55")), QStringLiteral("7"));
  EXPECT_FALSE(win->isEmptyList());
  // Nothing is selected when the window opens, so there is nothing to open yet.
  EXPECT_FALSE(win->cmdOpen->isEnabled());
  EXPECT_EQ(win->cmdOpen->text(), QStringLiteral("Отвори"));
  EXPECT_EQ(win->Command1->text(), QStringLiteral("Отказ"));
  saveShot(win, QStringLiteral("frmNewStuff"));
}

// Sets the state the past-date window would leave for 5 October 2006. The sample rows are all
// dated around today, so if the window added these conditions to its query they would drop out;
// the same five groups must appear.
TEST_F(NewStuffTest, PastDateInForceDoesNotNarrowTheList) {
  buildSample();
  main->bIsSetDate = true;
  main->todDate = QStringLiteral("2006-10-05");
  main->sLawDateWhere = QStringLiteral(" AND vtd<='bxz65'");
  main->sDocDateWhere = QStringLiteral(" AND dt.dt<='bxz65'");
  open();
  EXPECT_EQ(win->TreeView1->topLevelItemCount(), 5);
  EXPECT_TRUE(win->node("V20"));
}

TEST_F(NewStuffTest, OpenTakesEntriesOnlyAndNavigatesByKind) {
  buildSample();
  // A version keeps its key as the tag and its number as the id. A document key changes its
  // letter: T55 navigates to id 55 with tag D55. The third value is the document type.
  const struct {
    QString key;
    NavigateCall call;
  } cases[] = {{"V10", {10, "V10", "1", "top", "", 0}},
               {"T55", {55, "D55", "7", "top", "", 0}},
               {"T4", {4, "D4", "5", "top", "", 0}}};
  for (const auto& c : cases) {
    // The recorder outlives the window of each case, so earlier calls would otherwise be counted
    // again.
    info.calls.clear();
    open();
    // V20 is in the one group that starts expanded, so it can be clicked at once. This puts Open
    // in the enabled state first, and the later click on a group shows that it is switched off
    // again.
    select(QStringLiteral("V20"));
    EXPECT_TRUE(win->cmdOpen->isEnabled());
    const QString group = cTransientDocList::keyOf(win->node(c.key)->parent());
    // The groups of all three cases start collapsed, and a hidden child has no rectangle to click.
    win->node(c.key)->parent()->setExpanded(true);
    select(group);
    EXPECT_FALSE(win->cmdOpen->isEnabled()) << group.toStdString();
    select(c.key);
    ASSERT_TRUE(win->cmdOpen->isEnabled()) << c.key.toStdString();
    QTest::mouseClick(win->cmdOpen, Qt::LeftButton);
    EXPECT_EQ(info.calls, QList<NavigateCall>{c.call});
    // The window is deleted through the event queue, not inside the click, so the pending deletion
    // has to be delivered before the pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(win.isNull()) << "Open unloads the window";
  }
}

TEST_F(NewStuffTest, DoubleClickOnAnEntryOpensIt) {
  buildSample();
  open();
  QTreeWidgetItem* item = win->node("V20");
  const QPoint at = win->TreeView1->visualItemRect(item).center();
  // The single click comes first, as it does with a real mouse. One recorded call in total shows
  // that it only selects and that the double click opens the entry once.
  QTest::mouseClick(win->TreeView1->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(win->TreeView1->viewport(), Qt::LeftButton, {}, at);
  ASSERT_EQ(info.calls.size(), 1);
  EXPECT_EQ(info.calls[0], (NavigateCall{20, "V20", "1", "top", "", 0}));
}

// The two passes must look the same to the user: a database with tables but no matching rows, and
// one whose six files, numbered 0 to 5 after the common path, are removed so that the query itself
// fails.
TEST_F(NewStuffTest, EmptyOrFailedQueryShowsTheEmptyNode) {
  for (const bool tables : {true, false}) {
    SCOPED_TRACE(tables ? "no rows" : "no tables");
    resetOptionsForTesting();
    if (tables)
      buildDocDb(QString());
    else
      for (int k = 0; k < 6; ++k) QFile::remove(gDBPath + QString::number(k));
    open();
    ASSERT_EQ(win->TreeView1->topLevelItemCount(), 1);
    QTreeWidgetItem* only = win->TreeView1->topLevelItem(0);
    EXPECT_EQ(only->text(0), QStringLiteral("Нямате нови документи от изминалият месец"));
    EXPECT_EQ(cTransientDocList::keyOf(only), QStringLiteral("RT"));
    EXPECT_TRUE(win->isEmptyList());
    const QPoint at = win->TreeView1->visualItemRect(only).center();
    QTest::mouseClick(win->TreeView1->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(win->cmdOpen->isEnabled());
    // The placeholder can be clicked like any row, but it must neither enable Open nor navigate
    // nor close the window.
    QTest::mouseDClick(win->TreeView1->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(info.calls.isEmpty());
    ASSERT_FALSE(win.isNull());
    if (!tables) saveShot(win, QStringLiteral("frmNewStuff_empty"));
    // Nothing closed the window in this pass, so it is removed by hand before the next one opens
    // its own.
    delete win.data();
  }
}

TEST_F(NewStuffTest, ActivatingAnotherWindowOrCancelClosesIt) {
  buildSample();
  open();
  // The window reacts to the loss of activation itself; nothing calls close on it here.
  main->form.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &main->form; }));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(win.isNull());

  open();
  // Escape goes to the tree, where the focus usually is, and must still have the effect of Cancel.
  // Neither way of closing may navigate.
  QTest::keyClick(win->TreeView1, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(win.isNull());
  EXPECT_TRUE(info.calls.isEmpty());
}

}  // namespace
