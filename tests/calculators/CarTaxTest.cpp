// Car tax: power bands and their edges, age classes from the year of manufacture, the two power
// boxes filling each other, the converter and the marking of the boxes.
#include <gtest/gtest.h>

#include "CarTax.h"
#include "QStringPrinter.h"

// Checks the car tax as a pure calculation on box texts, an age class and the catalyst flag. The
// result carries the finished line and one red mark for each text box. Separate helpers convert
// between kilowatts and horsepower and turn a year into an age class; calculate does not call on
// them to fill a missing kilowatt text, so that has to happen before it.
TEST(CarTax, TaxByPowerAgeAndConverter) {
  struct Case {
    const char* kw;
    int age;
    bool catalyst;
    const char* tax;
  };
  // An upper edge belongs to the lower band: 37 kW at 0.34 gives 12.58, while 37.01 kW at 0.40
  // gives 14.8. Age class 2 multiplies by 2.8, so 100 kW gives 100 * 1.10 * 2.8 = 308, and the
  // catalyst halves that to 154. "12a" is taxed as 12 kW.
  const Case cases[] = {
      {"100", 2, false, "308"},     {"100", 2, true, "154"},        {"73.55", 0, false, "39.72"},
      {"37", 0, false, "12.58"},    {"37.01", 0, false, "14.8"},    {"55", 0, false, "22"},
      {"55.01", 0, false, "29.71"}, {"74", 0, false, "39.96"},      {"74.01", 0, false, "81.41"},
      {"110", 1, false, "181.5"},   {"110.01", 1, false, "202.97"}, {"12a", 0, false, "4.08"},
      {"abc", 0, false, "0"},
  };
  for (const Case& c : cases) {
    const auto r = CarTax::calculate(c.kw, "", "", c.age, c.catalyst);
    EXPECT_EQ(r.line,
              QStringLiteral("Данък превозно средство = ") + c.tax + QStringLiteral(" ЛЕВА"))
        << c.kw;
  }
}

TEST(CarTax, EmptyPowerBoxesShowOnlyTheCaption) {
  const auto r = CarTax::calculate("  ", "", "", 0, true);
  EXPECT_EQ(r.line, QStringLiteral("Данък превозно средство = "));
  // The kilowatt box alone decides: horsepower typed without kilowatts gives 0.
  EXPECT_EQ(CarTax::calculate("", "100", "", 0, false).line,
            QStringLiteral("Данък превозно средство = 0 ЛЕВА"));
}

TEST(CarTax, MarksEachBoxByItsOwnText) {
  const auto r = CarTax::calculate("abc", "100", "19x5", 0, false);
  EXPECT_TRUE(r.kwRed);
  EXPECT_FALSE(r.hpRed);
  EXPECT_TRUE(r.yearRed);
  // Blank boxes stay unmarked, whether empty or filled with spaces; a red mark needs text that is
  // not a number.
  const auto clean = CarTax::calculate("", " ", "2001", 0, false);
  EXPECT_FALSE(clean.kwRed || clean.hpRed || clean.yearRed);
}

TEST(CarTax, PowerBoxesFillEachOther) {
  // One horsepower counts as 0.7355 kW, and both directions round to two decimals: 100 / 0.7355
  // gives 135.96.
  EXPECT_EQ(CarTax::kilowattsFor("100"), QString("73.55"));
  EXPECT_EQ(CarTax::horsepowerFor("73.55"), QString("100"));
  EXPECT_EQ(CarTax::horsepowerFor("100"), QString("135.96"));
  EXPECT_FALSE(CarTax::horsepowerFor("abc").has_value());
  EXPECT_FALSE(CarTax::kilowattsFor("").has_value());
  // This text is numeric but reads as infinity, so there is no value for the other box.
  EXPECT_FALSE(CarTax::horsepowerFor("1e309").has_value());
}

TEST(CarTax, AgeClassFromTheYearOfManufacture) {
  const int now = 2026;
  struct Case {
    QString year;
    std::optional<int> entry;
  };
  // Seen from 2026, class 2 reaches back 4 years to 2022 and class 1 runs from 5 to 13 years.
  // Older cars get class 0. A future year, or text that is not a full four-digit year, gives no
  // class.
  const Case cases[] = {{"2026", 2},
                        {"2022", 2},
                        {"2021", 1},
                        {"2013", 1},
                        {"2012", 0},
                        {"1950", 0},
                        {"2027", std::nullopt},
                        {"206", std::nullopt},
                        {"20a6", std::nullopt},
                        {"", std::nullopt}};
  for (const Case& c : cases)
    EXPECT_EQ(CarTax::ageClassForYear(c.year, now), c.entry) << c.year.toStdString();
}

TEST(CarTax, TaxTooLargeForADouble) {
  // The power itself still fits a double; the multiplication by rate and age factor passes the
  // limit of about 1.8e308.
  EXPECT_EQ(CarTax::calculate("1e308", "", "", 2, false).line,
            QStringLiteral("Данък превозно средство = Не мога да пресметна това"));
}
