// The columns of a query result, in the order of the statement.
#pragma once

#include "cCollection.h"
#include "cDBColumn.h"

class Columns : public cCollection<cDBColumn> {
 public:
  using cCollection<cDBColumn>::cCollection;

  cDBColumn& Add(const QString& ColumnName, const QString& sKey = QString());
};
