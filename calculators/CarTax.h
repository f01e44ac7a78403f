// Annual tax on a passenger car (2006 rates) from its engine power, age and catalytic converter;
// the power can be given in kilowatts or horsepower.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class CarTax {
 public:
  static constexpr double kHpPerKw = 1.35962173;
  static const QString kResultPrefix;  // "Данък превозно средство = "
  // cboCarAge in list order; the item data is ten times the factor applied.
  static const QStringList kAgeTexts;
  static const QList<int> kAgeData;

  struct Result {
    bool kwRed = false;
    bool hpRed = false;
    bool yearRed = false;
    QString line;  // Label31
  };

  // Tax per kilowatt for a power band.
  static double ratePerKw(double kw);
  // The age class (list entry) of a car of the given age, the year of manufacture counted.
  static int ageClass(int age);
  // The class a typed year of manufacture selects; nullopt when the year changes nothing
  // (not four characters, not a number, or later than the current year).
  static std::optional<int> ageClassForYear(const QString& yearText, int currentYear);
  // What a change of txtKw writes into txtKS, and the other way round; nullopt when the typed
  // text is not a number and the other box is left alone.
  static std::optional<QString> horsepowerFor(const QString& kwText);
  static std::optional<QString> kilowattsFor(const QString& hpText);

  // ageIndex is the selected entry of cboCarAge.
  static Result calculate(const QString& kwText, const QString& hpText, const QString& yearText,
                          int ageIndex, bool catalyst);
};
