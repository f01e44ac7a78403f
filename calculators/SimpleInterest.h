// Simple (contract) interest on an amount for a number of days at an annual rate.
#pragma once

#include <QString>

class SimpleInterest {
 public:
  struct Result {
    bool amountRed = false;
    bool rateRed = false;
    bool daysRed = false;
    // False when an input is empty: the results keep what they showed.
    bool changed = false;
    QString interest;      // lblProstaResult
    QString withInterest;  // Label44, bold
  };

  static Result calculate(const QString& amountText, const QString& rateText,
                          const QString& daysText);
};
