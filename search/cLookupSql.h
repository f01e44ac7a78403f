// What the look-up windows share of the document database and the main window: their queries
// on file 0, the cells of a row, the past-date fragment and the main window's pointer.
#pragma once

#include <QString>
#include <optional>

#include "cRecordSet.h"

class cLookupSql {
 public:
  // The rows of the query on file 0 with the error event on; nothing when it failed.
  static std::optional<cRecordSet> query(const QString& sql);
  // The text of the cell at position (from 1); "" when the row has no such cell.
  static QString cell(const cDBRow& row, int position);
  // " AND vtd<='code'" while a past date is in force, else "".
  static QString lawDateWhere();
  // The main window's mouse pointer: 11 hourglass, 0 default.
  static void setMainPointer(int pointer);
};
