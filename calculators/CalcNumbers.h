// The number conventions that every calculator shares: the input test, reading, rounding and
// writing of numbers, and the key filter of the amount boxes.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

class CalcNumbers {
 public:
  // Shown wherever a figure does not fit in a double.
  static const QString kCannotCompute;

  // The whole text, blanks allowed around it, is a decimal number: sign, digits with at most one
  // ".", optional exponent.
  static bool isNumeric(const QString& text);
  // The number at the start of the text, "." as the separator; 0 when there is none. A figure too
  // large for a double reads as an infinity, which the calculations report as a failure.
  // Unlike the program-wide toDouble, blanks inside the text end the number and an overflow is
  // not read as 0, so that a calculation never shows a figure for input it could not read.
  static double toDouble(const QString& text);
  // A box's value: its trimmed text read when it passes the numeric test, otherwise 0.
  static double boxValue(const QString& text);
  // A rate shown in a label such as "6.65%": the text less its last character.
  static double labelRate(const QString& labelText);

  // Value times 10^decimals rounded to the nearest whole number, halves to even, divided again.
  static double round(double value, int decimals = 2);
  // Shortest form with at most 15 significant digits, "." as the separator, no grouping.
  static QString toText(double value);
  // The value the text form of a figure shows (15 significant digits).
  static double atTextPrecision(double value);
  // A money amount of a result list: the figure followed by " лв.".
  static QString leva(double value);
  // The rates as the labels show them: each followed by "%".
  static QStringList percentTexts(const QStringList& rates);

  // Key filter of the amount boxes: digits, "." and Backspace pass, "," becomes "."; nullopt
  // means the key is refused.
  static std::optional<QChar> filterTypedChar(QChar typed);
  // The rate, day and year boxes of the interest calculators only turn "," into ".".
  static QChar commaToPoint(QChar typed);
};
