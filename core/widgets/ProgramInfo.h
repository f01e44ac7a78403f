// What the splash and About windows tell: the program's title and version, and how current the
// document database is (its latest State Gazette issue and date, its number of documents).
#pragma once

#include <QString>

class ProgramInfo {
 public:
  // The program's title, as message boxes and platform windows show it.
  static QString title();
  // The version number; the program may set QCoreApplication's version, else the built-in one.
  static QString version();
  // The last part of the version number.
  static QString revision();

  // The queries on document file 0: "" when the document database is not open, else the
  // default ("0", "0000-00-00", "0") when there is no row.
  static QString latestIssue();
  static QString latestIssueDate();
  static QString documentCount();

  // The line with "%dv" and "%date" (any letter case) replaced by the latest issue and its date
  // in the long form. A stored date that cannot be read raises AppError.
  static QString issueLine(const QString& pattern);
  // The line with "%cnt" replaced by the number of documents.
  static QString countLine(const QString& pattern);
};
