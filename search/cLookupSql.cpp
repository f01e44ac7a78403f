// The look-up windows' database and main-window helpers (see cLookupSql.h).
#include "cLookupSql.h"

#include "IMainForm.h"
#include "ModStaticOptions.h"
#include "cDBMul.h"
#include "clsOptions.h"

// Thin helpers that run SQL on the shared options' database, read result cells as text and reach
// the main window, tolerating its absence.
std::optional<cRecordSet> cLookupSql::query(const QString& sql) {
  return getOptions().DB().ExecQuery(sql, true, 0);
}

QString cLookupSql::cell(const cDBRow& row, int position) {
  // Positions count from 1; one outside the row gives an empty string.
  if (position < 1 || position > row.Items().Count()) return QString();
  return row.Items().Item(position).text();
}

QString cLookupSql::lawDateWhere() {
  IMainForm* main = gMainForm();
  return main && main->bIsSetDate ? main->sLawDateWhere : QString();
}

void cLookupSql::setMainPointer(int pointer) {
  if (IMainForm* main = gMainForm()) main->setMousePointer(pointer);
}
