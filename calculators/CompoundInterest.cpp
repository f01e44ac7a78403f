// Compound interest: the amount times (1 + rate) for every year, by repeated multiplication.
#include "CompoundInterest.h"

#include <cmath>

#include "CalcNumbers.h"

// Grows the rounded amount by a yearly factor and derives the interest from the final amount as
// shown, less the amount as typed. The red flags are set first, so they hold even when a blank
// input ends the call with nothing changed. An overflow at a later stage ends in the same failure
// result.
CompoundInterest::Result CompoundInterest::calculate(const QString& amountText,
                                                     const QString& rateText,
                                                     const QString& yearsText) {
  Result r;
  r.amountRed = !CalcNumbers::isNumeric(amountText);
  r.rateRed = !CalcNumbers::isNumeric(rateText);
  r.yearsRed = !CalcNumbers::isNumeric(yearsText);
  if (amountText.trimmed().isEmpty() || yearsText.isEmpty() || rateText.isEmpty()) return r;
  r.changed = true;
  auto fail = [&r]() {
    r.failed = true;
    r.finalAmount = CalcNumbers::kCannotCompute;
    r.interest.clear();
    return r;
  };

  const double a = CalcNumbers::round(CalcNumbers::boxValue(amountText));
  const double p = CalcNumbers::boxValue(rateText);
  const double years = std::nearbyint(CalcNumbers::boxValue(yearsText));
  // The year count is a 16-bit number, and its counter cannot pass 32767.
  if (!(years >= -32768 && years < 32767)) return fail();
  // The range test is written negated so that a NaN, which fails both comparisons, is refused too;
  // the cast therefore fits.
  const int k = static_cast<int>(years);

  const double step = p / 100 + 1;
  // The factor starts with one year in it, so the loop begins at 2: 5% over 3 years goes 1.05,
  // 1.1025, 1.157625.
  double factor = step;
  for (int i = 2; i <= k; ++i) {
    factor = step * factor;
    // Testing inside the loop ends an overflow at once.
    if (!std::isfinite(factor)) return fail();
  }
  const double result = a * factor;
  if (!std::isfinite(result)) return fail();
  r.finalAmount = CalcNumbers::toText(CalcNumbers::round(result));

  const double interest = CalcNumbers::round(
      CalcNumbers::round(CalcNumbers::toDouble(r.finalAmount)) - CalcNumbers::toDouble(amountText));
  if (!std::isfinite(interest)) return fail();
  r.interest = CalcNumbers::toText(interest);
  return r;
}
