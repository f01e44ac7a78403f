// The new-documents window ("Нови документи"): the act versions and other documents of the last
// month, grouped by date and State Gazette issue, newest first; opens the chosen one.
#pragma once

#include <QDate>
#include <QPair>
#include <QString>

#include "cTransientDocList.h"

class frmNewStuff : public cTransientDocList {
  Q_OBJECT

 public:
  explicit frmNewStuff(QWidget* parent = nullptr);

  // The date codes of the period for that day: the same day of the previous month (its last day
  // when that month is shorter) and tomorrow, both inclusive.
  static QPair<QString, QString> period(const QDate& today);
  // The query of the period.
  static QString buildQuery(const QString& from, const QString& to);

 protected:
  void buildTree() override;
  void setTexts() override;
  bool isEntryKey(const QString& key) const override;
  bool openEntry(const QTreeWidgetItem* item) override;
};
