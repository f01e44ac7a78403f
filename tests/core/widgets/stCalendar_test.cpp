// The month calendar control on a real (offscreen) window: the cells of a month, the events of
// clicks and date changes, multiple selection, drawing, and the stored properties.
#include "stCalendar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTest>
#include <memory>

#include "QtTestApp.h"
#include "Twips.h"

namespace {

// Drives the calendar through simulated clicks, setters and loaded property maps, then checks its
// cells, signals and pixels. The fixture puts a new control on a shown host window and connects a
// Recorder, which logs the two signals; show() loads a date and empties the log, so a test counts
// only what it caused itself. Expected cells come from a grid of 7 by 7: row 0 holds the weekday
// names, and day d of a month that begins on weekday w (Monday 1 to Sunday 7) lies in cell d + w +
// 5.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtTestApp("stCalendar_test"));

// One DayClicked event. The mouse test expects button 1 for left, 2 for right and 4 for middle;
// shift is a bit set, 1 for the Shift key and 6 for Ctrl and Alt together.
struct Click {
  int button, shift, day;
  bool operator==(const Click&) const = default;
};

// Records what the control raises; cDay is noted at every SelChanged.
struct Recorder {
  QList<Click> clicks;
  QList<int> dayAtSel;
  // When set, the handler answers DayClicked by setting its by-reference flag, which must stop the
  // control from selecting the day.
  bool cancel = false;
  void attach(stCalendar* cal) {
    QObject::connect(cal, &stCalendar::DayClicked, [this](qint16 b, qint16 s, qint16 d, bool& c) {
      clicks.append({b, s, d});
      if (cancel) c = true;
    });
    // cDay is read inside the signal, so the logged value tells whether the date had already moved
    // when the event was raised.
    QObject::connect(cal, &stCalendar::SelChanged, [this, cal] { dayAtSel.append(cal->cDay()); });
  }
  // Leaves cancel as it is; a test that uses it sets it again for each case.
  void clear() {
    clicks.clear();
    dayAtSel.clear();
  }
};

// Scans the kind of each cell instead of asking selectedCell(), so a cell left selected by mistake
// shows up too. The result is in ascending order.
QList<int> selectedCells(const stCalendar& cal) {
  QList<int> cells;
  for (int c = 0; c < stCalendar::kCells; ++c)
    if (cal.cellKind(c) == stCalendar::KindSelected) cells.append(c);
  return cells;
}

void saveShot(QWidget& w, const QString& name) {
  const QString dir = QStringLiteral(MRV_BINARY_DIR "/shots");
  // Does nothing when the folder exists already, so later shots and runs reuse it.
  QDir().mkpath(dir);
  EXPECT_TRUE(w.grab().save(dir + "/" + name + ".png"));
}

class StCalendarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.setFont(QFont("DejaVu Sans", 9));
    cal = new stCalendar(&host);
    // The deadlines calendar's size: room enough to aim at every cell.
    cal->setGeometry(Twips::toPx(QRect(120, 720, 3795, 3855)));
    // The calendar is 253 by 257 pixels at (8, 48) and so ends at 261 by 305, inside this host.
    host.resize(300, 330);
    host.show();
    // A failed assertion in SetUp() makes GoogleTest skip the test body, so no test clicks on a
    // window that never appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    rec.attach(cal);
  }
  // Sets the date by the route that skips the setters' clamps, then drops whatever the load itself
  // raised.
  void show(int year, int month, int day) {
    cal->loadProperties({{"cYear", year}, {"cMonth", month}, {"cDay", day}});
    rec.clear();
  }
  void click(int cell, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    QTest::mouseClick(cal, b, m, cal->cellRect(cell).center());
  }
  // Reads the control's own picture, not the screen, so a change is seen only once the control has
  // redrawn. The mask removes alpha to allow comparison with plain 0xRRGGBB values.
  QRgb pixel(QPoint p) const { return cal->surface().pixel(p) & 0xffffff; }

  QWidget host;
  // Owned by host as its Qt child and deleted with it.
  stCalendar* cal = nullptr;
  Recorder rec;
};

TEST_F(StCalendarTest, BuildsTheCellsOfAMonth) {
  struct Case {
    int year, month, weekday, days;
  } cases[] = {
      {2010, 2, 1, 28},  // begins on a Monday, common year: rows 1 to 4 exactly
      {2010, 8, 7, 31},  // 31 days from a Sunday: reaches row 6
      {2024, 2, 4, 29},  {2000, 2, 2, 29}, {1900, 2, 4, 28},  {2100, 2, 1, 28}, {2015, 2, 7, 28},
      {2006, 10, 7, 31}, {1500, 1, 1, 31}, {3000, 12, 1, 31}, {2023, 4, 6, 30},
  };
  // The leap rule is tried at the centuries: 2000 is a multiple of 400 and has 29 days in
  // February, 1900 and 2100 have 28. 1500 and 3000 are the ends of the range that setCYear()
  // accepts.
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1-%2").arg(c.year).arg(c.month).toStdString());
    show(c.year, c.month, 15);
    EXPECT_EQ(cal->DayCount(), c.days);
    // February 2010 gives 1 + 1 + 5 = 7, the first cell below the header; August 2010 gives 1 + 7
    // + 5 = 13, the last cell of that row.
    const int first = 1 + c.weekday + 5;
    for (int cell = 0; cell < stCalendar::kCells; ++cell) {
      // The same sum turned round: cell 43 in August 2010 is 43 - 7 - 5 = day 31. Results below 1
      // or beyond the month mean a blank cell.
      const int d = cell - c.weekday - 5;
      if (cell < 7) {
        EXPECT_EQ(cal->cellKind(cell), stCalendar::KindHeader);
      } else if (d < 1 || d > c.days) {
        EXPECT_EQ(cal->cellKind(cell), stCalendar::KindEmpty) << cell;
        // Blank cells hold three spaces, not an empty string.
        EXPECT_EQ(cal->cellText(cell), "   ");
      } else {
        EXPECT_EQ(cal->cellText(cell), QString::number(d));
        EXPECT_EQ(cal->cellKind(cell), d == 15 ? stCalendar::KindSelected : stCalendar::KindDay);
      }
    }
    EXPECT_EQ(cal->cellText(first), "1");
    EXPECT_EQ(cal->selectedCell(), 15 + c.weekday + 5);
  }
  show(2010, 2, 1);
  EXPECT_EQ(cal->cellText(7), "1");
  EXPECT_EQ(cal->cellText(34), "28");
  show(2010, 8, 1);
  EXPECT_EQ(cal->cellText(43), "31");
}

TEST_F(StCalendarTest, HeaderNamesInFourLanguages) {
  struct Case {
    // chars is the length asked for and storedChars what the getter returns: the setter keeps it
    // within 1 to 15, so 20 becomes 15 and -4 becomes 1. Names are cut to that length. Languages 0
    // to 3 are Dutch, French, English and Bulgarian; 5 is unknown and leaves the header texts
    // empty.
    int lang, chars, storedChars;
    QStringList names;
  } cases[] = {
      {3, 1, 1, {"П", "В", "С", "Ч", "П", "С", "Н"}},
      {3, 20, 15, {"Понеделник", "Вторник", "Сряда", "Четвъртък", "Петък", "Събота", "Неделя"}},
      {2, 3, 3, {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
      {1, 2, 2, {"Lu", "Ma", "Me", "Je", "Ve", "Sa", "Di"}},
      {0, 0, 1, {"M", "D", "W", "D", "V", "Z", "Z"}},
      {0, -4, 1, {"M", "D", "W", "D", "V", "Z", "Z"}},
      {5, 3, 3, {"", "", "", "", "", "", ""}},
  };
  for (const auto& c : cases) {
    cal->setViewHeaderLang(c.lang);
    cal->setViewHeaderChar(c.chars);
    EXPECT_EQ(cal->ViewHeaderChar(), c.storedChars);
    QStringList shown;
    for (int i = 0; i < 7; ++i) shown << cal->cellText(i);
    EXPECT_EQ(shown, c.names) << c.lang << " " << c.chars;
  }
}

// Year and month outside 1500 to 3000 and 1 to 12 go to the nearest end, whereas setCDay() refuses
// a bad value and keeps the old one.
TEST_F(StCalendarTest, ClampsYearAndMonth) {
  show(2010, 5, 10);
  struct Case {
    int value, year;
  } years[] = {{1400, 1500}, {3500, 3000}, {1500, 1500}, {2007, 2007}};
  for (const auto& c : years) {
    cal->setCYear(c.value);
    EXPECT_EQ(cal->cYear(), c.year);
  }
  struct MonthCase {
    int value, month;
  } months[] = {{0, 1}, {-3, 1}, {13, 12}, {7, 7}};
  for (const auto& c : months) {
    cal->setCMonth(c.value);
    EXPECT_EQ(cal->cMonth(), c.month);
  }
  EXPECT_TRUE(rec.dayAtSel.isEmpty());  // day 10 never moves
}

// June has no day 31, and the control then falls back to June 1, not to June 30.
TEST_F(StCalendarTest, MonthChangeFromADayAbove28MovesToTheFirst) {
  show(2010, 5, 31);
  cal->setCMonth(6);
  // Both raised in May while cDay still holds the old value.
  EXPECT_EQ(rec.dayAtSel, (QList<int>{31, 31}));
  EXPECT_EQ(cal->cDay(), 1);
  EXPECT_EQ(cal->cMonth(), 6);
  EXPECT_EQ(selectedCells(*cal), QList<int>{8});  // June 2010 begins on a Tuesday
  EXPECT_EQ(cal->cellText(8), "1");
}

TEST_F(StCalendarTest, LeapDayKeptWhenTheYearHasNone) {
  show(2024, 2, 29);
  // Unlike a month change, a year change leaves the day alone, even where the new year lacks it.
  // February 29, 2023 matches no cell, so nothing is selected and selectedCell() is -1.
  cal->setCYear(2023);
  EXPECT_EQ(cal->cDay(), 29);
  EXPECT_EQ(cal->DayCount(), 28);
  EXPECT_TRUE(selectedCells(*cal).isEmpty());
  EXPECT_EQ(cal->selectedCell(), -1);
  cal->setCDay(30);  // beyond the month: refused
  EXPECT_EQ(cal->cDay(), 29);
  EXPECT_TRUE(rec.dayAtSel.isEmpty());

  // Clicking a day now must not turn the cell of the old selection (day 30 last year, an empty
  // cell now) into a day.
  const int oldCell = 29 + 4 + 5;
  // February begins on a Wednesday in 2023 and on a Thursday in 2024. Day 5 is therefore in cell 5
  // + 3 + 5 = 13 now, while day 29 was in 29 + 4 + 5 = 38. The last day, 28, is in cell 36, which
  // leaves 38 and 39 blank.
  click(5 + 3 + 5);
  EXPECT_EQ(cal->cDay(), 5);
  EXPECT_EQ(selectedCells(*cal), QList<int>{13});
  EXPECT_EQ(cal->cellKind(oldCell + 1), stCalendar::KindEmpty);
  EXPECT_EQ(cal->cellKind(oldCell), stCalendar::KindEmpty);
}

TEST_F(StCalendarTest, SettingTheDayRaisesSelChanged) {
  show(2006, 10, 5);  // begins on a Sunday: day d in cell d + 12
  cal->setCDay(20);
  // In single selection the setter raises the event twice, both times before cDay changes. In
  // multiple selection it raises it once.
  EXPECT_EQ(rec.dayAtSel, (QList<int>{5, 5}));
  EXPECT_EQ(selectedCells(*cal), QList<int>{32});
  EXPECT_EQ(cal->selectedCell(), 32);
  rec.clear();
  // October has 31 days, so these are the values just outside it and a negative one; they change
  // nothing and raise nothing.
  for (int bad : {0, 32, -1}) cal->setCDay(bad);
  EXPECT_EQ(cal->cDay(), 20);
  EXPECT_TRUE(rec.dayAtSel.isEmpty());
}

TEST_F(StCalendarTest, MouseClicksAndTheirEvents) {
  show(2006, 10, 5);
  // The rows build on each other: the second clicks the day the first has selected, and the
  // cancelled one must leave the day 1 chosen just before it. Reordering them changes the expected
  // values.
  struct Case {
    const char* what;
    int cell;
    Qt::MouseButton button;
    Qt::KeyboardModifiers mods;
    bool cancel;
    QList<Click> clicks;
    // A click on a new day raises one SelChanged, not two as setCDay() does. The selected day
    // raises DayClicked alone, and a weekday name raises SelChanged alone.
    int selChanged;
    int dayAfter;
  } cases[] = {
      {"a day", 12 + 9, Qt::LeftButton, {}, false, {{1, 0, 9}}, 1, 9},
      {"the selected day", 12 + 9, Qt::LeftButton, {}, false, {{1, 0, 9}}, 0, 9},
      {"right with shift", 12 + 31, Qt::RightButton, Qt::ShiftModifier, false, {{2, 1, 31}}, 1, 31},
      {"middle with ctrl+alt",
       13,
       Qt::MiddleButton,
       Qt::ControlModifier | Qt::AltModifier,
       false,
       {{4, 6, 1}},
       1,
       1},
      {"cancelled", 12 + 2, Qt::LeftButton, {}, true, {{1, 0, 2}}, 0, 1},
      {"a weekday name", 3, Qt::LeftButton, {}, false, {}, 1, 1},
      {"a blank before day 1", 8, Qt::LeftButton, {}, false, {}, 0, 1},
      {"a blank after day 31", 44, Qt::LeftButton, {}, false, {}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rec.clear();
    rec.cancel = c.cancel;
    const QList<int> before = selectedCells(*cal);
    click(c.cell, c.button, c.mods);
    EXPECT_EQ(rec.clicks, c.clicks);
    EXPECT_EQ(rec.dayAtSel.size(), c.selChanged);
    EXPECT_EQ(cal->cDay(), c.dayAfter);
    // Without a DayClicked, or when it was cancelled, the selection must be exactly what it was
    // before the click.
    if (c.cancel || c.clicks.isEmpty())
      EXPECT_EQ(selectedCells(*cal), before);
    else
      EXPECT_EQ(selectedCells(*cal), QList<int>{12 + c.dayAfter});
  }
}

TEST_F(StCalendarTest, PressesOutsideTheGridOrWhileDisabledDoNothing) {
  show(2010, 8, 10);  // day 31 in cell 43, row 6
  // The strip at the right edge belongs to no cell, even beside a row of days.
  QTest::mouseClick(cal, Qt::LeftButton, {},
                    QPoint(cal->width() - 1, cal->cellRect(27).center().y()));
  // Cell 27 is day 15 in the last column, so the press just ignored was right beside a real day.
  EXPECT_EQ(cal->cellKind(27), stCalendar::KindDay);
  cal->setEnabled(false);
  click(43);
  EXPECT_TRUE(rec.clicks.isEmpty());
  EXPECT_TRUE(rec.dayAtSel.isEmpty());
  EXPECT_EQ(cal->cDay(), 10);
  cal->setEnabled(true);
  // The same click works once the control is enabled, which shows that the silence before came
  // from the disabled state and not from a missed cell.
  click(43);
  EXPECT_EQ(cal->cDay(), 31);

  // A control too small for any cell must not divide by zero.
  cal->resize(1, 1);
  // One pixel is 15 twips, and the grid gives up 15 on each axis, so cells are 0 wide and 0 high
  // here.
  QTest::mouseClick(cal, Qt::LeftButton, {}, QPoint(0, 0));
  EXPECT_EQ(cal->cDay(), 31);
}

TEST_F(StCalendarTest, KeysChangeNothing) {
  // At the end of a month, a key that moved the date would have to change the month or the day
  // visibly.
  show(2010, 1, 31);
  cal->setFocus();
  for (Qt::Key k : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Space})
    QTest::keyClick(cal, k);
  EXPECT_EQ(cal->cDay(), 31);
  EXPECT_EQ(cal->cMonth(), 1);
  EXPECT_TRUE(rec.dayAtSel.isEmpty());
}

TEST_F(StCalendarTest, MultipleSelection) {
  show(2010, 2, 1);  // day d in cell d + 6
  // The 99 must vanish: getSelectedDays() replaces the contents of the list when there are
  // selected days.
  QList<qint16> days{99};
  cal->setSelectionType(1);
  // The selection goes from {1} to {1, 3}, {1, 3, 5}, {3, 5}, {5} and finally {5, 20}. Each click
  // raises SelChanged, also when it switches a day off, and the last one sets cDay.
  click(6 + 3);
  click(6 + 5);
  click(6 + 1);  // toggles the build's selection off
  click(6 + 3);
  click(6 + 20);
  EXPECT_EQ(rec.dayAtSel.size(), 5);
  EXPECT_EQ(cal->cDay(), 20);
  cal->getSelectedDays(days);
  EXPECT_EQ(days, (QList<qint16>{5, 20}));
  EXPECT_TRUE(cal->IsDaySel(5));
  EXPECT_FALSE(cal->IsDaySel(3));
  EXPECT_FALSE(cal->IsDaySel(40));

  cal->setCDay(5);  // toggles in multiple selection: one SelChanged
  rec.clear();
  // The call before switched day 5 off but made it cDay, so the event logs 5, and day 7 joins the
  // remaining 20.
  cal->setCDay(7);
  EXPECT_EQ(rec.dayAtSel, QList<int>{5});
  cal->getSelectedDays(days);
  EXPECT_EQ(days, (QList<qint16>{7, 20}));

  // Replaces the former selection: 7 and 20 are gone.
  cal->WeekSelectAll(2);  // row 2: days 8 to 14
  cal->getSelectedDays(days);
  EXPECT_EQ(days, (QList<qint16>{8, 9, 10, 11, 12, 13, 14}));
  cal->WeekSelectAll(6);  // an empty row: nothing selected, the list is left alone
  cal->getSelectedDays(days);
  EXPECT_EQ(days.size(), 7);
  rec.clear();
  // Row 0 is the header and row 7 lies past the last row, 6; both are ignored without an event.
  cal->WeekSelectAll(0);
  cal->WeekSelectAll(7);
  EXPECT_TRUE(rec.dayAtSel.isEmpty());

  cal->WeekSelectAll(4);
  saveShot(host, "stCalendar_multiple");
  // cDay is still 7, since selecting weeks did not move it, although day 7 was not among the
  // selected days 22 to 28.
  cal->setSelectionType(0);  // back to single: only cDay stays
  EXPECT_EQ(selectedCells(*cal), QList<int>{6 + 7});
  cal->setSelectionType(1);
  cal->setCMonth(3);  // a build leaves only cDay selected, also in multiple selection
  cal->getSelectedDays(days);
  EXPECT_EQ(days, QList<qint16>{7});
}

TEST_F(StCalendarTest, DaySelectKeepsTheSingleSelectionInStep) {
  show(2010, 2, 10);
  // The deadlines calendar's highlight: another day clicked, then today put back.
  const auto highlight =
      QObject::connect(cal, &stCalendar::SelChanged, cal, [this, guard = false]() mutable {
        // setCDay() raises SelChanged itself, so without the guard the handler would call itself
        // again and again. The flag lives in the connected lambda and lasts from one event to the
        // next.
        if (guard) return;
        guard = true;
        cal->setCDay(10);
        guard = false;
      });
  click(6 + 3);
  EXPECT_EQ(selectedCells(*cal), QList<int>{16});
  // The second round shows that the control still knows its selected cell after the first one was
  // changed from inside its own event.
  click(6 + 3);
  EXPECT_EQ(selectedCells(*cal), QList<int>{16});
  EXPECT_EQ(cal->cDay(), 10);

  QObject::disconnect(highlight);
  cal->DaySelect(10, false);
  EXPECT_EQ(cal->selectedCell(), -1);
  // February 2010 has days 1 to 28; 0 and 29 are ignored.
  cal->DaySelect(0, true);
  cal->DaySelect(29, true);
  EXPECT_TRUE(selectedCells(*cal).isEmpty());
}

TEST_F(StCalendarTest, DrawsTheDefaultStylesAndMarks) {
  cal->loadProperties({{"cYear", 2010}, {"cMonth", 2}, {"cDay", 2}});
  auto at = [&](int cell, int dx, int dy) {
    return pixel(cal->cellRect(cell).topLeft() + QPoint(dx, dy));
  };
  const QRgb lightGrey = 0xc0c0c0, darkGrey = 0x808080, white = 0xffffff, blue = 0x0000ff;
  EXPECT_EQ(at(0, 0, 0), lightGrey);  // header: light grey cell, dark grey square
  EXPECT_EQ(at(0, 1, 1), darkGrey);
  EXPECT_EQ(at(7, 1, 1), white);  // day 1: white square one pixel inside
  EXPECT_EQ(at(8, 1, 1), white);  // day 2 selected: white frame, blue inside
  EXPECT_EQ(at(8, 2, 2), blue);
  // Cell 40 would be day 34.
  EXPECT_EQ(at(40, 1, 1), lightGrey);  // empty cell
  const QRgb background = cal->palette().color(QPalette::Window).rgb() & 0xffffff;
  EXPECT_EQ(at(7, 0, 0), background);

  // Marks show after the next redraw and are gone with the next month.
  const int cell = 6 + 12;
  cal->DayMarking(12, -5, true);  // below 0 counts as mark 1 (top left)
  cal->DayMarking(12, 9, true);   // above 3 counts as mark 8 (bottom left)
  cal->DayMarking(12, 1, true);
  cal->DayMarking(12, 1, false);
  cal->DayMarking(40, 0, true);
  // Marks are bits by index: -5 counts as index 0 and sets 1, 9 counts as index 3 and sets 8.
  // Index 1 was set and cleared again, and day 40 does not exist.
  EXPECT_EQ(cal->cellMarks(cell), 1 | 8);
  const QRect r = cal->cellRect(cell);
  const QPoint topLeftMark = r.topLeft() + QPoint(4, 4);
  const QPoint bottomLeftMark = QPoint(r.left() + 4, r.bottom() - 4);
  // Still the plain day, because DayMarking() only stores the mark and CalendarRedraw() paints it.
  EXPECT_EQ(pixel(topLeftMark), white);
  cal->CalendarRedraw();
  EXPECT_EQ(pixel(topLeftMark), 0xff00ff);
  EXPECT_EQ(pixel(bottomLeftMark), 0x00ff00);
  // The colours go by mark index, so the fourth belongs to the mark at the bottom left.
  cal->SetMarkColors(Qt::black, Qt::black, Qt::black, QColor(1, 2, 3));
  cal->CalendarRedraw();
  EXPECT_EQ(pixel(bottomLeftMark), 0x010203);
  saveShot(host, "stCalendar_marks");
  // March 2010 begins on a Monday too, so this cell is again day 12 and the pixel compares like
  // with like.
  cal->setCMonth(3);
  EXPECT_EQ(cal->cellMarks(cell), 0);
  EXPECT_EQ(pixel(topLeftMark), white);
}

TEST_F(StCalendarTest, CellGeometryFollowsTheSize) {
  cal->resize(Twips::toPx(QSize(3015, 2415)));  // the past-date window's calendar
  // One pixel, 15 twips, comes off each side before the division by 7. Column 1 starts at 3000 /
  // 7, rounded to 429 twips, which is 28.6 and so pixel 29.
  const double cw = (3015 - 15) / 7.0, ch = (2415 - 15) / 7.0;
  for (int c : {0, 8, 24, 48}) {
    const QRect r = cal->cellRect(c);
    EXPECT_EQ(r.left(), Twips::toPx(std::round(cw * (c % 7)))) << c;
    EXPECT_EQ(r.top(), Twips::toPx(std::round(ch * (c / 7)))) << c;
  }
  // QRect::right() is the last pixel inside, hence the + 1: column 200 of the 201 belongs to no
  // cell.
  EXPECT_EQ(cal->cellRect(6).right() + 1, cal->width() - 1);  // one pixel strip at the right
  EXPECT_EQ(cal->cellRect(-1), QRect());
  EXPECT_EQ(cal->cellRect(49), QRect());
}

TEST_F(StCalendarTest, PropertyDefaults) {
  stCalendar fresh(&host);
  const QDate today = QDate::currentDate();
  EXPECT_EQ(fresh.BorderStyle(), 0);
  EXPECT_EQ(fresh.ViewHeaderCell(), 2);
  EXPECT_EQ(fresh.ViewDayCell(), 0);
  EXPECT_EQ(fresh.ViewSelCell(), 1);
  EXPECT_EQ(fresh.ViewHeaderChar(), 3);
  EXPECT_EQ(fresh.ViewHeaderLang(), 2);
  EXPECT_EQ(fresh.ViewEmptyCell(), 3);
  EXPECT_EQ(fresh.SelectionType(), 0);
  EXPECT_EQ(fresh.DayCount(), today.daysInMonth());
  EXPECT_TRUE(fresh.isEnabled());
  EXPECT_EQ(fresh.cYear(), today.year());
  EXPECT_EQ(fresh.cMonth(), today.month());
  EXPECT_EQ(fresh.cDay(), today.day());
  EXPECT_EQ(fresh.font(), host.font());
  EXPECT_EQ(fresh.markColor(0), QColor(255, 0, 255));
  EXPECT_EQ(fresh.markColor(1), QColor(255, 0, 0));
  EXPECT_EQ(fresh.markColor(2), QColor(0, 255, 255));
  EXPECT_EQ(fresh.markColor(3), QColor(0, 255, 0));
  EXPECT_EQ(fresh.sizeHint(), QSize(320, 240));
  QVariantMap expected;
  // The stored default of DayCount is 31, so a month of another length stores it even in an
  // untouched control; today's date itself is not stored.
  if (today.daysInMonth() != 31) expected.insert("DayCount", today.daysInMonth());
  EXPECT_EQ(fresh.saveProperties(), expected);  // defaults are not stored
  EXPECT_EQ(fresh.cellText(0), "Mon");
}

TEST_F(StCalendarTest, PropertiesSurviveSaveAndLoad) {
  const QFont arial("Arial", 9);
  cal->setBorderStyle(1);
  cal->setViewHeaderCell(5);
  cal->setViewDayCell(4);
  cal->setViewSelCell(2);
  cal->setViewHeaderChar(1);
  cal->setViewHeaderLang(3);
  cal->setViewEmptyCell(7);
  cal->setSelectionType(1);
  cal->setEnabled(false);
  cal->setFont(arial);
  // A load sets properties missing from the map back to their defaults, as the empty map at the
  // end of this test shows, so the values set above are named again. DayCount is left out and
  // still saved as 30, from the build of April.
  cal->loadProperties({{"cYear", 2007},
                       {"cMonth", 4},
                       {"cDay", 30},
                       {"ViewHeaderChar", 1},
                       {"ViewHeaderLang", 3},
                       {"BorderStyle", 1},
                       {"ViewHeaderCell", 5},
                       {"ViewDayCell", 4},
                       {"ViewSelCell", 2},
                       {"ViewEmptyCell", 7},
                       {"SelectionType", 1},
                       {"Enabled", false},
                       {"Font", arial}});
  const QVariantMap saved = cal->saveProperties();
  const QVariantMap expected{{"BorderStyle", 1},   {"ViewHeaderCell", 5}, {"ViewDayCell", 4},
                             {"ViewSelCell", 2},   {"ViewHeaderChar", 1}, {"ViewHeaderLang", 3},
                             {"ViewEmptyCell", 7}, {"SelectionType", 1},  {"DayCount", 30},
                             {"Enabled", false},   {"cYear", 2007},       {"cMonth", 4},
                             {"cDay", 30},         {"Font", arial}};
  EXPECT_EQ(saved, expected);

  QWidget otherHost;
  // A font unlike the stored one proves that Arial comes from the map and is not inherited.
  otherHost.setFont(QFont("DejaVu Serif", 12));
  stCalendar loaded(&otherHost);
  // The size is not among the stored properties, and contentsRect() can only agree when both
  // controls have the same one.
  loaded.resize(cal->size());
  loaded.loadProperties(saved);
  EXPECT_EQ(loaded.saveProperties(), saved);
  EXPECT_EQ(loaded.font(), arial);
  for (int c = 0; c < stCalendar::kCells; ++c) {
    EXPECT_EQ(loaded.cellText(c), cal->cellText(c)) << c;
    EXPECT_EQ(loaded.cellKind(c), cal->cellKind(c)) << c;
  }
  EXPECT_EQ(loaded.cellText(0), "П");
  EXPECT_EQ(loaded.contentsRect(), cal->contentsRect());

  // Without a stored font the host window's font is taken again.
  loaded.loadProperties({});
  EXPECT_EQ(loaded.font(), otherHost.font());
  EXPECT_TRUE(loaded.isEnabled());
  EXPECT_EQ(loaded.cYear(), QDate::currentDate().year());
}

TEST_F(StCalendarTest, StoredValuesSkipTheSettersClamps) {
  cal->loadProperties({{"cYear", 1400},
                       {"cMonth", 3},
                       {"cDay", 40},
                       {"ViewHeaderChar", 20},
                       {"ViewHeaderLang", 3},
                       {"DayCount", 5}});
  // The load keeps 1400 and 20, which the setters would have turned into 1500 and 15. Day 40
  // matches no cell, so nothing is selected.
  EXPECT_EQ(cal->cYear(), 1400);
  EXPECT_EQ(cal->ViewHeaderChar(), 20);
  EXPECT_EQ(cal->cellText(6), "Неделя");
  EXPECT_EQ(cal->DayCount(), 31);  // recomputed by the build
  EXPECT_TRUE(selectedCells(*cal).isEmpty());
  // A month no date has would leave the grid undefined: it is brought into range.
  for (int bad : {0, 13, -7}) {
    cal->loadProperties({{"cYear", 2010}, {"cMonth", bad}});
    // Only the range is required here, not which month a bad value turns into.
    EXPECT_GE(cal->cMonth(), 1);
    EXPECT_LE(cal->cMonth(), 12);
    EXPECT_GE(cal->DayCount(), 28);
  }
  // QDate knows no year 0, so this one is replaced, while 1400 above was kept.
  cal->loadProperties({{"cYear", 0}, {"cMonth", 5}});
  EXPECT_EQ(cal->cYear(), 1500);
}

TEST_F(StCalendarTest, HostLayoutsShot) {
  // The past-date window's calendar: one Bulgarian letter per weekday, Arial 9.
  QWidget window;
  window.resize(Twips::toPx(QSize(6375, 2640)));
  stCalendar past(&window);
  past.setGeometry(Twips::toPx(QRect(3240, 120, 3015, 2415)));
  past.loadProperties({{"ViewHeaderChar", 1},
                       {"ViewHeaderLang", 3},
                       {"cYear", 2006},
                       {"cMonth", 10},
                       {"cDay", 5},
                       {"Font", QFont("Arial", 9)}});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(past.size(), QSize(201, 161));
  // October 2006 begins on a Sunday, so day d is in cell d + 12.
  EXPECT_EQ(past.cellText(12 + 5), "5");
  EXPECT_EQ(past.cellKind(12 + 5), stCalendar::KindSelected);
  saveShot(past, "stCalendar_pastdate");
  // Nothing was loaded into the fixture's control in this test, so its picture shows the current
  // month.
  saveShot(*cal, "stCalendar_default");
}

}  // namespace
