// Employer contributions on a gross monthly salary, fund by fund.
#include "EmployerContributions.h"

#include <cmath>

#include "CalcNumbers.h"

// Splits the employer's contributions on a gross salary into an accident row and six fund rows,
// then adds up amounts and rates. The percent texts made here go to labels, and the calculation
// takes its rates from such texts again, so their order must match the order of the result rows.
// The accident texts and their data are parallel lists: entry i of one belongs to entry i of the
// other.
const QStringList EmployerContributions::kAccidentTexts = {"0.4", "0.5", "0.7", "0.9", "1.1"};
const QList<int> EmployerContributions::kAccidentData = {4, 5, 7, 9, 11};
const QString EmployerContributions::kGuaranteedPercent = QStringLiteral("0.5%");

QStringList EmployerContributions::percentLabels(BirthGroup group) {
  const QStringList rates = group == BirthGroup::After1959
                                ? QStringList{"12.35", "2.275", "1.95", "2.6", "3.9"}
                                : QStringList{"14.95", "2.275", "1.95", "0", "3.9"};
  return CalcNumbers::percentTexts(rates);
}

QStringList EmployerContributions::initialPercentLabels() {
  return {"12.35%", "2.275%", "1.95%", "2.60%", "3.9%"};
}

EmployerContributions::Result EmployerContributions::calculate(const QString& amountText,
                                                               const QStringList& percentLabelTexts,
                                                               const QString& accidentText,
                                                               int accidentData) {
  Result r;
  r.boxRed = !amountText.isEmpty() && !CalcNumbers::isNumeric(amountText);
  const double gross = CalcNumbers::boxValue(amountText);
  // An accident amount already worked out stays in the result; the padding brings the fund rows to
  // six whichever row failed.
  auto fail = [&r]() {
    // Rows not reached are emptied so that no figure of an earlier amount stays on show.
    while (r.rowAmounts.size() < 6) r.rowAmounts << QString();
    r.totalRate.clear();
    r.total = CalcNumbers::kCannotCompute;
    return r;
  };

  // The data is divided by ten to get percent: entry 4 on a gross of 1000 gives 1000 * 0.4 / 100 =
  // 4.
  const double accident = CalcNumbers::round(gross * (accidentData / 10.0) / 100);
  if (!std::isfinite(accident)) return fail();
  r.accident = CalcNumbers::leva(accident);
  double total = accident;
  // The rate sum uses the entry's text while the amount used its data, so the two must state the
  // same rate.
  double totalRate = CalcNumbers::toDouble(accidentText);

  for (int i = 0; i < 6; ++i) {
    const double rate = CalcNumbers::labelRate(percentLabelTexts.value(i));
    const double amount = gross * rate / 100;
    if (!std::isfinite(amount)) return fail();
    // The pension row is shown in whole leva; the total adds the unrounded amounts.
    r.rowAmounts << CalcNumbers::leva(CalcNumbers::round(amount, i == 0 ? 0 : 2));
    total += amount;
    totalRate += rate;
  }
  if (!std::isfinite(total)) return fail();
  r.total = CalcNumbers::leva(CalcNumbers::round(total));
  // With "0.4", the after-1959 rates and "0.5%" the sum is 23.975.
  r.totalRate = CalcNumbers::toText(totalRate) + QLatin1Char('%');
  return r;
}
