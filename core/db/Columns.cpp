// The columns of a result.
#include "Columns.h"

cDBColumn& Columns::Add(const QString& ColumnName, const QString& sKey) {
  return append(cDBColumn(ColumnName), sKey);
}
