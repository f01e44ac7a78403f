// The shared number conventions: the numeric test, reading, rounding halves to even, writing.
#include <gtest/gtest.h>

#include <cmath>

#include "CalcNumbers.h"
#include "QStringPrinter.h"

TEST(CalcNumbers, NumericTest) {
  struct Case {
    const char* text;
    bool numeric;
  };
  const Case cases[] = {
      {"12", true},    {"  12.5 ", true}, {"-3", true},
      {"+.5", true},   {"5.", true},      {"1e3", true},
      {"1E-07", true}, {"", false},       {" ", false},
      {".", false},    {"12,5", false},   {"1.2.3", false},
      {"12a", false},  {"abc", false},    {"1 2", false},
      {"1e", false},   {"--1", false},    {"123456789012345678901234567890", true}};
  for (const Case& c : cases)
    EXPECT_EQ(CalcNumbers::isNumeric(QString::fromUtf8(c.text)), c.numeric) << c.text;
}

TEST(CalcNumbers, ReadsTheNumberAtTheStart) {
  struct Case {
    const char* text;
    double value;
  };
  // Reading stops at the first character that no longer fits a number, so "12,5" gives 12 and
  // "1.2.3" gives 1.2. An exponent mark without digits is dropped, so "1e" gives 1. Text without a
  // leading number gives 0, as does a value too small for a double.
  const Case cases[] = {{"", 0},
                        {"12a", 12},
                        {"abc", 0},
                        {"12,5", 12},
                        {" 7.25", 7.25},
                        {"-2.5x", -2.5},
                        {"1e3", 1000},
                        {"1e", 1},
                        {"3.", 3},
                        {".5", 0.5},
                        {"1.2.3", 1.2},
                        {"1e-400", 0},
                        {"123456789012345678901234567890", 1.2345678901234568e29}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(CalcNumbers::toDouble(QString::fromUtf8(c.text)), c.value) << c.text;
  EXPECT_TRUE(std::isinf(CalcNumbers::toDouble("1e400")));
  EXPECT_EQ(CalcNumbers::boxValue("12a"), 0);
  EXPECT_EQ(CalcNumbers::boxValue(" 12.5 "), 12.5);
}

TEST(CalcNumbers, RoundsHalvesToEven) {
  struct Case {
    double value;
    int decimals;
    double rounded;
  };
  // A tie goes to the even neighbour: 0.125 is 12.5 hundredths and becomes 0.12, while 0.375 is
  // 37.5 hundredths and becomes 0.38. For 1e307, scaling by 100 would overflow a double, yet the
  // value has to come back unchanged.
  const Case cases[] = {{0.125, 2, 0.12},      {0.375, 2, 0.38},   {2.5, 0, 2},      {3.5, 0, 4},
                        {62.847222, 2, 62.85}, {-0.125, 2, -0.12}, {1e307, 2, 1e307}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(CalcNumbers::round(c.value, c.decimals), c.rounded) << c.value;
}

TEST(CalcNumbers, WritesShortestFifteenDigitForm) {
  struct Case {
    double value;
    const char* text;
  };
  // Fifteen significant digits hide binary noise: 0.1 + 0.2 is stored as 0.30000000000000004 and
  // written "0.3". Negative zero loses its sign, and exponents have a capital E and at least two
  // digits.
  const Case cases[] = {{12.5, "12.5"},
                        {100, "100"},
                        {0.1 + 0.2, "0.3"},
                        {-0.0, "0"},
                        {23.975, "23.975"},
                        {1e29, "1E+29"},
                        {999999999999, "999999999999"},
                        {1e-7, "1E-07"}};
  for (const Case& c : cases) EXPECT_EQ(CalcNumbers::toText(c.value), QString(c.text));
  EXPECT_EQ(CalcNumbers::leva(62.85), QStringLiteral("62.85 лв."));
}

TEST(CalcNumbers, KeyFilterOfAmountBoxes) {
  EXPECT_EQ(CalcNumbers::filterTypedChar(','), QChar('.'));
  EXPECT_EQ(CalcNumbers::filterTypedChar('7'), QChar('7'));
  EXPECT_EQ(CalcNumbers::filterTypedChar('.'), QChar('.'));
  EXPECT_EQ(CalcNumbers::filterTypedChar(QChar(8)), QChar(8));
  // An empty optional means the key is refused. Minus and "e" are refused although isNumeric
  // accepts them in text, so this filter is stricter than the numeric test.
  for (QChar refused : {QChar('a'), QChar('-'), QChar('e'), QChar(' '), QChar(22), QChar(13)})
    EXPECT_FALSE(CalcNumbers::filterTypedChar(refused).has_value()) << int(refused.unicode());
  EXPECT_EQ(CalcNumbers::commaToPoint(','), QChar('.'));
  EXPECT_EQ(CalcNumbers::commaToPoint('x'), QChar('x'));
}
