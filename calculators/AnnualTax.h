// Annual income tax of a natural person on the yearly tax base declared for 2006.
#pragma once

#include <QString>

class AnnualTax {
 public:
  struct Result {
    bool boxRed = false;
    QString tax;  // lblDFL2005
  };

  // The tax of a base already rounded to two decimals, by the four-step annual scale.
  static double scale(double base);
  static Result calculate(const QString& amountText);
};
