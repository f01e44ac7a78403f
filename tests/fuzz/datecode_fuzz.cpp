// The date code from any text: it raises AppError or gives a result, never anything else, and a
// code read back gives the number written.
#include "AppError.h"
#include "FuzzCheck.h"
#include "modDateCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = fuzzText(data, size);
  QString code;
  try {
    code = encodeDate(text);
  } catch (const AppError&) {
  }
  if (!code.isEmpty()) {
    QString digits = text.trimmed();
    digits.remove(u'-').remove(u'.');
    FUZZ_CHECK(fromBase(code, 36) == qint32(digits.toLongLong()));
  }
  for (bool longForm : {false, true}) {
    try {
      decodeDate(text, longForm);
    } catch (const AppError&) {
    }
  }
  for (int base : {2, 10, 16, 36}) {
    try {
      const qint32 n = fromBase(text, base);
      FUZZ_CHECK(n >= 0);
      if (base == 36) FUZZ_CHECK(fromBase(toBase36(n), 36) == n);
    } catch (const AppError&) {
    }
  }
  return 0;
}
