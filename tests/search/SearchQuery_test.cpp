// The query language: normalising, checking and the LIKE condition, as tables of texts.
#include <gtest/gtest.h>

#include <ostream>

#include "QStringPrinter.h"
#include "cSearchQuery.h"
#include "cSearchSQL.h"

namespace {

// Each typed text goes through normalizeQuery, and checkQuery gets the result. The 4 passed to it
// is the shortest term it accepts: in "абвг [ИЛИ] абв" the second term has 3 letters, so the whole
// query is TooShort.
TEST(SearchQueryTest, NormalisingAndChecking) {
  struct Case {
    QString typed;
    QString normalised;
    cSearchQuery::Check check;
    QString keyword;  // after a valid check, without titles only
  };
  // Element words match in any letter case and come out in capitals between blanks:
  // "данък[и]печалба" becomes "данък [И] печалба". "[x]" is no element and stays plain text, so it
  // is part of the keyword. A valid query with an element gives an empty keyword.
  const Case cases[] = {
      {"", "", cSearchQuery::Empty, ""},
      {"    ", "", cSearchQuery::Empty, ""},
      {"[и] данък", "[И] данък", cSearchQuery::Invalid, ""},
      {"данък [или]", "данък [ИЛИ]", cSearchQuery::Invalid, ""},
      {"[данък", "[данък", cSearchQuery::Invalid, ""},
      {"ДДС", "ДДС", cSearchQuery::TooShort, ""},
      {"абвг [ИЛИ] абв", "абвг [ИЛИ] абв", cSearchQuery::TooShort, ""},
      {"ддс-регистрация", "ддс регистрация", cSearchQuery::Valid, "ддс регистрация"},
      {"данък   на   печалбата", "данък на печалбата", cSearchQuery::Valid, "данък на печалбата"},
      {"данък[и]печалба", "данък [И] печалба", cSearchQuery::Valid, ""},
      {"данък [Или] печалба", "данък [ИЛИ] печалба", cSearchQuery::Valid, ""},
      {"данък [бЕз] печалба", "данък [БЕЗ] печалба", cSearchQuery::Valid, ""},
      {"данък [x] печалба", "данък [x] печалба", cSearchQuery::Valid, "данък [x] печалба"},
      // Two elements in a row: no term between them.
      {"данък [И] [ИЛИ] печалба", "данък [И] [ИЛИ] печалба", cSearchQuery::Invalid, ""},
      {"-данък-", " данък ", cSearchQuery::Valid, "данък"},
      {"O'Нийл", "O'Нийл", cSearchQuery::Valid, "O'Нийл"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    const QString n = cSearchQuery::normalizeQuery(c.typed);
    EXPECT_EQ(n, c.normalised);
    // Normalising again changes nothing but blanks at the ends.
    EXPECT_EQ(cSearchQuery::normalizeQuery(n).trimmed(), n.trimmed());
    // The marker shows that a refused query leaves the caller's keyword untouched.
    QString keyword = QStringLiteral("before");
    EXPECT_EQ(cSearchQuery::checkQuery(n, 4, false, keyword), c.check);
    EXPECT_EQ(keyword, c.check == cSearchQuery::Valid ? c.keyword : QStringLiteral("before"));
    if (c.check == cSearchQuery::Valid) {
      QString titles;
      EXPECT_EQ(cSearchQuery::checkQuery(n, 4, true, titles), cSearchQuery::Valid);
      EXPECT_EQ(titles, "");
    }
  }
}

// The condition has one bracketed group per term, which tries the term in each column with OR. The
// elements between the terms become AND, OR and AND NOT between the groups.
TEST(SearchQueryTest, ConditionTexts) {
  const QString three = QStringLiteral("dt.tt, dt.ar, dt.st");
  struct Case {
    QString text;
    QString columns;
    QString condition;
  };
  // A blank or hyphen inside a term becomes "_", which matches any one character, so
  // "ддс-регистрация" also finds "ддс регистрация". An apostrophe is doubled to stay inside the
  // SQL string.
  const Case cases[] = {
      {"данък [и] печалба", three,
       "( dt.tt LIKE '%данък%'  OR dt.ar LIKE '%данък%'  OR dt.st LIKE '%данък%') AND ( dt.tt "
       "LIKE '%печалба%'  OR dt.ar LIKE '%печалба%'  OR dt.st LIKE '%печалба%')"},
      {"ддс-регистрация", "de1.ct", "( de1.ct LIKE '%ддс_регистрация%')"},
      {"данък [ИЛИ] такса [БЕЗ] мито", "de2.ct",
       "( de2.ct LIKE '%данък%') OR ( de2.ct LIKE '%такса%') AND NOT ( de2.ct LIKE '%мито%')"},
      // Every term is reached, also one equal to the one before.
      {"данък [БЕЗ] данък", "de1.ct", "( de1.ct LIKE '%данък%') AND NOT ( de1.ct LIKE '%данък%')"},
      {"O'Нийл", "de4.ct, de4.tt", "( de4.ct LIKE '%O''Нийл%'  OR de4.tt LIKE '%O''Нийл%')"},
      {"50% и_", "de3.ct", "( de3.ct LIKE '%50%_и_%')"},
      {"данък", "", "()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(cSearchQuery::buildLikeCondition(c.text, c.columns), c.condition);
  }
}

// The third argument is the index of the last item to join, not a count: 1 gives two items, and -1
// takes the whole list.
TEST(SearchQueryTest, JoinArray) {
  const QList<qint32> ids{12, 7, 40};
  EXPECT_EQ(cSearchSQL::joinArray(",", ids, 2), "12,7,40");
  EXPECT_EQ(cSearchSQL::joinArray(",", ids, -1), "12,7,40");
  EXPECT_EQ(cSearchSQL::joinArray(", ", ids, 1), "12, 7");
  EXPECT_EQ(cSearchSQL::joinArray(",", {}, -1), "");
}

}  // namespace
