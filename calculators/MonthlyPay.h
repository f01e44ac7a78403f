// Monthly pay: the employee's own contributions fund by fund, the advance income tax and the net
// pay from a gross monthly salary.
#pragma once

#include <QString>
#include <QStringList>

class MonthlyPay {
 public:
  enum class BirthGroup { After1959, Before1960 };

  static constexpr double kBaseCap = 1400;
  static const QStringList kRowNames;  // rows 0 to 5, the last one "Общо"
  static const QString kTotalPercent;  // what the "Общо" row always shows

  struct Result {
    bool boxRed = false;
    QStringList rowAmounts;  // rows 0 to 5, each followed by " лв."
    QString contributions;   // lblPersonal(0)
    QString tax;             // lblPersonal(1)
    QString net;             // lblPersonal(2)
  };

  // The texts of the percent labels of rows 0 to 4 for a birth group ("6.65%", ...).
  static QStringList percentLabels(BirthGroup group);
  // Monthly advance tax on a taxable amount, by the progressive monthly scale.
  static double monthlyTaxScale(double taxable);
  // The rates are read from the percent labels as shown, so the rate shown is the rate used.
  static Result calculate(const QString& amountText, const QStringList& percentLabelTexts);
};
