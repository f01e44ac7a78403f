// Annual tax on a passenger car by power band, age class and catalytic converter.
#include "CarTax.h"

#include <cmath>

#include "CalcNumbers.h"

// Multiplies the engine power by the rate of its band and by an age coefficient, then halves the
// tax for a catalytic converter. ageClassForYear yields an index into kAgeTexts and kAgeData, the
// same index that calculate takes, so both lists and ageClass must keep one order, oldest first.
const QString CarTax::kResultPrefix = QStringLiteral("Данък превозно средство = ");
const QStringList CarTax::kAgeTexts = {QStringLiteral("Над 14 години"),
                                       QStringLiteral("Над 5 до 14 години включително"),
                                       QStringLiteral("До 5 години включително")};
// Coefficients in tenths: 28 stands for 2.8, and calculate divides by 10.
const QList<int> CarTax::kAgeData = {10, 15, 28};

// The rate applies to the whole power, not to slices of it: 74 kW gives 39.96 but 75 kW gives
// 82.50 before the age coefficient.
double CarTax::ratePerKw(double p) {
  if (p <= 37) return 0.34;
  if (p <= 55) return 0.40;
  if (p <= 74) return 0.54;
  if (p <= 110) return 1.10;
  return 1.23;
}

int CarTax::ageClass(int age) {
  if (age > 14) return 0;
  if (age > 5) return 1;
  return 2;
}

std::optional<int> CarTax::ageClassForYear(const QString& yearText, int currentYear) {
  if (yearText.size() != 4 || !CalcNumbers::isNumeric(yearText)) return std::nullopt;
  // The year itself counts as the first, so a car of the current year has age 1 and a later year
  // is refused below.
  const double age = currentYear - CalcNumbers::toDouble(yearText) + 1;
  if (!(age >= 1)) return std::nullopt;
  // Four characters can also hold an exponent: "-9e9" gives an age in the billions, which the cap
  // keeps within int for the cast.
  return ageClass(age > 1000 ? 1000 : static_cast<int>(age));
}

namespace {
std::optional<QString> convert(const QString& text, bool toHorsepower) {
  if (!CalcNumbers::isNumeric(text)) return std::nullopt;
  const double figure = CalcNumbers::toDouble(text);
  const double value =
      CalcNumbers::round(toHorsepower ? figure * CarTax::kHpPerKw : figure / CarTax::kHpPerKw);
  // A figure too large for a double gives no text at all.
  if (!std::isfinite(value)) return std::nullopt;
  return CalcNumbers::toText(value);
}
}  // namespace

std::optional<QString> CarTax::horsepowerFor(const QString& kwText) {
  return convert(kwText, true);
}

std::optional<QString> CarTax::kilowattsFor(const QString& hpText) {
  return convert(hpText, false);
}

CarTax::Result CarTax::calculate(const QString& kwText, const QString& hpText,
                                 const QString& yearText, int ageIndex, bool catalyst) {
  Result r;
  r.line = kResultPrefix;
  auto red = [](const QString& t) { return !t.trimmed().isEmpty() && !CalcNumbers::isNumeric(t); };
  // The flags are set before the early returns, so they hold even when no tax is worked out and
  // the line is only the prefix.
  r.kwRed = red(kwText);
  r.hpRed = red(hpText);
  r.yearRed = red(yearText);
  if (kwText.trimmed().isEmpty() && hpText.trimmed().isEmpty()) return r;
  if (ageIndex < 0 || ageIndex >= kAgeData.size()) return r;

  const double p = CalcNumbers::toDouble(kwText);
  const double c = kAgeData.at(ageIndex);
  // For 60 kW in the newest class: 60 * 0.54 = 32.40, times 2.8 is 90.72, and with a catalyst
  // 45.36. Rounding comes last, after the halving.
  double tax = (p * ratePerKw(p)) * (c / 10);
  if (catalyst) tax = tax * 0.5;
  tax = CalcNumbers::round(tax);
  r.line += std::isfinite(tax) ? CalcNumbers::toText(tax) + QStringLiteral(" ЛЕВА")
                               : CalcNumbers::kCannotCompute;
  return r;
}
