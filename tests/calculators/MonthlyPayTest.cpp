// Monthly pay: contributions by group, the cap of the base, the monthly tax scale and its edges.
#include <gtest/gtest.h>

#include "MonthlyPay.h"
#include "QStringPrinter.h"

using Group = MonthlyPay::BirthGroup;

TEST(MonthlyPay, PercentLabelsOfTheGroups) {
  // The supplementary 1.4% of the younger group is part of the older group's pension rate, 6.65 +
  // 1.4 = 8.05. Both groups therefore pay 12.425% in all and end with the same tax and net pay.
  EXPECT_EQ(MonthlyPay::percentLabels(Group::After1959),
            QStringList({"6.65%", "1.225%", "1.05%", "1.4%", "2.1%"}));
  EXPECT_EQ(MonthlyPay::percentLabels(Group::Before1960),
            QStringList({"8.05%", "1.225%", "1.05%", "0%", "2.1%"}));
}

TEST(MonthlyPay, FiguresByGrossAndGroup) {
  struct Case {
    const char* gross;
    Group group;
    QStringList rows;
    const char* tax;
    const char* net;
  };
  // Contributions and tax are both taken from a base capped at 1400: 12.425% of it is 173.95,
  // which leaves 1226.05 taxable. The net starts from the full gross, so 2000 - 173.95 - 241.25 =
  // 1584.8.
  const Case cases[] = {
      {"1000",
       Group::After1959,
       {"66.5", "12.25", "10.5", "14", "21", "124.25"},
       "157.18",
       "718.57"},
      {"1000",
       Group::Before1960,
       {"80.5", "12.25", "10.5", "0", "21", "124.25"},
       "157.18",
       "718.57"},
      {"2000",
       Group::After1959,
       {"93.1", "17.15", "14.7", "19.6", "29.4", "173.95"},
       "241.25",
       "1584.8"},
      {"1400",
       Group::After1959,
       {"93.1", "17.15", "14.7", "19.6", "29.4", "173.95"},
       "241.25",
       "984.8"},
      {"", Group::After1959, {"0", "0", "0", "0", "0", "0"}, "0", "0"},
      {"12a", Group::After1959, {"0", "0", "0", "0", "0", "0"}, "0", "0"},
  };
  for (const Case& c : cases) {
    const auto r = MonthlyPay::calculate(c.gross, MonthlyPay::percentLabels(c.group));
    QStringList expected;
    for (const QString& row : c.rows) expected << row + QStringLiteral(" лв.");
    EXPECT_EQ(r.rowAmounts, expected) << c.gross;
    // The sixth row and the separate contributions figure are the same sum and must agree.
    EXPECT_EQ(r.contributions, expected.last()) << c.gross;
    EXPECT_EQ(r.tax, QString(c.tax) + QStringLiteral(" лв.")) << c.gross;
    EXPECT_EQ(r.net, QString(c.net) + QStringLiteral(" лв.")) << c.gross;
    EXPECT_EQ(r.boxRed, QString(c.gross) == "12a") << c.gross;
  }
}

TEST(MonthlyPay, TaxScaleEdges) {
  struct Case {
    double taxable;
    double tax;
  };
  // Up to 180 nothing is due, then 20% up to 250, 22% up to 600 and 24% above. For 875.75 the
  // lower bands give 14 + 77 = 91, and 24% of 275.75 adds 66.18, making 157.18. The bands join
  // without a jump, so 600 and 600.01 both round to 91.
  const Case cases[] = {{0, 0},           {180, 0},          {180.01, 0}, {200, 4},
                        {250, 14},        {250.05, 14.01},   {600, 91},   {600.01, 91},
                        {875.75, 157.18}, {1226.05, 241.25}, {-50, 0}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(MonthlyPay::monthlyTaxScale(c.taxable), c.tax) << c.taxable;
}

TEST(MonthlyPay, GrossTooLargeForADoubleLeavesNoOldFigures) {
  const auto r = MonthlyPay::calculate("1e309", MonthlyPay::percentLabels(Group::After1959));
  // The text is a valid number, so the box is not marked; the failure comes from its value being
  // infinite.
  EXPECT_FALSE(r.boxRed);
  // Six empty strings overwrite each row, so figures from an earlier gross cannot remain beside
  // the failure text.
  EXPECT_EQ(r.rowAmounts, QStringList(6, QString()));
  EXPECT_EQ(r.net, QStringLiteral("Не мога да пресметна това"));
}
