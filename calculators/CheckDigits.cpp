// Check digits of personal and company numbers.
#include "CheckDigits.h"

#include "CalcNumbers.h"

// Tests personal and company numbers by weighing their digits and comparing a remainder modulo 11
// with a check digit inside the number. The arithmetic starts only once the text is known to be
// digits alone at the exact length. The company check builds on the two digit calculators,
// discards their messages and writes its own once at the end. On success the caller's message
// string stays as it was.
const QString CheckDigits::kValidEgn = QStringLiteral("Валидно ЕГН!");
const QString CheckDigits::kValidBulstat = QStringLiteral("Валиден Булстат!");

namespace {
const QString kInvalidEgn = QStringLiteral("Невалидно ЕГН");
const QString kInvalidDay = QStringLiteral("Невалиден ден от месеца");
const QString kFakeEgn = QStringLiteral("Фалшиво ЕГН");
const QString kInvalidBulstat = QStringLiteral("Невалиден Булстат");

// A number of the given length made of digits alone: a sign, a point, a blank or an exponent
// passes the numeric test but leaves no digit to weigh.
bool isDigits(const QString& text, int length) {
  if (text.size() != length || !CalcNumbers::isNumeric(text)) return false;
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// k counts from 1, as the weights do. Nothing is tested here, so the text must have passed
// isDigits first.
int digit(const QString& text, int k) { return text.at(k - 1).unicode() - '0'; }
}  // namespace

bool CheckDigits::checkEGN(const QString& number, QString& message) {
  if (!isDigits(number, 10)) {
    message = kInvalidEgn;
    return false;
  }
  const int day = digit(number, 5) * 10 + digit(number, 6);
  if (day < 1 || day > 31) {
    message = kInvalidDay;
    return false;
  }
  static const int weights[9] = {2, 4, 8, 5, 10, 9, 7, 3, 6};
  int sum = 0;
  for (int k = 1; k <= 9; ++k) sum += digit(number, k) * weights[k - 1];
  // A remainder of 10 counts as 0: a sum of 21 gives 21 % 11 = 10, and 10 % 10 = 0.
  if ((sum % 11) % 10 == digit(number, 10)) return true;
  message = kFakeEgn;
  return false;
}

int CheckDigits::bulstatDigit9(const QString& number, QString& message) {
  if (!isDigits(number, 9)) {
    message = kInvalidBulstat;
    return -1;
  }
  int sum = 0;
  for (int k = 1; k <= 8; ++k) sum += digit(number, k) * k;
  // A remainder of 10 is no digit, so a second pass weighs the same eight digits with 3 to 10. For
  // 01000001 the first sum is 2 + 8 = 10, the second 4 + 10 = 14, and the digit is 3.
  if (sum % 11 != 10) return sum % 11;
  sum = 0;
  for (int k = 1; k <= 8; ++k) sum += digit(number, k) * (k + 2);
  return (sum % 11) % 10;
}

int CheckDigits::bulstatDigit13(const QString& number, QString& message) {
  if (!isDigits(number, 13)) {
    message = kInvalidBulstat;
    return -1;
  }
  const int sum =
      digit(number, 9) * 2 + digit(number, 10) * 7 + digit(number, 11) * 3 + digit(number, 12) * 5;
  return (sum % 11) % 10;
}

bool CheckDigits::checkBulstat(const QString& number, QString& message) {
  QString ignored;
  bool valid = false;
  if (number.size() == 13) {
    // Both digits must match: the 13-digit form contains a 9-digit number with a check digit of
    // its own.
    const int d13 = bulstatDigit13(number, ignored);
    const int d9 = bulstatDigit9(number.left(9), ignored);
    valid = d13 >= 0 && d9 >= 0 && digit(number, 13) == d13 && digit(number, 9) == d9;
  } else if (number.size() == 9) {
    const int d9 = bulstatDigit9(number, ignored);
    valid = d9 >= 0 && digit(number, 9) == d9;
  }
  if (!valid) message = kInvalidBulstat;
  return valid;
}
