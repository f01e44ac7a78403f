// The past-date window on a real offscreen window: the lists and the calendar at first showing,
// the days that OK accepts, the month and year rules, OK and Clear on the main window's state and
// status bar, and Cancel.
#include "frmVremeviProzorec.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>

#include "MainWin2Fixture.h"
#include "stCalendar.h"

namespace {

// Registered during static initialisation, so that the application object is ready before any
// window of these tests is built.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Unlike the two list windows, this one is only hidden by OK, Clear and Cancel and can be shown
// again. Several tests use that to check which date it returns to.
class PastDateTest : public MainWin2Test {
 protected:
  void SetUp() override {
    MainWin2Test::SetUp();
    buildUserDb(QString());
  }
  // A new window for a main window whose today is `today`, shown and active.
  frmVremeviProzorec* open(const QDate& today) {
    // Today has to be set before the window is built and shown, because the window takes its first
    // date from the main window. The tests can so use fixed days and do not depend on the clock.
    main->setToday(today);
    win = new frmVremeviProzorec(&main->form);
    EXPECT_TRUE(showActive(win));
    return win;
  }
  void clickDay(int day) {
    stCalendar* cal = win->stCalendar1;
    // Cells 0 to 6 hold the weekday headings, so the search starts at 7. Cells whose kind is below
    // KindDay are no days and are passed over. A real click at the middle of the cell is used, so
    // the calendar's own hit test takes part.
    for (int cell = 7; cell < stCalendar::kCells; ++cell) {
      if (cal->cellKind(cell) >= stCalendar::KindDay &&
          cal->cellText(cell).trimmed().toInt() == day) {
        QTest::mouseClick(cal, Qt::LeftButton, {}, cal->cellRect(cell).center());
        return;
      }
    }
    ADD_FAILURE() << "no cell for day " << day;
  }
  // As the user picks an entry: the selection moves, then the list reports the choice.
  static void choose(QComboBox* box, int index) {
    // Qt emits activated only for a choice made by the user. setCurrentIndex alone would move the
    // selection without running the rules that hang on that signal.
    box->setCurrentIndex(index);
    emit box->activated(index);
  }
  // Years are looked up by their text because the list runs downwards from today's year, so the
  // index of a year depends on the day the test sets.
  void chooseYear(int y) { choose(win->cboYear, win->cboYear->findText(QString::number(y))); }
  // Puts the calendar and the two lists side by side, as in "2026-3-15 lists 2026/3", so one
  // comparison also shows when they disagree. The month list counts from 0, hence the added 1.
  QString shown() const {
    return QStringLiteral("%1-%2-%3 lists %4/%5")
        .arg(win->stCalendar1->cYear())
        .arg(win->stCalendar1->cMonth())
        .arg(win->stCalendar1->cDay())
        .arg(win->cboYear->currentText())
        .arg(win->cboMonth->currentIndex() + 1);
  }
  void TearDown() override {
    // The window is a child of the main form, so it is deleted here, before the base class
    // destroys that form.
    delete win.data();
    MainWin2Test::TearDown();
  }

  QPointer<frmVremeviProzorec> win;
};

TEST_F(PastDateTest, FirstShowingSelectsTodayWithOkAndClearDisabled) {
  // The 30th is kept as it is: the lists are set before the day.
  for (const QDate today : {QDate(2026, 3, 15), QDate(2026, 3, 30), QDate(2024, 12, 31)}) {
    SCOPED_TRACE(today.toString(Qt::ISODate).toStdString());
    open(today);
    EXPECT_EQ(shown(), QStringLiteral("%1-%2-%3 lists %1/%2")
                           .arg(today.year())
                           .arg(today.month())
                           .arg(today.day()));
    // The list begins with today's year.
    EXPECT_EQ(win->cboYear->currentIndex(), 0);
    EXPECT_EQ(win->oCurDate, main->realDate);
    // Today itself is no past date, so OK has nothing to accept, and Clear has nothing to undo
    // while no past date is set.
    EXPECT_FALSE(win->cmdOK->isEnabled());
    EXPECT_FALSE(win->cmdClear->isEnabled());
    delete win.data();
  }
}

TEST_F(PastDateTest, TextsListsAndDesignComeFromTheSettings) {
  open(QDate(2026, 3, 15));
  EXPECT_EQ(win->windowTitle(), QStringLiteral("Назад във времето"));
  EXPECT_EQ(win->cmdOK->text(), QStringLiteral("ОК"));
  EXPECT_EQ(win->cmdClear->text(), QStringLiteral("Анулирай"));
  EXPECT_EQ(win->cmdCancel->text(), QStringLiteral("Отказ"));
  EXPECT_TRUE(win->Label2->text().startsWith(QStringLiteral("Пренесете се")));
  ASSERT_EQ(win->cboMonth->count(), 12);
  EXPECT_EQ(win->cboMonth->itemText(4), QStringLiteral("май"));
  // Both ends are included: 2026 down to 1899 makes 128 entries.
  EXPECT_EQ(win->cboYear->count(), 2026 - 1899 + 1);
  EXPECT_EQ(win->cboYear->itemText(0), QStringLiteral("2026"));
  EXPECT_EQ(win->cboYear->itemText(win->cboYear->count() - 1), QStringLiteral("1899"));
  EXPECT_EQ(win->stCalendar1->geometry(), QRect(216, 8, 201, 161));
  EXPECT_EQ(win->stCalendar1->cellText(0), QStringLiteral("П"));
  EXPECT_EQ(win->cmdOK->geometry(), QRect(8, 136, 65, 29));
  saveShot(win, QStringLiteral("frmVremeviProzorec"));
}

// A later day can still be selected, as the check of cDay shows; it is only OK that refuses it.
// The comparison is strict, so today is refused as well. With today on the 1st, no day of that
// month qualifies.
TEST_F(PastDateTest, OkIsEnabledExactlyForDaysBeforeToday) {
  struct Case {
    QDate today;
    int day;
    bool ok;
  } cases[] = {{QDate(2026, 3, 15), 14, true}, {QDate(2026, 3, 15), 16, false},
               {QDate(2026, 3, 15), 1, true},  {QDate(2026, 3, 15), 15, false},
               {QDate(2026, 3, 1), 2, false},  {QDate(2026, 3, 1), 31, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(
        QStringLiteral("%1 day %2").arg(c.today.toString(Qt::ISODate)).arg(c.day).toStdString());
    open(c.today);
    clickDay(c.day);
    EXPECT_EQ(win->stCalendar1->cDay(), c.day);
    EXPECT_EQ(win->cmdOK->isEnabled(), c.ok);
    delete win.data();
  }
}

TEST_F(PastDateTest, MonthsAfterTheCurrentMonthAreUndone) {
  open(QDate(2026, 3, 15));
  choose(win->cboMonth, 1);  // February: accepted
  // The day stays at 15 when the month changes.
  EXPECT_EQ(shown(), QStringLiteral("2026-2-15 lists 2026/2"));
  EXPECT_TRUE(win->cmdOK->isEnabled());
  choose(win->cboMonth, 5);  // June of the current year: back to February
  EXPECT_EQ(shown(), QStringLiteral("2026-2-15 lists 2026/2"));

  // In a year before the current one every month is open, so November is accepted here although it
  // would be undone in 2026.
  chooseYear(2020);
  choose(win->cboMonth, 10);  // November 2020
  EXPECT_EQ(shown(), QStringLiteral("2020-11-15 lists 2020/11"));
  chooseYear(2026);  // the current year with a later month: today's month of today's year
  EXPECT_EQ(shown(), QStringLiteral("2026-3-15 lists 2026/3"));
  EXPECT_FALSE(win->cmdOK->isEnabled());
  // A refused month falls back to the last accepted one. The year change above corrected that to
  // March; had it stayed at November, this choice would bring back a future month.
  choose(win->cboMonth, 11);  // the accepted month is now March
  EXPECT_EQ(shown(), QStringLiteral("2026-3-15 lists 2026/3"));
}

TEST_F(PastDateTest, MonthChangeOnDay31MovesTheDayToTheFirst) {
  open(QDate(2026, 3, 15));
  // A past year is chosen first, since June 2026 would be undone with today in March.
  chooseYear(2025);
  clickDay(31);
  // June has no 31st. The day goes to the 1st and not to the last day of the month, so the result
  // is 1 June and not 30 June.
  choose(win->cboMonth, 5);
  EXPECT_EQ(shown(), QStringLiteral("2025-6-1 lists 2025/6"));
}

TEST_F(PastDateTest, OkSetsThePastDateAndClearGoesBackToToday) {
  open(QDate(2026, 3, 15));
  // The year has to come before the month: October is still ahead in 2026 and would be undone.
  chooseYear(2006);
  choose(win->cboMonth, 9);
  clickDay(5);
  ASSERT_TRUE(win->cmdOK->isEnabled());
  QTest::mouseClick(win->cmdOK, Qt::LeftButton);

  EXPECT_TRUE(main->bIsSetDate);
  // Month and day are padded to two digits, so the 5th becomes "05" and the text keeps a fixed
  // width.
  EXPECT_EQ(main->todDate, QStringLiteral("2006-10-05"));
  EXPECT_EQ(main->sLawDateWhere, QStringLiteral(" AND vtd<='bxz65'"));
  EXPECT_EQ(main->sDocDateWhere, QStringLiteral(" AND dt.dt<='bxz65'"));
  // Only todDate moves to the past. The real date must survive, as Clear takes today from it.
  EXPECT_EQ(main->realDate, QStringLiteral("2026.03.15"));
  // The info page is reloaded once the state is complete.
  EXPECT_EQ(info.pages, QStringList{QStringLiteral("info.htm|info")});
  EXPECT_EQ(info.stateAtWebGO,
            QStringList{QStringLiteral("set 2006-10-05 AND vtd<='bxz65' AND dt.dt<='bxz65'")});
  EXPECT_EQ(main->panel2->text(), QStringLiteral("Текстове в сила към 05 октомври 2006"));
  const QLabel* picture = main->panel2->findChild<QLabel*>("sbPanel2Picture");
  ASSERT_TRUE(picture);
  EXPECT_FALSE(picture->pixmap().isNull());
  EXPECT_TRUE(main->sb()->font().bold());
  EXPECT_TRUE(main->sb()->font().underline());
  EXPECT_FALSE(win->isVisible());
  // The pointer started at -1, so 0 shows that the window set it back when its work was done.
  EXPECT_EQ(main->mousePointer, 0);

  // Shown again: the chosen day, Clear enabled; Cancel right away keeps it and the state.
  ASSERT_TRUE(showActive(win));
  EXPECT_EQ(win->oCurDate, QStringLiteral("2006.10.05"));
  EXPECT_EQ(shown(), QStringLiteral("2006-10-5 lists 2006/10"));
  EXPECT_TRUE(win->cmdClear->isEnabled());
  // This choice is never confirmed, so Escape must throw it away and put the calendar back on the
  // 5th.
  clickDay(20);
  QTest::keyClick(win, Qt::Key_Escape);
  EXPECT_FALSE(win->isVisible());
  EXPECT_EQ(shown(), QStringLiteral("2006-10-5 lists 2006/10"));
  EXPECT_EQ(main->todDate, QStringLiteral("2006-10-05"));
  // Cancel changes no state, so it must not reload the page either.
  EXPECT_EQ(info.pages.size(), 1);

  ASSERT_TRUE(showActive(win));
  QTest::mouseClick(win->cmdClear, Qt::LeftButton);
  EXPECT_FALSE(main->bIsSetDate);
  EXPECT_EQ(main->todDate, QStringLiteral("2026-03-15"));
  EXPECT_EQ(main->sLawDateWhere, QString());
  EXPECT_EQ(main->sDocDateWhere, QString());
  // An empty date means that none is set, while the calendar and lists have already gone back to
  // today.
  EXPECT_EQ(win->oCurDate, QString());
  EXPECT_EQ(shown(), QStringLiteral("2026-3-15 lists 2026/3"));
  // The second reload also comes after the state is complete: the flag is clear, the date is today
  // and no condition text follows. value(1) yields an empty string if the page was not reloaded,
  // so the test fails here without stopping.
  EXPECT_EQ(info.stateAtWebGO.value(1), QStringLiteral("clear 2026-03-15"));
  EXPECT_EQ(main->panel2->text(), QStringLiteral("Текстове в сила към днешна дата"));
  // The picture is removed together with the bold, underlined font, so the status bar no longer
  // signals a past date.
  EXPECT_FALSE(main->panel2->findChild<QLabel*>("sbPanel2Picture"));
  EXPECT_FALSE(main->sb()->font().bold());
  EXPECT_FALSE(main->sb()->font().underline());
  EXPECT_FALSE(win->isVisible());
}

TEST_F(PastDateTest, OkOnTheFirstOfMarchAndReturnToDay31) {
  open(QDate(2026, 3, 15));
  chooseYear(2005);
  // The month index counts from 0, so 2 is March.
  choose(win->cboMonth, 2);
  clickDay(1);
  // Return on the window must act as OK.
  QTest::keyClick(win, Qt::Key_Return);
  EXPECT_EQ(main->todDate, QStringLiteral("2005-03-01"));
  EXPECT_EQ(main->panel2->text(), QStringLiteral("Текстове в сила към 01 март 2005"));

  // A past date on the 31st: Cancel after browsing returns to the 31st, not the 1st.
  ASSERT_TRUE(showActive(win));
  chooseYear(2025);
  choose(win->cboMonth, 11);
  clickDay(31);
  QTest::mouseClick(win->cmdOK, Qt::LeftButton);
  ASSERT_EQ(main->todDate, QStringLiteral("2025-12-31"));
  ASSERT_TRUE(showActive(win));
  chooseYear(2026);
  // February 2026 is accepted, and leaving the 31st moves the day to the 1st. Cancel therefore has
  // to restore year and month before the day; in the reverse order the month change could spoil
  // the restored 31.
  choose(win->cboMonth, 1);
  QTest::mouseClick(win->cmdCancel, Qt::LeftButton);
  EXPECT_EQ(shown(), QStringLiteral("2025-12-31 lists 2025/12"));
}

}  // namespace
