// The calculators' number readers from any typed text: a text that passes the numeric test reads
// as the C library reads it, any other box reads as 0, and a figure written and read back is the
// figure at the text's precision.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CalcNumbers.h"
#include "FuzzCheck.h"

namespace {

bool sameFigure(double a, double b) {
  // Results below the smallest normal double may be read as 0 or as that tiny value.
  return a == b || (std::fabs(a) < 1e-300 && std::fabs(b) < 1e-300);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = fuzzText(data, size);
  const double read = CalcNumbers::toDouble(text);
  FUZZ_CHECK(!std::isnan(read));
  const double box = CalcNumbers::boxValue(text);
  if (CalcNumbers::isNumeric(text)) {
    const QByteArray c = text.trimmed().toLatin1();
    FUZZ_CHECK(sameFigure(box, std::strtod(c.constData(), nullptr)));
  } else {
    FUZZ_CHECK(box == 0);
  }
  CalcNumbers::labelRate(text);
  for (const QChar ch : text) {
    const std::optional<QChar> typed = CalcNumbers::filterTypedChar(ch);
    if (typed) FUZZ_CHECK(typed->isDigit() || *typed == u'.' || *typed == QChar(8));
  }

  // The bytes as a figure: written, read back, rounded.
  double figure = 0;
  std::memcpy(&figure, data, std::min(size, sizeof figure));
  if (std::isfinite(figure)) {
    const QString written = CalcNumbers::toText(figure);
    FUZZ_CHECK(CalcNumbers::isNumeric(written));
    FUZZ_CHECK(CalcNumbers::toDouble(written) == CalcNumbers::atTextPrecision(figure));
    for (int decimals : {0, 2, 4, 15})
      FUZZ_CHECK(std::isfinite(CalcNumbers::round(figure, decimals)));
  }
  CalcNumbers::round(figure, size > 8 ? int(int8_t(data[8])) : 2);
  return 0;
}
