// Annual income tax of a natural person by the 2006 progressive scale.
#include "AnnualTax.h"

#include <cmath>

#include "CalcNumbers.h"

// Rounds the box's figure to two decimals and taxes it by bands, each adding the tax due at its
// lower bound so that the steps join: 840 at 20% is 168, and 168 plus 4200 at 22% is 1092.
double AnnualTax::scale(double x) {
  if (x <= 2160) return 0;
  if (x <= 3000) return CalcNumbers::round((x - 2160) / 100 * 20);
  if (x <= 7200) return CalcNumbers::round((x - 3000) / 100 * 22 + 168);
  return CalcNumbers::round((x - 7200) / 100 * 24 + 1092);
}

AnnualTax::Result AnnualTax::calculate(const QString& amountText) {
  Result r;
  r.boxRed = !amountText.isEmpty() && !CalcNumbers::isNumeric(amountText);
  const double tax = scale(CalcNumbers::round(CalcNumbers::boxValue(amountText)));
  r.tax =
      std::isfinite(tax) ? CalcNumbers::leva(CalcNumbers::round(tax)) : CalcNumbers::kCannotCompute;
  return r;
}
