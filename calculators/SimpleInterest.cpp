// Simple (contract) interest: amount × rate × days / 360.
#include "SimpleInterest.h"

#include <cmath>

#include "CalcNumbers.h"

// Works out interest for a number of days on a rounded amount, then adds the interest as shown to
// the amount. The red flags are set before a blank input can end the call, so the caller can
// colour its boxes either way.
SimpleInterest::Result SimpleInterest::calculate(const QString& amountText, const QString& rateText,
                                                 const QString& daysText) {
  Result r;
  r.amountRed = !CalcNumbers::isNumeric(amountText);
  r.rateRed = !CalcNumbers::isNumeric(rateText);
  r.daysRed = !CalcNumbers::isNumeric(daysText);
  if (daysText.isEmpty() || rateText.isEmpty() || amountText.trimmed().isEmpty()) return r;
  r.changed = true;

  const double a = CalcNumbers::round(CalcNumbers::boxValue(amountText));
  const double p = CalcNumbers::boxValue(rateText);
  const double d = CalcNumbers::boxValue(daysText);
  // The year has 360 days: 1000 at 12% for 90 days gives 1000 * 12 * 0.25 / 100 = 30.
  const double interest = CalcNumbers::round(CalcNumbers::atTextPrecision(a * p * (d / 360) / 100));
  if (!std::isfinite(interest)) {
    // The second figure stays empty here, so the failure text stands alone.
    r.interest = CalcNumbers::kCannotCompute;
    return r;
  }
  r.interest = CalcNumbers::toText(interest);
  // The amount as typed, not rounded, is added to the interest as shown.
  const double total =
      CalcNumbers::toDouble(r.interest) + CalcNumbers::toDouble(amountText.trimmed());
  r.withInterest = std::isfinite(total) ? CalcNumbers::toText(total) : CalcNumbers::kCannotCompute;
  return r;
}
