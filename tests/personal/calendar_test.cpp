// The deadlines calendar and the start-up reminder on real offscreen windows over a fixture
// calendar table.
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>

#include "PersonalFixture.h"
#include "QtTestApp.h"
#include "TestWindows.h"
#include "WebBrowser.h"
#include "frmCalendar.h"
#include "frmPripomniane.h"
#include "modDateCode.h"
#include "stCalendar.h"

namespace {

// Checks the page frmCalendar builds from the rows of tc and the list frmPripomniane takes from
// the same table. Calendar::open() builds both databases, sets the main window's day to 15 March
// 2007 and only then loads the window, because the month, the year and the highlighted day follow
// from it. A page is built once events run, so open() and tab() wait on the builds() counter and
// choose() on the browser showing again. The reminder is filled by its constructor, so its rows
// must be stored before it is made. GoogleTest owns the environment registered here and sets it up
// before the first test.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtTestApp("calendar_test"));

// The text must hold no marker such as %1: the second arg() call fills the lowest one left, which
// would then no longer be %3.
QString row(const char* isoDate, const QString& text, int kind) {
  return QStringLiteral("INSERT INTO tc VALUES ('%1', %2, %3);")
      .arg(encodeDate(QString::fromLatin1(isoDate)), sqlText(text))
      .arg(kind);
}

class Calendar : public PersonalTest {
 protected:
  frmCalendar* open(const QString& tcRows) {
    buildUserDb();
    buildDocDb(tcRows);
    main->setToday(QDate(2007, 3, 15));
    cal = dynamic_cast<frmCalendar*>(main->loadWindow(QStringLiteral("frmCalendar")));
    EXPECT_NE(cal, nullptr);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(cal->parentWidget())) sub->show();
    cal->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return cal->builds() >= 1; }));
    return cal;
  }
  void choose(QComboBox* box, const QString& text) {
    box->setCurrentIndex(box->findText(text));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so it
    // is sent by hand.
    emit box->activated(box->currentIndex());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cal->WebBrowser1->isHidden(); }));
  }
  void tab(int index) {
    // The count is taken before the click, so a build that is already done cannot end the wait.
    const int before = cal->builds();
    QTest::mouseClick(cal->TabStrip1, Qt::LeftButton, {}, cal->TabStrip1->tabRect(index).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return cal->builds() > before; }));
  }
  frmCalendar* cal = nullptr;
};

TEST_F(Calendar, EachTabInsertsItsKindWithItsHeaders) {
  // The rows hold what the pages must treat apart: blanks around a text, markup, a second day,
  // another month (April) and two rows of kind 2 far from March.
  open(row("2007-03-05", "Първи", 1) + row("2007-03-05", " Втори ", 1) +
       row("2007-03-05", "<i>Трети</i>", 1) + row("2007-03-06", "Четвърти", 1) +
       row("2007-04-01", "Април", 1) + row("2007-01-10", "Осиг. януари", 2) +
       row("2007-11-10", "Осиг. ноември", 2) + row("2007-03-02", "Труд", 3) +
       row("2007-03-20", "Труд 2", 3) + row("2007-03-08", "Инц. 1", 4) +
       row("2007-03-09", "Инц. 2", 4) + row("2007-03-03", "Празник", 5) +
       row("2007-03-03", "Имен ден", 5));
  EXPECT_EQ(cal->cboMonth->currentText(), QStringLiteral("март"));
  EXPECT_EQ(cal->cboYear->currentText(), QStringLiteral("2007"));
  EXPECT_EQ(cal->cboYear->count(), 120);
  EXPECT_EQ(cal->cboYear->itemText(0), QStringLiteral("2018"));
  EXPECT_EQ(cal->windowTitle(), QStringLiteral("Календар март 2007"));
  const QString H = QStringLiteral("<B><U>%1</U></B><BR>");
  const QString B = QStringLiteral("<BR><BR>");
  struct Case {
    int tab;
    QString body;
  };
  // On the first tab the entry right after a day's header is followed by four BR tags and the
  // later ones of that day by two: "Първи" gets B twice, "Втори" and "Трети" once. The other tabs
  // put four after each entry and a single header over both rows, even where the days differ, as
  // with 8 and 9 March. Blanks are trimmed, markup is kept and the April row is left out.
  const Case cases[] = {
      {0, H.arg("05 март 2007") + "Първи" + B + B + "Втори" + B + "<i>Трети</i>" + B +
              H.arg("06 март 2007") + "Четвърти" + B + B},
      {1, H.arg("2007") + "Осиг. януари" + B + B + "Осиг. ноември" + B + B},
      {2, H.arg("март 2007") + "Труд" + B + B + "Труд 2" + B + B},
      {3, H.arg("08 март 2007") + "Инц. 1" + B + B + "Инц. 2" + B + B},
      {4, H.arg("03 март 2007") + "Празник" + B + B + "Имен ден" + B + B},
  };
  for (const Case& c : cases) {
    // A tab that is current already is not clicked, since tab() waits for one more build.
    if (cal->TabStrip1->currentIndex() != c.tab) tab(c.tab);
    EXPECT_EQ(cal->WebBrowser1->bodyHtml(), c.body) << c.tab;
  }
  // The year tab lists the year whichever month is chosen.
  choose(cal->cboMonth, QStringLiteral("юли"));
  tab(1);
  EXPECT_EQ(cal->WebBrowser1->bodyHtml(), cases[1].body);
  EXPECT_EQ(cal->windowTitle(), QStringLiteral("Календар юли 2007"));
}

TEST_F(Calendar, AnEmptyMonthAPastDateAndABadDateEndThePageCleanly) {
  // The row with the date code 'c2@@@' must not keep the valid rows from being listed.
  open(row("2007-03-05", "Преди", 1) + row("2007-03-25", "След", 1) +
       QStringLiteral("INSERT INTO tc VALUES ('c2@@@', 'Счупена', 1);"));
  EXPECT_TRUE(cal->WebBrowser1->bodyHtml().contains(QStringLiteral("След")));
  main->sDocDateWhere = QStringLiteral(" AND dt.dt<='") + encodeDate("2007-03-10") + "'";
  // Setting the condition builds nothing by itself; leaving the tab and coming back does. With 10
  // March as the last day, the row of 5 March stays and that of 25 March goes.
  tab(1);
  tab(0);
  EXPECT_TRUE(cal->WebBrowser1->bodyHtml().contains(QStringLiteral("Преди")));
  EXPECT_FALSE(cal->WebBrowser1->bodyHtml().contains(QStringLiteral("След")));
  main->sDocDateWhere.clear();
  choose(cal->cboYear, QStringLiteral("1999"));
  EXPECT_EQ(cal->WebBrowser1->bodyHtml(), QString());
  EXPECT_FALSE(cal->stCalendar1->isHidden());
  EXPECT_EQ(cal->windowTitle(), QStringLiteral("Календар март 1999"));
  // No day is highlighted outside today's month.
  EXPECT_EQ(cal->stCalendar1->selectedCell(), -1);
}

TEST_F(Calendar, TheWindowTakesItsHeightAndStoresItsPlace) {
  buildUserDb();
  // Both stored values are unusable, one far outside the window and one no number, and have to be
  // in place before the window is loaded.
  getOptions().setDBProperty(QStringLiteral("OPT_Calendar_TOP"), QStringLiteral("99999"));
  getOptions().setDBProperty(QStringLiteral("OPT_Calendar_LEFT"), QStringLiteral("x"));
  buildDocDb(QString());
  cal = dynamic_cast<frmCalendar*>(main->loadWindow(QStringLiteral("frmCalendar")));
  QWidget* frame = cal->frameWidget();
  frame->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return cal->builds() >= 1; }));
  EXPECT_EQ(frame->y(), Twips::toPx(120));
  EXPECT_EQ(frame->height(), Twips::toPx(5805));
  EXPECT_GE(frame->width(), Twips::toPx(11295));
  frame->move(30, 40);
  frame->close();
  // Places are stored in twips, 15 to a pixel here: y 40 gives 600 and x 30 gives 450.
  EXPECT_EQ(getOptions().DBProperty(QStringLiteral("OPT_Calendar_TOP")), QStringLiteral("600"));
  EXPECT_EQ(getOptions().DBProperty(QStringLiteral("OPT_Calendar_LEFT")), QStringLiteral("450"));
}

TEST_F(Calendar, InTodaysMonthOnlyTodayStaysHighlighted) {
  buildUserDb();
  buildDocDb(QString());
  main->setToday(QDate::currentDate());
  cal = dynamic_cast<frmCalendar*>(main->loadWindow(QStringLiteral("frmCalendar")));
  cal->frameWidget()->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return cal->builds() >= 1; }));
  stCalendar* grid = cal->stCalendar1;
  auto cellOf = [grid](int day) {
    // The search starts at cell 7 and passes over empty cells, comparing the day as text; -1 means
    // the day is not in the grid.
    for (int i = 7; i < stCalendar::kCells; ++i)
      if (grid->cellKind(i) != stCalendar::KindEmpty && grid->cellText(i) == QString::number(day))
        return i;
    return -1;
  };
  const int today = QDate::currentDate().day();
  ASSERT_EQ(grid->selectedCell(), cellOf(today));
  // Day 1, or 2 when today is the 1st, so the clicked day exists in every month and is never
  // today.
  const int other = today == 1 ? 2 : 1;
  QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(cellOf(other)).center());
  EXPECT_EQ(grid->selectedCell(), cellOf(today));
}

class Reminder : public PersonalTest {};

TEST_F(Reminder, ListsTheNextFourDaysOfTaxAndIncidentalDeadlines) {
  const QDate today = QDate::currentDate();
  // The Latin-1 bytes are a temporary that lives until row() has returned, long enough for the
  // pointer handed to it.
  auto on = [&](int days, const QString& text, int kind) {
    return row(today.addDays(days).toString(Qt::ISODate).toLatin1().constData(), text, kind);
  };
  buildUserDb();
  // Today and the fourth day mark both ends of the span and are listed; the fifth day is out.
  // Kinds 2 and 5 are left out although their days are within it. The line break in the first text
  // becomes two BR tags.
  buildDocDb(on(0, "Днес\nвтори ред", 1) + on(4, "След 4", 4) + on(5, "След 5", 1) +
             on(1, "Осиг.", 2) + on(2, "Празник", 5));
  frmPripomniane w;
  EXPECT_EQ(w.wbDeadlines->bodyHtml(), QStringLiteral("Днес<BR><BR>втори ред<BR>След 4<BR>"));
  EXPECT_FALSE(w.wbDeadlines->isHidden());
  EXPECT_TRUE(w.Check1->isChecked());
}

TEST_F(Reminder, TheBoxSwitchesTheReminderAndTheButtonAsksForTheCalendar) {
  buildUserDb();
  buildDocDb(QString());
  struct Case {
    QString stored;
    bool untick;
    QString after;
  };
  // An empty ShowEvents means the reminder is on and "1" means it is off. Unticking the box stores
  // "1"; leaving with Esc alone keeps what was stored.
  const Case cases[] = {{QString(), true, QStringLiteral("1")},
                        {QString(), false, QString()},
                        {QStringLiteral("1"), false, QStringLiteral("1")}};
  for (const Case& c : cases) {
    getOptions().setDBProperty(QStringLiteral("ShowEvents"), c.stored);
    frmPripomniane w;
    EXPECT_EQ(w.Check1->isChecked(), c.stored.isEmpty());
    // Set up before showReminder(), which blocks until the window is closed.
    TestWindows::onModal([&](QWidget*) {
      if (c.untick) QTest::mouseClick(w.Check1, Qt::LeftButton);
      QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_FALSE(w.showReminder());
    EXPECT_EQ(getOptions().DBProperty(QStringLiteral("ShowEvents")), c.after);
  }
  // The last case left "1" stored, yet a direct call still shows the window; the button makes it
  // return true, where Esc gave false.
  frmPripomniane w;
  TestWindows::onModal([&](QWidget*) { QTest::mouseClick(w.cmdCalendar, Qt::LeftButton); });
  EXPECT_TRUE(w.showReminder());
}

}  // namespace
