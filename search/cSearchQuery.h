// The full search's query language: terms joined by the logic elements [И], [ИЛИ] and [БЕЗ],
// normalised, checked and turned into LIKE conditions over a list of columns.
#pragma once

#include <QList>
#include <QString>

class cSearchQuery {
 public:
  // A term and the SQL connector that stands before its group ("" for the first term).
  struct Term {
    QString text;
    QString connector;
  };
  enum Check { Valid, Empty, Invalid, TooShort };

  // Trims, spaces the logic elements (in any letter case), turns "-" into blanks and folds
  // runs of blanks into one.
  static QString normalizeQuery(const QString& text);
  // The terms of a normalised text, each trimmed. Two elements in a row, or an element at an
  // end, give an empty term, which the check refuses.
  static QList<Term> scan(const QString& text);
  // Valid when the text may be searched; keyword then holds the single term, or "" when the
  // text has logic elements or titlesOnly is set.
  static Check checkQuery(const QString& text, int minLength, bool titlesOnly, QString& keyword);
  // "(" + one group per term over the comma-separated columns + ")"; each blank of a term
  // matches any one character, "%" and "_" keep their LIKE meaning, apostrophes are doubled.
  static QString buildLikeCondition(const QString& text, const QString& columns);
};
