// The number conventions that every calculator shares.
#include "CalcNumbers.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <limits>

const QString CalcNumbers::kCannotCompute = QStringLiteral("Не мога да пресметна това");

bool CalcNumbers::isNumeric(const QString& text) {
  static const QRegularExpression re(
      QStringLiteral("^[ \\t]*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?[ \\t]*$"));
  return re.match(text).hasMatch();
}

double CalcNumbers::toDouble(const QString& text) {
  static const QRegularExpression re(
      QStringLiteral("^[ \\t]*([+-]?)(([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?)"));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return 0;
  // The sign is captured apart because from_chars does not accept a leading '+'; it is applied at
  // the end.
  const QByteArray digits = m.captured(2).toLatin1();
  double value = 0;
  const std::from_chars_result read =
      std::from_chars(digits.constData(), digits.constData() + digits.size(), value);
  if (read.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone here; tell overflow from underflow by the exponent sign.
    const bool tiny = digits.contains("e-") || digits.contains("E-");
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return m.captured(1) == QLatin1String("-") ? -value : value;
}

double CalcNumbers::boxValue(const QString& text) {
  return isNumeric(text) ? toDouble(text.trimmed()) : 0.0;
}

double CalcNumbers::labelRate(const QString& labelText) {
  // Empty text chops nothing, as chopped must not be asked for more characters than there are.
  return toDouble(labelText.chopped(labelText.isEmpty() ? 0 : 1));
}

double CalcNumbers::round(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double scaled = value * scale;
  // Beyond the range of the scaled value a double has no decimals left to round.
  if (!std::isfinite(scaled)) return value;
  // nearbyint follows the current rounding mode, by default halves to even: 0.125 scales to 12.5,
  // becomes 12 and gives 0.12.
  return std::nearbyint(scaled) / scale;
}

QString CalcNumbers::toText(double value) {
  // Negative zero compares equal to 0 as well, so it is written without a sign.
  if (value == 0) return QStringLiteral("0");
  QString s = QString::number(value, 'g', 15);
  return s.replace(QLatin1Char('e'), QLatin1Char('E'));
}

double CalcNumbers::atTextPrecision(double value) {
  // Drops binary noise: 0.1 + 0.2 is written as "0.3" and read back as 0.3. An infinity is
  // returned directly, since its text has no digits and would read as 0.
  return std::isfinite(value) ? toDouble(toText(value)) : value;
}

QString CalcNumbers::leva(double value) { return toText(value) + QStringLiteral(" лв."); }

std::optional<QChar> CalcNumbers::filterTypedChar(QChar typed) {
  if (typed == QLatin1Char(',')) return QLatin1Char('.');
  if ((typed >= QLatin1Char('0') && typed <= QLatin1Char('9')) || typed == QLatin1Char('.') ||
      typed == QChar(8))
    return typed;
  return std::nullopt;
}

QChar CalcNumbers::commaToPoint(QChar typed) {
  return typed == QLatin1Char(',') ? QLatin1Char('.') : typed;
}

QStringList CalcNumbers::percentTexts(const QStringList& rates) {
  QStringList labels;
  labels.reserve(rates.size());
  for (const QString& r : rates) labels << r + QLatin1Char('%');
  return labels;
}
