// Compound interest on an amount over a number of years at an annual rate, once a year.
#pragma once

#include <QString>

class CompoundInterest {
 public:
  struct Result {
    bool amountRed = false;
    bool rateRed = false;
    bool yearsRed = false;
    // False when an input is empty: the results keep what they showed.
    bool changed = false;
    bool failed = false;
    QString finalAmount;  // lblSlojnaResult, or the failure text
    QString interest;     // Label42, made bold and visible; empty after a failure
  };

  static Result calculate(const QString& amountText, const QString& rateText,
                          const QString& yearsText);
};
