// Monthly pay: the employee's own contributions, the advance income tax and the net pay.
#include "MonthlyPay.h"

#include <cmath>

#include "CalcNumbers.h"

// Takes a gross salary to net pay in three stages: five contributions on a capped base, tax on
// that base less the contributions, and the net from the uncapped gross. The rates come in as
// label texts, in the order percentLabels gives them. The result carries six row amounts on
// success and on failure alike, so a caller can fill its rows without a case of its own.
const QStringList MonthlyPay::kRowNames = {QStringLiteral("Пенсии"),
                                           QStringLiteral("Общо заболяване и майчинство"),
                                           QStringLiteral("Безработица"),
                                           QStringLiteral("Универсален пенсионен фонд"),
                                           QStringLiteral("Здравно осигуряване"),
                                           QStringLiteral("Общо")};
const QString MonthlyPay::kTotalPercent = QStringLiteral("12,425%");

QStringList MonthlyPay::percentLabels(BirthGroup group) {
  const QStringList rates = group == BirthGroup::After1959
                                ? QStringList{"6.65", "1.225", "1.05", "1.4", "2.1"}
                                : QStringList{"8.05", "1.225", "1.05", "0", "2.1"};
  return CalcNumbers::percentTexts(rates);
}

// The constants carry the tax of the bands below: 14 is 20% of the 70 between 180 and 250, and 91
// is 14 plus 22% of the 350 up to 600. Changing a limit or a rate means working them out again, or
// the scale jumps at the edge.
double MonthlyPay::monthlyTaxScale(double x) {
  if (x <= 180) return 0;
  if (x <= 250) return CalcNumbers::round((x - 180) / 100 * 20);
  if (x <= 600) return CalcNumbers::round((x - 250) / 100 * 22 + 14);
  return CalcNumbers::round((x - 600) / 100 * 24 + 91);
}

MonthlyPay::Result MonthlyPay::calculate(const QString& amountText,
                                         const QStringList& percentLabelTexts) {
  Result r;
  r.boxRed = !amountText.isEmpty() && !CalcNumbers::isNumeric(amountText);
  const double gross = CalcNumbers::boxValue(amountText);
  if (!std::isfinite(gross)) {
    // Figures of the previous amount must not stay beside this one.
    for (int i = 0; i < 6; ++i) r.rowAmounts << QString();
    r.net = CalcNumbers::kCannotCompute;
    return r;
  }
  const double base = gross > kBaseCap ? kBaseCap : gross;
  double sum = 0;
  for (int i = 0; i < 5; ++i) {
    const double rate = CalcNumbers::labelRate(percentLabelTexts.value(i));
    // Each row is rounded before it is added, so the total agrees with the rows on show.
    const double amount = CalcNumbers::round(rate / 100 * base);
    r.rowAmounts << CalcNumbers::leva(amount);
    sum += amount;
  }
  const double total = CalcNumbers::round(sum);
  r.rowAmounts << CalcNumbers::leva(total);
  r.contributions = CalcNumbers::leva(total);
  // The tax is taken on the capped base, not on the gross pay.
  const double tax = monthlyTaxScale(base - total);
  r.tax = CalcNumbers::leva(tax);
  // For a gross of 2000 at the after-1959 rates the base is 1400, contributions 173.95, tax 241.25
  // and the net 1584.80.
  r.net = CalcNumbers::leva(CalcNumbers::round(gross - tax - total));
  return r;
}
