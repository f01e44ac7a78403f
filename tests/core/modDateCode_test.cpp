// Date code conversions, base conversions, the random code and the small value helpers.
#include "modDateCode.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>
#include <vector>

#include "AppError.h"

// Checks the date code, which drops the separators of a date, takes the digits as one number and
// writes it in base 36: 2005-03-14 becomes 20050314 and then bxqx6. Decoding goes the other way
// and can spell out the month in Bulgarian. The base conversions beneath it, the random code and
// the small value helpers are tested at their limits.
TEST(DateCode, EncodeDate) {
  const struct {
    const char* text;
    const char* code;
  } cases[] = {
      {"2000-01-01", "bwo6d"},
      {" 2005.03.14 ", "bxqx6"},
      {"20050314", "bxqx6"},
      {"1900-01-01", "bb8kl"},
      {"2099-12-31", "chwxr"},
      {"", ""},
      {"   ", ""},
      {"2005-3-14", "16zb6"},  // not checked as a date: 2005314
  };
  for (const auto& c : cases) EXPECT_EQ(encodeDate(QString::fromUtf8(c.text)), c.code) << c.text;
  EXPECT_EQ(toBase36(2005314), "16zb6");
}

TEST(DateCode, EncodeDateRejectsWhatIsNoNumber) {
  // Only outer blanks are trimmed, so inner ones raise. Separators with no digits raise too,
  // unlike an empty text, and the last number does not fit 32 bits.
  for (const char* bad : {"2005-03-1x", "--", "дата", "2005 03 14", "99999999999"})
    EXPECT_THROW(encodeDate(QString::fromUtf8(bad)), AppError) << bad;
}

TEST(DateCode, DecodeDate) {
  // Short numbers are not refused: a is 10, which fills both the year and the day part and leaves
  // the month empty. Without a month the long form falls back to the dashed one.
  const struct {
    const char* code;
    bool longForm;
    const char* text;
  } cases[] = {
      {"bxqx6", false, "2005-03-14"},
      {"BXQX6", false, "2005-03-14"},
      {" bwo6d ", false, "2000-01-01"},
      {"", true, ""},
      {"0", false, "0--0"},
      {"a", false, "10--10"},
      {"bxqx6", true, "14 март 2005"},
      {"bwo6d", true, "01 януари 2000"},
      {"chwxr", true, "31 декември 2099"},
      {"0", true, "0--0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decodeDate(QString::fromUtf8(c.code), c.longForm), QString::fromUtf8(c.text))
        << c.code;
}

TEST(DateCode, EveryMonthHasItsBulgarianName) {
  const QStringList names = {"януари", "февруари", "март",      "април",    "май",     "юни",
                             "юли",    "август",   "септември", "октомври", "ноември", "декември"};
  for (int m = 1; m <= 12; ++m) {
    // The month is padded to two digits because an unpadded one would give a shorter number and so
    // another date. Day 05 shows that the long form keeps the leading zero.
    const QString code = encodeDate(QStringLiteral("2024-%1-05").arg(m, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(decodeDate(code, true), QStringLiteral("05 %1 2024").arg(names[m - 1]));
  }
}

TEST(DateCode, RoundTripAndTextOrder) {
  QString previous;
  // Five base 36 digits reach up to 60466175, so 60461231 still fits while a date in 6047 would
  // need six. With equal lengths the codes sort as texts in date order.
  for (const char* d : {"1000-01-01", "1900-01-01", "2000-01-01", "2005-03-14", "6046-12-31"}) {
    const QString code = encodeDate(QString::fromLatin1(d));
    EXPECT_EQ(code.size(), 5) << d;
    EXPECT_EQ(decodeDate(code), QString::fromLatin1(d));
    EXPECT_LT(previous, code);
    previous = code;
  }
}

TEST(DateCode, BaseConversions) {
  EXPECT_EQ(toBase36(0), "0");
  EXPECT_EQ(toBase36(35), "z");
  EXPECT_EQ(toBase36(36), "10");
  EXPECT_EQ(toBase36(60466175), "zzzzz");
  EXPECT_EQ(toBase36(60466176), "100000");
  EXPECT_THROW(toBase36(-1), AppError);

  // Bases 2 to 36 are accepted, letters count in either case, and an empty text is 0.
  EXPECT_EQ(fromBase("ff", 16), 255);
  EXPECT_EQ(fromBase(" 101 ", 2), 5);
  EXPECT_EQ(fromBase("Zz", 36), 35 * 36 + 35);
  EXPECT_EQ(fromBase("", 10), 0);
  // The largest signed 32-bit value; raising the last digit by one must fail instead of wrapping
  // to a negative number.
  EXPECT_EQ(fromBase("zik0zj", 36), 2147483647);
  EXPECT_THROW(fromBase("zik0zk", 36), AppError);  // past 32 bits
  EXPECT_THROW(fromBase("12", 1), AppError);
  EXPECT_THROW(fromBase("12", 37), AppError);
  EXPECT_THROW(fromBase("2", 2), AppError);
  EXPECT_THROW(decodeDate("bx_x6"), AppError);
  EXPECT_THROW(decodeDate("bxqx6ж"), AppError);
}

TEST(DateCode, RandomCodeDrawsFreshCharacters) {
  EXPECT_EQ(randomCode(0), "");
  EXPECT_EQ(randomCode(-3), "");
  QSet<QString> seen;
  // With 36 possible characters in 8 places, a repeat among 200 codes is practically impossible,
  // so all must differ.
  for (int i = 0; i < 200; ++i) {
    const QString code = randomCode(8);
    ASSERT_EQ(code.size(), 8);
    for (QChar c : code)
      EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) << int(c.unicode());
    seen.insert(code);
  }
  // With the old day-long seed every call of a day gave the same text.
  EXPECT_EQ(seen.size(), 200);
}

TEST(DateCode, MinOfAndEraseArray) {
  EXPECT_EQ(minOf(3, 7), 3);
  EXPECT_EQ(minOf(7.5, -1.0), -1.0);
  EXPECT_EQ(minOf(QString("b"), QString("a")), "a");
  EXPECT_EQ(minOf(QString("10"), QString("9")), "10");  // texts compare as texts
  std::vector<int> v{1, 2, 3};
  eraseArray(v);
  EXPECT_TRUE(v.empty());
}
