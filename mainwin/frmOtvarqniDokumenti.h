// The opened-documents window ("Отваряни документи"): the documents opened during the last month,
// one node per day, each nested under the document from whose window it was opened; reopens one.
#pragma once

#include <QDate>
#include <QString>

#include "cTransientDocList.h"

class frmOtvarqniDokumenti : public cTransientDocList {
  Q_OBJECT

 public:
  explicit frmOtvarqniDokumenti(QWidget* parent = nullptr);

  // The date code below which history rows are purged: one calendar month before the as-of day.
  static QString purgeLimit(const QDate& asOf);

 protected:
  void buildTree() override;
  void setTexts() override;
  bool isEntryKey(const QString& key) const override;
  bool openEntry(const QTreeWidgetItem* item) override;

 private:
  void purge();
};
