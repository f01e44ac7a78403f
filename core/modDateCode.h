// Date codes: YYYYMMDD read as one number and written in base 36 (lower case), so that codes of
// equal length sort as text in date order. Also the base conversions under them, a random code
// and two small value helpers. Bad input raises AppError.
#pragma once

#include <QString>

// Empty for an empty text; "2005-03-14" (or "2005.03.14", "20050314") gives "bxqx6".
QString encodeDate(const QString& text);
// "YYYY-MM-DD", or "dd MMMM yyyy" with the Bulgarian month name; empty for an empty code.
QString decodeDate(const QString& code, bool longForm = false);
QString toBase36(qint32 n);
qint32 fromBase(const QString& text, int base);
// n characters of 0-9 and A-Z.
QString randomCode(qint16 n);

template <typename T>
T minOf(const T& a, const T& b) {
  return a < b ? a : b;
}

template <typename C>
void eraseArray(C& array) {
  array.clear();
}
