// The rows of a query result, and the keyed collections of rows that the document database builds.
#pragma once

#include "cCollection.h"
#include "cDBRow.h"

class Rows : public cCollection<cDBRow> {
 public:
  using cCollection<cDBRow>::cCollection;

  // Appends a new row made of `cells`, under `sKey` when it is not empty.
  cDBRow& Add(const ::Items& cells, const QString& sKey = QString());
};
