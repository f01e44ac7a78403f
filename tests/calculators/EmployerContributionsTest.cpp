// Employer contributions: rows, the whole-leva pension row, the total of unrounded amounts and
// the total rate, for both groups and the labour-accident entries.
#include <gtest/gtest.h>

#include "EmployerContributions.h"
#include "QStringPrinter.h"

using Group = EmployerContributions::BirthGroup;

namespace {
// The guaranteed rate is the same for both groups and goes last, because calculate takes the rates
// by position and returns its row amounts in that order.
QStringList labels(Group group) {
  return EmployerContributions::percentLabels(group) << EmployerContributions::kGuaranteedPercent;
}
QStringList leva(const QStringList& figures) {
  QStringList out;
  for (const QString& f : figures) out << f + QStringLiteral(" лв.");
  return out;
}
}  // namespace

TEST(EmployerContributions, FiguresByGrossGroupAndAccidentRate) {
  struct Case {
    const char* gross;
    Group group;
    int accidentRow;
    const char* accident;
    QStringList rows;  // pension, sickness, unemployment, supplementary, health, guaranteed
    const char* total;
    const char* rate;
  };
  // The pension row is shown in whole leva, but its unrounded amount enters the total: 12.35% of
  // 1000 is 123.5, shown as 124 and added as 123.5. The accident amount is added as shown. For
  // 1234 the other six come to 290.9155, and with 4.94 that is 295.8555, so 295.86; adding the
  // unrounded 4.936 would give 295.85.
  const Case cases[] = {
      {"1000",
       Group::After1959,
       0,
       "4",
       {"124", "22.75", "19.5", "26", "39", "5"},
       "239.75",
       "23.975"},
      {"1000",
       Group::Before1960,
       0,
       "4",
       {"150", "22.75", "19.5", "0", "39", "5"},
       "239.75",
       "23.975"},
      {"1234",
       Group::After1959,
       0,
       "4.94",
       {"152", "28.07", "24.06", "32.08", "48.13", "6.17"},
       "295.86",
       "23.975"},
      {"1234",
       Group::After1959,
       4,
       "13.57",
       {"152", "28.07", "24.06", "32.08", "48.13", "6.17"},
       "304.49",
       "24.675"},
      {"2000",
       Group::Before1960,
       0,
       "8",
       {"299", "45.5", "39", "0", "78", "10"},
       "479.5",
       "23.975"},
      {"", Group::After1959, 0, "0", {"0", "0", "0", "0", "0", "0"}, "0", "23.975"},
      {"x1", Group::After1959, 2, "0", {"0", "0", "0", "0", "0", "0"}, "0", "24.275"},
  };
  for (const Case& c : cases) {
    // The accident text and its data value must come from the same row of the two lists, since
    // together they describe one rate.
    const auto r = EmployerContributions::calculate(
        c.gross, labels(c.group), EmployerContributions::kAccidentTexts.at(c.accidentRow),
        EmployerContributions::kAccidentData.at(c.accidentRow));
    EXPECT_EQ(r.accident, QString(c.accident) + QStringLiteral(" лв.")) << c.gross;
    EXPECT_EQ(r.rowAmounts, leva(c.rows)) << c.gross;
    EXPECT_EQ(r.total, QString(c.total) + QStringLiteral(" лв.")) << c.gross;
    // The total rate depends on the labels and the accident row, not on the gross, so it is shown
    // for an empty or unreadable box too.
    EXPECT_EQ(r.totalRate, QString(c.rate) + QStringLiteral("%")) << c.gross;
    // An empty box counts as 0 without being marked; "x1" also counts as 0 but turns the box red.
    EXPECT_EQ(r.boxRed, QString(c.gross) == "x1") << c.gross;
  }
}

TEST(EmployerContributions, InitialLabelsGiveTheSameRates) {
  const QStringList initial = EmployerContributions::initialPercentLabels()
                              << EmployerContributions::kGuaranteedPercent;
  // The initial labels may be spelled differently from those set by choosing a group, so the
  // comparison is made on the resulting amounts and rates.
  const auto first = EmployerContributions::calculate("1000", initial, "0.4", 4);
  const auto clicked = EmployerContributions::calculate("1000", labels(Group::After1959), "0.4", 4);
  EXPECT_EQ(first.rowAmounts, clicked.rowAmounts);
  EXPECT_EQ(first.total, clicked.total);
  EXPECT_EQ(first.totalRate, clicked.totalRate);
}

TEST(EmployerContributions, OverflowEmptiesTheRowsNotReached) {
  const auto r = EmployerContributions::calculate("1e308", labels(Group::After1959), "0.4", 4);
  // The accident amount is worked out before the other rows, so it survives: 0.4% of 1e308 is
  // 4e305.
  EXPECT_EQ(r.accident, QStringLiteral("4E+305 лв."));
  // The six rows come back as empty strings rather than as a shorter list, so a caller can
  // overwrite each label and no earlier figure stays behind.
  EXPECT_EQ(r.rowAmounts, QStringList(6, QString()));
  EXPECT_TRUE(r.totalRate.isEmpty());
  EXPECT_EQ(r.total, QStringLiteral("Не мога да пресметна това"));
}
