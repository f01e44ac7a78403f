// Statutory interest over base-rate periods: rows and totals, the margin by kind and year, the
// day carry-over, dates out of order and days that no base rate covers.
#include <gtest/gtest.h>

#include "QStringPrinter.h"
#include "StatutoryInterest.h"

using SI = StatutoryInterest;

namespace {
// Serves the rows whose end is on or after the first day, as the window's query does.
SI::RateSource table(QList<SI::BaseRate> rows) {
  // The rows are captured by copy, since the returned source is called after the argument of table
  // is gone. The optional tells a failed lookup, which is empty, from a lookup that found no rows.
  return [rows](const QDate& from) -> std::optional<QList<SI::BaseRate>> {
    QList<SI::BaseRate> out;
    for (const SI::BaseRate& r : rows)
      if (r.end >= from) out << r;
    return out;
  };
}

// The date goes in as separate year, month and day, as the lists supply them, so a test can
// afterwards set a day that the month does not have.
SI::Input input(const char* amount, QDate from, QDate to,
                SI::Kind kind = SI::Kind::StateReceivables) {
  SI::Input in;
  in.amountText = amount;
  in.fromYear = from.year(), in.fromMonth = from.month(), in.fromDay = from.day();
  in.toYear = to.year(), in.toMonth = to.month(), in.toDay = to.day();
  in.kind = kind;
  return in;
}

// 31 April from the lists, which is 1 May.
SI::Input april31() {
  // A QDate for 31 April would be invalid and report zeros for its parts, so a valid day is used
  // first and the day field is then overwritten.
  SI::Input in = input("1000", {2006, 4, 30}, {2006, 5, 1});
  in.fromDay = 31;
  return in;
}

QStringList cells(const char* a, const char* b, const char* c, const char* d, const char* e) {
  return {a, b, c, d, e};
}
}  // namespace

TEST(StatutoryInterest, OnePeriodAndTotals) {
  // Both end days count, so 1 January to 30 June is 181 days. The yearly rate is 2.5 + 10 = 12.5%
  // over 360 days: 1000 * 0.125 * 181 / 360 = 62.847, shown as 62.85.
  const auto r =
      SI::calculate(input("1000", {2006, 1, 1}, {2006, 6, 30}), table({{1, {2006, 6, 30}, "2.5"}}));
  EXPECT_TRUE(r.message.isEmpty());
  EXPECT_FALSE(r.amountRed);
  // One period row is followed by an empty row, a caption and the total row; code that reads the
  // result can count on these three at the end.
  ASSERT_EQ(r.rows.size(), 4);
  EXPECT_EQ(r.rows[0].cells,
            cells("от 01.01.2006 до 30.06.2006", "181", "2.5%", "10%", "62.85 лв."));
  EXPECT_FALSE(r.rows[0].bold);
  EXPECT_EQ(r.rows[1].cells, cells("", "", "", "", ""));
  EXPECT_EQ(r.rows[2].cells, cells("за целия период", "", "", "", ""));
  EXPECT_TRUE(r.rows[2].bold);
  EXPECT_EQ(r.rows[3].cells, cells("от 01.01.2006 до 30.06.2006", "181", "", "", "62.85 лв."));
  EXPECT_TRUE(r.rows[3].bold);
}

TEST(StatutoryInterest, PeriodsMarginsAndTotalOfRoundedAmounts) {
  struct Case {
    const char* name;
    SI::Input in;
    QList<SI::BaseRate> rates;
    QList<QStringList> periodRows;
    const char* totalDays;
    const char* total;
  };
  const QList<SI::BaseRate> rates2003 = {{1, {2003, 12, 31}, "3"}, {2, {2004, 6, 30}, "2.5"}};
  // The margin is fixed by the year in which a period begins, not by each day: a period running
  // from December 2003 into June 2004 keeps 10%. Where a base-rate row ends on 31 December 2003, a
  // new period begins in 2004 and takes 20%. The next period starts on the day after the previous
  // end, so a second row with the same end finds no days left.
  const Case cases[] = {
      {"second kind takes 20% from 2004 on",
       input("1000", {2003, 12, 1}, {2004, 1, 31}, SI::Kind::SocialSecurity),
       rates2003,
       {cells("от 01.12.2003 до 31.12.2003", "31", "3%", "10%", "11.19 лв."),
        cells("от 01.01.2004 до 31.01.2004", "31", "2.5%", "20%", "19.38 лв.")},
       "62",
       "30.57 лв."},
      {"a period begun in 2003 keeps 10% throughout",
       input("1000", {2003, 12, 15}, {2004, 6, 30}, SI::Kind::SocialSecurity),
       {{1, {2004, 6, 30}, "2.5"}},
       {cells("от 15.12.2003 до 30.06.2004", "199", "2.5%", "10%", "69.1 лв.")},
       "199",
       "69.1 лв."},
      {"a period ending after To is cut at To",
       input("1000", {2006, 1, 1}, {2006, 3, 31}),
       {{1, {2006, 6, 30}, "2.5"}, {2, {2006, 12, 31}, "3.25"}},
       {cells("от 01.01.2006 до 31.03.2006", "90", "2.5%", "10%", "31.25 лв.")},
       "90",
       "31.25 лв."},
      {"31 April carries over to 1 May: one day",
       april31(),
       {{1, {2006, 6, 30}, "2.5"}},
       {cells("от 01.05.2006 до 01.05.2006", "1", "2.5%", "10%", "0.35 лв.")},
       "1",
       "0.35 лв."},
      {"of two rows with one end the smaller id applies",
       input("1000", {2006, 1, 1}, {2006, 7, 31}),
       {{7, {2006, 6, 30}, "9"}, {3, {2006, 6, 30}, "2.5"}, {8, {2006, 12, 31}, "3"}},
       {cells("от 01.01.2006 до 30.06.2006", "181", "2.5%", "10%", "62.85 лв."),
        cells("от 01.07.2006 до 31.07.2006", "31", "3%", "10%", "11.19 лв.")},
       "212",
       "74.04 лв."},
      {"an amount that is no number counts as 0",
       input("12a", {2006, 1, 1}, {2006, 6, 30}),
       {{1, {2006, 6, 30}, "2.5"}},
       {cells("от 01.01.2006 до 30.06.2006", "181", "2.5%", "10%", "0 лв.")},
       "181",
       "0 лв."},
  };
  for (const Case& c : cases) {
    const auto r = SI::calculate(c.in, table(c.rates));
    EXPECT_TRUE(r.message.isEmpty()) << c.name << ": " << r.message.toStdString();
    // This has to stop the test on failure, because the loop below indexes the rows directly.
    ASSERT_EQ(r.rows.size(), c.periodRows.size() + 3) << c.name;
    for (int i = 0; i < c.periodRows.size(); ++i)
      EXPECT_EQ(r.rows[i].cells, c.periodRows[i]) << c.name;
    EXPECT_EQ(r.rows.last().cells[1], QString(c.totalDays)) << c.name;
    EXPECT_EQ(r.rows.last().cells[4], QString(c.total)) << c.name;
  }
}

TEST(StatutoryInterest, DatesOutOfOrderGiveTheMessage) {
  const QString order = QStringLiteral("Датата 'До' трябва да е след датата 'От'");
  bool queried = false;
  // The spy records whether the rates were asked for at all; dates out of order must be refused
  // before any lookup.
  const SI::RateSource spy = [&queried](const QDate&) {
    queried = true;
    return std::optional<QList<SI::BaseRate>>(QList<SI::BaseRate>{});
  };
  // Same day; From later by year, month or day; 30 February 2005 (2 March) against 1 March,
  // which the lists pass; and an empty amount does not hide the message.
  for (const SI::Input& in :
       {input("1000", {2006, 5, 1}, {2006, 5, 1}), input("1000", {2007, 1, 1}, {2006, 12, 31}),
        input("1000", {2006, 6, 1}, {2006, 5, 31}), input("1000", {2006, 5, 20}, {2006, 5, 19}),
        input("", {2006, 5, 20}, {2006, 5, 19})}) {
    const auto r = SI::calculate(in, spy);
    EXPECT_EQ(r.message, order);
    EXPECT_TRUE(r.rows.isEmpty());
  }
  // By month number February comes before March, so comparing the list entries alone would accept
  // this input. The clash appears once 30 February has become 2 March.
  SI::Input carried = input("1000", {2005, 2, 1}, {2005, 3, 1});
  carried.fromDay = 30;
  EXPECT_EQ(SI::calculate(carried, spy).message, order);
  EXPECT_FALSE(queried);
}

TEST(StatutoryInterest, DaysWithoutABaseRateGiveAMessageNotAFigure) {
  // The first half of the year has a rate, yet no rows are returned: a part of the interest could
  // be mistaken for the whole. The message names the days without a rate, from the day after the
  // last covered one to the end date.
  const auto partly = SI::calculate(input("1000", {2006, 1, 1}, {2006, 12, 31}),
                                    table({{1, {2006, 6, 30}, "2.5"}}));
  EXPECT_EQ(
      partly.message,
      QStringLiteral("Липсва основен лихвен процент за периода от 01.07.2006 до 31.12.2006."));
  EXPECT_TRUE(partly.rows.isEmpty());
  const auto none = SI::calculate(input("1000", {2006, 1, 1}, {2006, 2, 1}), table({}));
  EXPECT_EQ(
      none.message,
      QStringLiteral("Липсва основен лихвен процент за периода от 01.01.2006 до 01.02.2006."));
}

TEST(StatutoryInterest, SilentStops) {
  const auto rates = table({{1, {2006, 6, 30}, "2.5"}});
  // A blank amount ends without a message, and the red mark is the one sign of it. This differs
  // from "12a", which counts as 0 and yields rows.
  const auto empty = SI::calculate(input("  ", {2006, 1, 1}, {2006, 6, 30}), rates);
  EXPECT_TRUE(empty.message.isEmpty());
  EXPECT_TRUE(empty.rows.isEmpty());
  EXPECT_TRUE(empty.amountRed);
  SI::Input noYear = input("1000", {2006, 1, 1}, {2006, 6, 30});
  // Year 0 stands for a date that is not filled in; the calculation then stops without complaint.
  noYear.toYear = 0;
  const auto r = SI::calculate(noYear, rates);
  EXPECT_TRUE(r.message.isEmpty());
  EXPECT_TRUE(r.rows.isEmpty());
  // An empty optional means that the lookup failed. It must not be taken for an empty rate table,
  // which would give the message about missing rates.
  const auto failed = SI::calculate(input("1000", {2006, 1, 1}, {2006, 6, 30}), [](const QDate&) {
    return std::optional<QList<SI::BaseRate>>();
  });
  EXPECT_TRUE(failed.message.isEmpty());
  EXPECT_TRUE(failed.rows.isEmpty());
}

TEST(StatutoryInterest, YearListReachesTheLatestDataYear) {
  // The list runs downwards to 1988 and starts at 2007 or at the latest data year, whichever is
  // greater. For 2005 that makes 20 entries, for 2025 it makes 2025 - 1988 + 1 = 38.
  const QStringList original = SI::yearList(2005);
  EXPECT_EQ(original.size(), 20);
  EXPECT_EQ(original.first(), "2007");
  EXPECT_EQ(original.last(), "1988");
  const QStringList later = SI::yearList(2025);
  EXPECT_EQ(later.first(), "2025");
  EXPECT_EQ(later.last(), "1988");
  EXPECT_EQ(later.size(), 38);
}

TEST(StatutoryInterest, HelpersForTheWindow) {
  // Surplus days run on into the next month: 31 April is one day past the 30th, so 1 May, and 30
  // February 2005 is two days past the 28th, so 2 March.
  EXPECT_EQ(SI::makeDate(2006, 4, 31), QDate(2006, 5, 1));
  EXPECT_EQ(SI::makeDate(2005, 2, 30), QDate(2005, 3, 2));
  EXPECT_EQ(SI::margin(SI::Kind::StateReceivables), 10);
  EXPECT_EQ(SI::margin(SI::Kind::SocialSecurity), 20);
  // This check concerns days within one month and year. Equal days clash as well as later ones,
  // while 4 April against 3 May does not, because the months are already in order.
  EXPECT_TRUE(SI::daysClash(input("", {2006, 5, 3}, {2006, 5, 3})));
  EXPECT_TRUE(SI::daysClash(input("", {2006, 5, 4}, {2006, 5, 3})));
  EXPECT_FALSE(SI::daysClash(input("", {2006, 5, 2}, {2006, 5, 3})));
  EXPECT_FALSE(SI::daysClash(input("", {2006, 4, 4}, {2006, 5, 3})));
  // The bound is compared as text, so the encoded dates have to sort in date order. The second
  // sort key puts rows with the same date in id order, which suits the rule that the smaller id
  // applies.
  EXPECT_EQ(SI::rateQuery("bv9x1"), "SELECT * FROM cl WHERE my >= 'bv9x1' ORDER BY my ASC, id ASC");
  EXPECT_EQ(SI::kMonthNames.size(), 12);
}

TEST(StatutoryInterest, AmountTooLargeForADouble) {
  // The interest would be about 6.3e306 and fit a double, but a step on the way exceeds the range,
  // and that is enough to replace all rows by the message.
  const auto r = SI::calculate(input("1e308", {2006, 1, 1}, {2006, 6, 30}),
                               table({{1, {2006, 6, 30}, "2.5"}}));
  EXPECT_EQ(r.message, QStringLiteral("Не мога да пресметна това"));
  EXPECT_TRUE(r.rows.isEmpty());
}
