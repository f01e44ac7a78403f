// What the version windows share: version dates as the main window writes them, ids read from
// the database or a list before they go back into SQL, the cells of a result row, and the
// past-date conditions of the main window.
#pragma once

#include <QString>
#include <optional>

class cDBRow;

class cVersionTexts {
 public:
  // A date code as "14 март 2005"; "" for an empty or unreadable code.
  static QString formatDate(const QString& code);
  // A whole 32-bit number, or nothing.
  static std::optional<qint32> id(const QString& text);
  // The cell at a position counted from 1; "" beyond the row.
  static QString cell(const cDBRow& row, int position);
  // The main window's conditions while a past date is in force, else "".
  static QString lawDateWhere();
  static QString docDateWhere();
  // "ДВ бр. 23 от 14 март 2005" from the two interface texts, the issue and the date code.
  static QString issueLine(const QString& dvbr, const QString& ot, const QString& issue,
                           const QString& vtd);
};
