// Annual income tax: the four steps of the scale, their joints and the rounding of the base.
#include <gtest/gtest.h>

#include "AnnualTax.h"
#include "QStringPrinter.h"

// Feeds the base as typed text and checks the formatted tax and the flag for a red box. Only "abc"
// sets the flag; empty and negative input quietly give 0.
TEST(AnnualTax, ScaleTable) {
  struct Case {
    const char* base;
    const char* tax;
    bool red;
  };
  // 2160.05 is 0.05 over the point where tax starts, and 20% of that is 0.01; 2160.01 rounds to 0.
  const Case cases[] = {
      {"2160", "0", false},       {"2160.004", "0", false},    {"2160.01", "0", false},
      {"2500", "68", false},      {"3000", "168", false},      {"5000", "608", false},
      {"7200", "1092", false},    {"10000", "1764", false},    {"12345.67", "2326.96", false},
      {"", "0", false},           {"abc", "0", true},          {"-500", "0", false},
      {"2160.05", "0.01", false}, {"1e307", "2.4E+306", false}};
  for (const Case& c : cases) {
    const auto r = AnnualTax::calculate(c.base);
    EXPECT_EQ(r.tax, QString(c.tax) + QStringLiteral(" лв.")) << c.base;
    EXPECT_EQ(r.boxRed, c.red) << c.base;
  }
  // 1e309 exceeds the range of a double, so a message replaces the sum and its currency suffix.
  EXPECT_EQ(AnnualTax::calculate("1e309").tax, QStringLiteral("Не мога да пресметна това"));
}
