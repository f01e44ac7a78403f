// Simple and compound interest: the figures of their rules, empty boxes that keep the results,
// boxes that count as 0, and the failure text of compound interest.
#include <gtest/gtest.h>

#include "CompoundInterest.h"
#include "QStringPrinter.h"
#include "SimpleInterest.h"

// Exercises both interest calculators with box texts as input and display texts as output. Each
// returns a changed flag: when a box is blank it is false and the result texts are empty, so a
// caller has to look at it before replacing what is shown. Text that is no number counts as 0 and
// still produces a result. Figures that overflow give the failure text in the first result and
// empty the second.
TEST(SimpleInterest, Figures) {
  struct Case {
    const char* amount;
    const char* rate;
    const char* days;
    const char* interest;
    const char* withInterest;
  };
  // Interest is amount * rate * days / 36000, a year having 360 days: 1000 * 10 * 1 / 36000 =
  // 0.2778, shown as 0.28. A negative rate is allowed and lowers the sum.
  const Case cases[] = {
      {"1000", "10", "360", "100", "1100"},         {"1000", "10", "1", "0.28", "1000.28"},
      {"1000.005", "10", "360", "100", "1100.005"},  // amount rounded, added as typed
      {"1000", "abc", "360", "0", "1000"},          {"1000", "10", "x", "0", "1000"},
      {"2.5", "2.5", "360", "0.06", "2.56"},        {"1000", "-10", "36", "-10", "990"}};
  for (const Case& c : cases) {
    const auto r = SimpleInterest::calculate(c.amount, c.rate, c.days);
    EXPECT_TRUE(r.changed) << c.amount << " " << c.rate << " " << c.days;
    EXPECT_EQ(r.interest, QString(c.interest)) << c.amount << " " << c.rate << " " << c.days;
    EXPECT_EQ(r.withInterest, QString(c.withInterest)) << c.amount << " " << c.rate;
  }
  const auto marked = SimpleInterest::calculate("1000", "abc", "x");
  EXPECT_FALSE(marked.amountRed);
  EXPECT_TRUE(marked.rateRed);
  EXPECT_TRUE(marked.daysRed);
}

TEST(SimpleInterest, AnEmptyBoxKeepsTheResults) {
  for (const auto& [amount, rate, days] :
       {std::tuple{"1000", "10", ""}, std::tuple{"1000", "", "360"},
        std::tuple{"  ", "10", "360"}}) {
    const auto r = SimpleInterest::calculate(amount, rate, days);
    EXPECT_FALSE(r.changed);
    EXPECT_TRUE(r.interest.isEmpty());
  }
  // A blank box is marked here, although the calculation stops without a message.
  EXPECT_TRUE(SimpleInterest::calculate("1000", "10", "").daysRed);
}

TEST(SimpleInterest, FiguresBeyondADouble) {
  const auto r = SimpleInterest::calculate("1000", "1e308", "1e308");
  // The flag is true on overflow, because the failure text has to replace the old figures.
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(r.interest, QStringLiteral("Не мога да пресметна това"));
  EXPECT_TRUE(r.withInterest.isEmpty());
}

TEST(CompoundInterest, Figures) {
  struct Case {
    const char* amount;
    const char* rate;
    const char* years;
    const char* finalAmount;
    const char* interest;
  };
  // Years are rounded with halves to even, and at least one year is counted: 2.5 becomes 2 and
  // gives 1210, 3.5 becomes 4 and gives 1464.1, while 0, -4 and "x" become 1. The amount is
  // rounded to two decimals first, so 1000.004 ends as exactly 1100.
  const Case cases[] = {
      {"1000", "10", "3", "1331", "331"},   {"1000", "10", "0", "1100", "100"},
      {"1000", "10", "1", "1100", "100"},   {"1000", "10", "-4", "1100", "100"},
      {"1000", "10", "2.5", "1210", "210"}, {"1000", "10", "3.5", "1464.1", "464.1"},
      {"1000", "0", "5", "1000", "0"},      {"1000", "abc", "5", "1000", "0"},
      {"1000", "10", "x", "1100", "100"},   {"1000.004", "10", "1", "1100", "100"},
  };
  for (const Case& c : cases) {
    const auto r = CompoundInterest::calculate(c.amount, c.rate, c.years);
    EXPECT_TRUE(r.changed && !r.failed) << c.amount << " " << c.rate << " " << c.years;
    EXPECT_EQ(r.finalAmount, QString(c.finalAmount)) << c.rate << " " << c.years;
    EXPECT_EQ(r.interest, QString(c.interest)) << c.rate << " " << c.years;
  }
}

TEST(CompoundInterest, EmptyBoxesKeepTheResults) {
  for (const auto& [amount, rate, years] :
       {std::tuple{"", "10", "3"}, std::tuple{"1000", "", "3"}, std::tuple{"1000", "10", ""}}) {
    const auto r = CompoundInterest::calculate(amount, rate, years);
    EXPECT_FALSE(r.changed);
    EXPECT_TRUE(r.finalAmount.isEmpty());
  }
}

TEST(CompoundInterest, FailuresShowTheTextAndClearTheInterest) {
  // Rate 1000 over 1000 years overflows; year counts at or past 32767 cannot be counted.
  for (const auto& [rate, years] :
       {std::pair{"1000", "1000"}, std::pair{"0", "32767"}, std::pair{"0", "32767.4"},
        std::pair{"0", "123456789012345678901234567890"}, std::pair{"0", "-40000"},
        std::pair{"1e309", "1"}}) {
    const auto r = CompoundInterest::calculate("1000", rate, years);
    // The limit applies after rounding, so 32767.4 fails as 32767 does. It applies on the negative
    // side too: -40000 fails, although -4 is raised to one year.
    EXPECT_TRUE(r.failed) << rate << " " << years;
    EXPECT_EQ(r.finalAmount, QStringLiteral("Не мога да пресметна това"));
    EXPECT_TRUE(r.interest.isEmpty());
  }
  // The largest year count that still works; at rate 0 the amount cannot overflow, so the count
  // alone decides.
  EXPECT_FALSE(CompoundInterest::calculate("1000", "0", "32766").failed);
}
