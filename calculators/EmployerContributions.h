// Employer contributions on a gross monthly salary: fund by fund, their total and the total rate,
// for a birth group and a labour-accident rate.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class EmployerContributions {
 public:
  enum class BirthGroup { After1959, Before1960 };

  // Labour-accident list: texts and item data (the rate in tenths of a percent).
  static const QStringList kAccidentTexts;
  static const QList<int> kAccidentData;
  static const QString kGuaranteedPercent;  // element 13 of lblPensiiP

  struct Result {
    bool boxRed = false;
    QString accident;        // element 8 of lblPensiiV
    QStringList rowAmounts;  // elements 7, 9, 10, 11, 12, 13 of lblPensiiV
    QString totalRate;       // element 6 of lblPensiiP
    QString total;           // element 6 of lblPensiiV and lblPersonal(5)
  };

  // Percent labels 7, 9, 10, 11, 12 for a group once an option was clicked ("12.35%", ...).
  static QStringList percentLabels(BirthGroup group);
  // The same labels as the window shows them before the first click ("2.60%" among them).
  static QStringList initialPercentLabels();

  // percentLabelTexts: elements 7, 9, 10, 11, 12, 13 of lblPensiiP as shown; the accident entry is
  // the chosen row of cmbRabotodatelia (its text and its item data).
  static Result calculate(const QString& amountText, const QStringList& percentLabelTexts,
                          const QString& accidentText, int accidentData);
};
