// The calculators window on a real offscreen window: each calculator wired to its boxes and
// labels through typed keys, the key filter and bad input, the statutory interest over a
// fixture rate table, and the stored place and choice of the window.
#include "frmCalculatori.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTreeWidget>

#include "CalcWinFixture.h"
#include "QtTestApp.h"
#include "TestWindows.h"
#include "Twips.h"
#include "modDateCode.h"

namespace {

// The initialiser runs before main starts the tests, which is when an environment has to be
// registered. GoogleTest takes ownership of the object, so it must not be deleted here.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtTestApp("calcwin_test"));

// Turns an ISO date into the stored form of the rate table, so that inserted rows compare
// correctly with the dates the window looks up.
QString code(const char* isoDate) { return encodeDate(QString::fromLatin1(isoDate)); }

// Gives the tests one open window and helpers that act on it as a user would. A test calls open
// first, since the other helpers use win without a null check, and after close that pointer is
// null until a new window is assigned.
class CalculatorWindow : public CalcWinTest {
 protected:
  // Opens the window as the main window's menu does, over a rate table of these rows.
  frmCalculatori* open(const QString& clRows = QString()) {
    // The table must be filled before the window appears, because the year lists are built from
    // its data on opening.
    buildDocDb(clRows);
    win = frmCalculatori::showCalculators();
    // A fatal assertion cannot be used in a function that returns a value, so a failure is
    // recorded here and the test goes on.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(win));
    return win;
  }
  void choose(int row) {
    win->List1->setCurrentRow(row);
    // Lets pending events run, so that the visible frame and the focus have settled before a test
    // looks at them.
    QCoreApplication::processEvents();
  }
  void close() {
    win->cmdClose->click();
    // Deferred deletion waits for an event loop, and the test has none running. Sending these
    // events by hand destroys the window now, so that win becomes null and a later opening builds
    // a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Returns the whole set, so a comparison with a one-element list also proves that the other
  // frames are hidden.
  QList<QGroupBox*> visibleFrames() const {
    QList<QGroupBox*> out;
    for (QGroupBox* f : win->frmCalc1)
      if (f->isVisible()) out << f;
    return out;
  }
  static bool isRed(QWidget* w) {
    return w->palette().color(QPalette::Base) == frmCalculatori::kRed;
  }
  // Joins the five cells of a row with "|", so an empty row reads as "||||" and a misplaced cell
  // shows up in the comparison.
  QStringList interestRows() const {
    QStringList out;
    for (int i = 0; i < win->lvwInterest1->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = win->lvwInterest1->topLevelItem(i);
      QStringList cells;
      for (int c = 0; c < 5; ++c) cells << item->text(c);
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }
  // Months and days are given from 1 while the lists count from 0. Setting a combo box from code
  // does not emit activated, so a test that needs the reaction to a user's choice emits that
  // signal itself.
  void setDates(int fromYear, int fromMonth, int fromDay, int toYear, int toMonth, int toDay) {
    win->cmbInterestFromYear->setCurrentText(QString::number(fromYear));
    win->cmbInterestFromMonth->setCurrentIndex(fromMonth - 1);
    win->cmbInterestFromDay->setCurrentIndex(fromDay - 1);
    win->cmbInterestToYear->setCurrentText(QString::number(toYear));
    win->cmbInterestToMonth->setCurrentIndex(toMonth - 1);
    win->cmbInterestToDay->setCurrentIndex(toDay - 1);
  }

  // A guarded pointer turns null when the window is destroyed, which lets a test prove that
  // closing really deletes it.
  QPointer<frmCalculatori> win;
};

TEST_F(CalculatorWindow, EachCalculatorShowsWhatItsTypedInputsGive) {
  open();
  struct Case {
    int row;
    QList<QPair<QLineEdit*, QString>> typed;  // box, keys
    QList<QPair<QLabel*, QString>> shown;
  };
  // The table holds pointers to live widgets, so it has to be built after open. For the two
  // interest calculators the amount is typed last: while a box is empty there is no result, and
  // the last key then gives the final one. In row 1 the tax is 1092 for the first 7200 plus 24% of
  // 5145.67, together 2326.96.
  const QList<Case> cases = {
      {0,
       {{win->txtPay1[0], "1000"}},
       {{win->lblPensiiV[0], "66.5 лв."},
        {win->lblPensiiV[5], "124.25 лв."},
        {win->lblPersonal[0], "124.25 лв."},
        {win->lblPersonal[1], "157.18 лв."},
        {win->lblPersonal[2], "718.57 лв."}}},
      {1, {{win->txtPay1[1], "12345.67"}}, {{win->lblDFL2005, "2326.96 лв."}}},
      {3,
       {{win->txtYPercent, "10"}, {win->txtDays, "1"}, {win->txtPay1[3], "1000"}},
       {{win->lblProstaResult, "0.28"}, {win->Label44, "1000.28"}}},
      {4,
       {{win->txtSlojnaPercent, "10"}, {win->txtSlojnaPeriodi, "3"}, {win->txtPay1[4], "1000"}},
       {{win->lblSlojnaResult, "1331"}, {win->Label42, "331"}}},
      {6,
       {{win->txtPay1[6], "1234"}},
       {{win->lblPensiiV[7], "152 лв."},
        {win->lblPensiiV[8], "4.94 лв."},
        {win->lblPensiiP[6], "23.975%"},
        {win->lblPersonal[5], "295.86 лв."}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    choose(c.row);
    ASSERT_EQ(visibleFrames(), QList<QGroupBox*>{win->frmCalc1[c.row]});
    EXPECT_TRUE(win->txtPay1[c.row]->hasFocus());
    // Real key events are sent, because the calculation hangs on key releases; setting the text
    // from code would leave the labels as they were.
    for (const auto& [box, keys] : c.typed) QTest::keyClicks(box, keys);
    for (const auto& [label, text] : c.shown)
      EXPECT_EQ(label->text(), text) << label->objectName().toStdString();
    EXPECT_FALSE(isRed(win->txtPay1[c.row]));
  }
  // Runs after the checks, so the pictures show the calculators with the figures typed above, and
  // it also takes in the rows that the table leaves out.
  for (int i = 0; i < 8; ++i) {
    choose(i);
    TestWindows::shot(win->frameWidget(), QStringLiteral("frmCalculatori_%1").arg(i));
  }
}

TEST_F(CalculatorWindow, BirthGroupsAndAccidentRateRecalculate) {
  open();
  choose(0);
  QTest::keyClicks(win->txtPay1[0], "2000");
  win->optBorn[1]->click();
  EXPECT_EQ(win->lblPensiiP[0]->text(), "8.05%");
  // The base is capped at 1400, so 8.05% gives 112.7 and not 161. The net is the same for both
  // groups, as their rates add up to the same sum.
  EXPECT_EQ(win->lblPensiiV[0]->text(), "112.7 лв.");
  EXPECT_EQ(win->lblPersonal[2]->text(), "1584.8 лв.");

  choose(6);
  // Read before any birth group is chosen here, so this is the opening label, with its trailing
  // zero.
  EXPECT_EQ(win->lblPensiiP[11]->text(), "2.60%");
  QTest::keyClicks(win->txtPay1[6], "2000");
  win->optBorn[2]->click();
  EXPECT_EQ(win->lblPensiiV[7]->text(), "299 лв.");
  EXPECT_EQ(win->lblPersonal[5]->text(), "479.5 лв.");
  win->cmbRabotodatelia->setCurrentIndex(4);
  // Stands in for the user's choice from the list, since the line above changes the entry without
  // emitting activated.
  emit win->cmbRabotodatelia->activated(4);
  EXPECT_EQ(win->lblPensiiV[8]->text(), "22 лв.");
  // Changing the accident rate must keep the chosen birth group: 299 is 14.95% of 2000, where the
  // younger group would give 247.
  EXPECT_EQ(win->lblPensiiV[7]->text(), "299 лв.");
}

TEST_F(CalculatorWindow, CheckDigitsAndCarTaxTakeTheirOwnBoxes) {
  open();
  // A row clicked in the list: the focus is there and stays there.
  win->List1->setFocus();
  choose(5);
  EXPECT_TRUE(win->List1->hasFocus());
  QTest::keyClicks(win->txtEGN, "0099010005");
  win->cmdEGN->click();
  EXPECT_EQ(win->lblEGNMessage->text(), "Валидно ЕГН!");
  EXPECT_EQ(win->txtEGN->palette().color(QPalette::Base), frmCalculatori::kGreen);
  // Any edit after a check has to withdraw the verdict, or the green mark would stand beside a
  // number that was not examined.
  QTest::keyClick(win->txtEGN, Qt::Key_Backspace);
  EXPECT_EQ(win->lblEGNMessage->text(), "");
  EXPECT_TRUE(isRed(win->txtEGN));
  QTest::keyClicks(win->txtBulstat, "0000000410021");
  win->cmdBulstat->click();
  EXPECT_EQ(win->lblBulstatMessage->text(), "Невалиден Булстат");

  choose(7);
  EXPECT_EQ(win->Label31->text(), "Данък превозно средство = ");
  QTest::keyClicks(win->txtKS, "100");
  // Horsepower typed here first fills the kilowatt box, and the tax then follows from kilowatts:
  // 73.55 * 0.54 = 39.717, shown as 39.72.
  EXPECT_EQ(win->txtKw->text(), "73.55");
  EXPECT_EQ(win->Label31->text(), "Данък превозно средство = 39.72 ЛЕВА");
  // Empties the box so that the keys below do not append to the 73.55 filled in above.
  win->txtKw->clear();
  QTest::keyClicks(win->txtKw, "100");
  EXPECT_EQ(win->txtKS->text(), "135.96");
  const int year = main->year;
  QTest::keyClicks(win->txtYearMade, QString::number(year - 1));
  EXPECT_EQ(win->cboCarAge->currentIndex(), 2);
  EXPECT_EQ(win->txtYearMade->text(), QString::number(year - 1));
  EXPECT_EQ(win->Label31->text(), "Данък превозно средство = 308 ЛЕВА");
  win->chkKatalizator->click();
  EXPECT_EQ(win->Label31->text(), "Данък превозно средство = 154 ЛЕВА");
  // Choosing a class by hand empties the year.
  win->cboCarAge->setCurrentIndex(0);
  emit win->cboCarAge->activated(0);
  EXPECT_EQ(win->txtYearMade->text(), "");
}

TEST_F(CalculatorWindow, AmountBoxesTakeDigitsAndPointsOnlyAndRecalculateOnEveryRelease) {
  open();
  choose(1);
  QLineEdit* b = win->txtPay1[1];
  EXPECT_TRUE(isRed(b));  // red until a calculation recolours it
  struct Case {
    const char* keys;
    const char* text;
    const char* tax;
  };
  // Refused characters vanish and the remaining ones join up, so "-1e5 " becomes 15. The box holds
  // 12 characters and the rest of the long number is cut off. Tax starts above 2160, so 12.5 and
  // 15 give 0, and 2500 gives 20% of 340 = 68.
  const Case cases[] = {
      {"2500", "2500", "68 лв."},
      {"12,5", "12.5", "0 лв."},
      {"2a5b0c0", "2500", "68 лв."},
      {"-1e5 ", "15", "0 лв."},
      {"123456789012345678901234567890", "123456789012", "29629628726.88 лв."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    b->clear();
    // The old result is removed so that the text found afterwards must come from the keys of this
    // case.
    win->lblDFL2005->clear();
    QTest::keyClicks(b, QString::fromUtf8(c.keys));
    EXPECT_EQ(b->text(), c.text);
    EXPECT_EQ(win->lblDFL2005->text(), QString::fromUtf8(c.tax));
    EXPECT_FALSE(isRed(b));
  }
  // A refused key still recalculates.
  b->clear();
  win->lblDFL2005->clear();
  QTest::keyClick(b, Qt::Key_X);
  EXPECT_EQ(b->text(), "");
  EXPECT_EQ(win->lblDFL2005->text(), "0 лв.");
  EXPECT_FALSE(isRed(b));
  // Control characters are refused too: pasting by key does nothing.
  QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(b->text(), "");
  // Text that arrives otherwise (a paste from the menu) is judged at the next release.
  b->setText(QStringLiteral("12a"));
  // The End key changes no text; it serves to produce the release at which the box is judged.
  QTest::keyClick(b, Qt::Key_End);
  EXPECT_TRUE(isRed(b));
  EXPECT_EQ(win->lblDFL2005->text(), "0 лв.");
  // A valid number by its form, but infinite as a double, so the result shows the failure text.
  b->setText(QStringLiteral("1e309"));
  QTest::keyClick(b, Qt::Key_End);
  EXPECT_EQ(win->lblDFL2005->text(), "Не мога да пресметна това");

  // The rate boxes only turn "," into "."; other keys stay as typed and mark the box red.
  choose(3);
  QTest::keyClicks(win->txtYPercent, "2,5x");
  EXPECT_EQ(win->txtYPercent->text(), "2.5x");
  EXPECT_TRUE(isRed(win->txtYPercent));
}

TEST_F(CalculatorWindow, StatutoryInterestRunsPeriodByPeriodOverTheRateTable) {
  // Must come before open, since the window takes its default dates from the main window's today
  // when it opens. They run from 1 January of that year to today.
  main->setToday(QDate(2006, 6, 30));
  open(QStringLiteral("INSERT INTO cl VALUES (1, '%1', '2.5');").arg(code("2006-06-30")));
  choose(2);
  EXPECT_EQ(win->cmbInterestFromYear->currentText(), "2006");
  EXPECT_EQ(win->cmbInterestToYear->currentText(), "2006");
  EXPECT_EQ(win->cmbInterestToMonth->currentIndex(), 5);
  EXPECT_EQ(win->cmbInterestToDay->currentIndex(), 29);
  // Each of the four key releases calculates afresh, so the list must be emptied before it is
  // filled; otherwise rows for 1, 10 and 100 would remain.
  QTest::keyClicks(win->txtPay1[2], "1000");
  EXPECT_EQ(interestRows(),
            QStringList({"от 01.01.2006 до 30.06.2006|181|2.5%|10%|62.85 лв.", "||||",
                         "за целия период||||", "от 01.01.2006 до 30.06.2006|181|||62.85 лв."}));
  EXPECT_TRUE(win->lvwInterest1->topLevelItem(3)->font(4).bold());
  EXPECT_FALSE(win->lvwInterest1->topLevelItem(0)->font(4).bold());

  // A click on a date list that finds the dates in order empties the list.
  emit win->cmbInterestToDay->activated(29);
  EXPECT_EQ(win->lvwInterest1->topLevelItemCount(), 0);
}

TEST_F(CalculatorWindow, SocialSecurityMarginStartsIn2004AndYearListsReachTheData) {
  open(QStringLiteral("INSERT INTO cl VALUES (1, '%1', '3');"
                      "INSERT INTO cl VALUES (2, '%2', '2');"
                      "INSERT INTO cl VALUES (3, '%3', '1');")
           .arg(code("2003-12-31"), code("2004-06-30"), code("2040-12-31")));
  EXPECT_EQ(win->cmbInterestFromYear->itemText(0), "2040");
  // The data reach beyond the usual end of the list, so the first entry follows the table, and the
  // list holds 53 years down to 1988.
  EXPECT_EQ(win->cmbInterestToYear->count(), 2040 - 1988 + 1);
  choose(2);
  setDates(2003, 12, 1, 2004, 1, 31);
  // The amount is still empty, so this click sets the kind of interest without producing rows.
  win->optInterest1[1]->click();
  QTest::keyClicks(win->txtPay1[2], "100");
  const QStringList rows = interestRows();
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[0], "от 01.12.2003 до 31.12.2003|31|3%|10%|1.12 лв.");
  // In 2004 the second kind adds 20 to the base rate of 2: 100 * 0.22 * 31 / 360 = 1.894, shown as
  // 1.89. The row before it begins in 2003 and still adds 10.
  EXPECT_EQ(rows[1], "от 01.01.2004 до 31.01.2004|31|2%|20%|1.89 лв.");
  EXPECT_EQ(rows[4], "от 01.12.2003 до 31.01.2004|62|||3.01 лв.");
}

TEST_F(CalculatorWindow, StatutoryInterestWarnsOnDatesOutOfOrderAndMissingRates) {
  open(QStringLiteral("INSERT INTO cl VALUES (1, '%1', '2.5');").arg(code("2006-03-31")));
  choose(2);
  // Has to exist before the first key is typed, because each message box waits for an answer and
  // would otherwise hold up the test.
  MsgAnswerer answerer;
  setDates(2006, 5, 1, 2006, 5, 1);
  QTest::keyClicks(win->txtPay1[2], "10");
  // Two keys mean two releases and so two calculations, each with its own message.
  EXPECT_EQ(answerer.texts, QStringList(2, "Датата 'До' трябва да е след датата 'От'"));
  EXPECT_EQ(answerer.titles.value(0), "Внимание");
  EXPECT_EQ(win->lvwInterest1->topLevelItemCount(), 0);
  // The clash shows on the clicked pair of lists.
  emit win->cmbInterestToDay->activated(0);
  EXPECT_TRUE(isRed(win->cmbInterestFromDay));
  // The dates agree in year and month, so the clash lies in the day lists and the month list stays
  // unmarked.
  EXPECT_FALSE(isRed(win->cmbInterestFromMonth));
  setDates(2006, 3, 1, 2006, 4, 30);
  // A choice in any of these lists judges the whole pair of dates again, so the year list can
  // clear the mark on the day list.
  emit win->cmbInterestToYear->activated(win->cmbInterestToYear->currentIndex());
  EXPECT_FALSE(isRed(win->cmbInterestFromDay));

  answerer.texts.clear();
  win->cmdSmetni->click();
  // March has a rate and April has none; the window shows the message and leaves the list empty
  // instead of showing March alone.
  EXPECT_EQ(answerer.texts,
            QStringList("Липсва основен лихвен процент за периода от 01.04.2006 до 30.04.2006."));
  EXPECT_EQ(win->lvwInterest1->topLevelItemCount(), 0);
  // Letters typed are refused; an empty amount ends the calculation in silence.
  answerer.texts.clear();
  win->txtPay1[2]->clear();
  QTest::keyClicks(win->txtPay1[2], "abc");
  EXPECT_EQ(win->txtPay1[2]->text(), "");
  EXPECT_TRUE(answerer.texts.isEmpty());
  EXPECT_EQ(win->lvwInterest1->topLevelItemCount(), 0);
}

TEST_F(CalculatorWindow, FirstOpeningShowsTheFirstCalculatorAtLeft120) {
  open();
  EXPECT_EQ(visibleFrames(), QList<QGroupBox*>{win->frmCalc1[0]});
  EXPECT_TRUE(win->txtPay1[0]->hasFocus());
  EXPECT_EQ(win->frameWidget()->x(), Twips::toPx(120));
  EXPECT_EQ(win->windowTitle(), "Маровинта 6 - Калкулатори");
  // A second command only brings the one window forward.
  EXPECT_EQ(frmCalculatori::showCalculators(), win.data());
  choose(4);
  // The place is given in twips and moved in pixels. At 15 twips a pixel 450 and 300 are 30 and 20
  // pixels, so nothing is lost in rounding when they are stored again.
  win->frameWidget()->move(Twips::toPx(QPoint(450, 300)));
  close();
  EXPECT_TRUE(win.isNull());
  EXPECT_EQ(setting("OPT_Calculatori_TOP"), "300");
  EXPECT_EQ(setting("OPT_Calculatori_LEFT"), "450");
  EXPECT_EQ(setting("CALC_FACE"), "4");

  // An opening after a close loads afresh, at the stored place and on the stored calculator.
  frmCalculatori* again = frmCalculatori::showCalculators();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(again));
  // The guarded pointer became null when the first window was destroyed, so the helpers need the
  // new one assigned.
  win = again;
  EXPECT_EQ(win->frameWidget()->pos(), Twips::toPx(QPoint(450, 300)));
  EXPECT_EQ(win->List1->currentRow(), 4);
  EXPECT_TRUE(win->txtPay1[4]->hasFocus());
  // Typed amounts are not stored; the place and the chosen calculator are what survive a close.
  EXPECT_EQ(win->txtPay1[0]->text(), "");
}

TEST_F(CalculatorWindow, StoredPlaceAndChoiceAreReadAsTheRulesSay) {
  struct Case {
    const char* top;
    const char* left;
    const char* face;
    int wantTop;  // twips; -1: where the work area put it
    int wantLeft;
    int wantRow;
  };
  // A top that would put the window out of sight is replaced by 150. Fractions are rounded, so
  // "700.4" gives 700. An unreadable left falls back to 120, while an unreadable top leaves the
  // window where the work area put it. An empty choice means the first calculator, but a number
  // past the end, such as 12, selects none.
  const Case cases[] = {
      {"5000", "700", "3", 150, 700, 3},  // main window 8000 twips high: 5000 is out of sight
      {"4000", "700.4", "", 4000, 700, 0},
      {"x", "x", "12", -1, 120, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    buildDocDb(QString());
    // The settings are read on opening, so they have to be stored before the window is shown.
    setSetting("OPT_Calculatori_TOP", c.top);
    setSetting("OPT_Calculatori_LEFT", c.left);
    setSetting("CALC_FACE", c.face);
    win = frmCalculatori::showCalculators();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
    if (c.wantTop >= 0) {
      EXPECT_EQ(win->frameWidget()->y(), Twips::toPx(c.wantTop));
    }
    EXPECT_EQ(win->frameWidget()->x(), Twips::toPx(c.wantLeft));
    EXPECT_EQ(win->List1->currentRow(), c.wantRow);
    if (c.wantRow < 0) {
      EXPECT_TRUE(visibleFrames().isEmpty());
    } else {
      EXPECT_EQ(visibleFrames(), QList<QGroupBox*>{win->frmCalc1[c.wantRow]});
      EXPECT_TRUE(win->txtPay1[c.wantRow]->hasFocus());
    }
    // While a window is open, showCalculators returns that same one, so without closing it the
    // next case would not read its own settings.
    close();
    if (c.wantRow < 0) {
      // With nothing selected the close stores the list's row -1, not the 12 that was read.
      EXPECT_EQ(setting("CALC_FACE"), "-1");
    }
  }
}

TEST_F(CalculatorWindow, StaysAtNormalSizeSixThousandFourHundredEightyHigh) {
  open();
  QWidget* f = win->frameWidget();
  EXPECT_EQ(Twips::fromPx(f->height()), 6480);
  EXPECT_EQ(Twips::fromPx(f->width()), 9045);
  f->showMaximized();
  QCoreApplication::processEvents();
  // The request to maximise must leave both the window state and the height as they were.
  EXPECT_FALSE(f->isMaximized());
  EXPECT_EQ(Twips::fromPx(f->height()), 6480);
  // The width may grow but not fall below 9045, so 8000 is raised to it while 10500 further down
  // is kept. The height stays 6480 in both cases.
  f->resize(Twips::toPx(QSize(8000, 3000)));
  EXPECT_EQ(Twips::fromPx(f->height()), 6480);
  EXPECT_EQ(Twips::fromPx(f->width()), 9045);
  f->resize(Twips::toPx(QSize(10500, 3000)));
  EXPECT_EQ(Twips::fromPx(f->width()), 10500);
  EXPECT_EQ(Twips::fromPx(f->height()), 6480);
}

}  // namespace
