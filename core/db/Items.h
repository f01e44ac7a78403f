// The cells of one result row, reached by position or by the (case-insensitive) column name.
#pragma once

#include <QVariant>

#include "cCollection.h"
#include "cDBItem.h"

class Items : public cCollection<cDBItem> {
 public:
  using cCollection<cDBItem>::cCollection;

  // Appends a cell holding a copy of `Value` (a text or the empty variant).
  cDBItem& Add(const QVariant& Value, const QString& sKey = QString());
  void Remove(int position);
  void Remove(const QString& key);
};
