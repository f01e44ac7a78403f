// The search statement on six small files through the real bridge: which documents each
// option finds, the statement texts the options make, and failures that must not pass as a
// complete result.
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <ostream>

#include "ModStaticOptions.h"
#include "QStringPrinter.h"
#include "QtTestApp.h"
#include "SearchFixture.h"
#include "TestHome.h"
#include "cDBMul.h"
#include "cSearchSQL.h"
#include "clsOptions.h"
#include "frmResult.h"

namespace {

// Registered while the namespace's objects are initialised, before the tests run. googletest takes
// ownership of the environment, so nothing here deletes it.
const auto* const gApp = ::testing::AddGlobalTestEnvironment(new QtTestApp("search_test"));

// A test takes defaults(), changes the options it is about and hands them to a cSearchSQL on the
// open databases. keys() goes on to run the statement and read the hits back, while the other
// tests look at the statement itself.
class SearchSqlTest : public TestHome {
 protected:
  // AFailingQueryFailsTheSearch also calls this before each of its rows, so that a table dropped
  // by one row exists again for the next.
  void SetUp() override {
    TestHome::SetUp();
    openDatabases(searchDocFiles());
  }
  // The common starting point is latest versions and acts in force. A row then names just the
  // options that differ, and its expected keys can be compared with those of the plain search.
  static cSearchSQL::Options defaults(const QString& text) {
    cSearchSQL::Options o;
    o.text = text;
    o.lastVersionsOnly = true;
    o.inForceOnly = true;
    return o;
  }
  // The date itself selects the version here, so the latest-versions option goes off. Acts are
  // limited by the version's vtd and other documents by dt.dt, which is why the date is written
  // into two separate conditions.
  static void pastDate(cSearchSQL::Options& o, const char* date) {
    o.lastVersionsOnly = false;
    o.bIsSetDate = true;
    o.sLawDateWhere = QStringLiteral(" AND vtd<='%1'").arg(searchDate(date));
    o.sDocDateWhere = QStringLiteral(" AND dt.dt<='%1'").arg(searchDate(date));
  }
  // The keys of the results window's list for the search.
  QStringList keys(const cSearchSQL::Options& o) {
    cSearchSQL builder(getOptions().DB());
    const std::optional<QString> sql = builder.buildSearchSQL(o);
    // A failure becomes a one-entry list that no expected result equals, so the comparison fails
    // and prints the reason instead of reading an empty optional.
    if (!sql) return {QStringLiteral("failed")};
    const std::optional<cRecordSet> rs = getOptions().DB().ExecQuery(*sql, false, 0);
    if (!rs) return {QStringLiteral("statement failed: ") + getOptions().DB().LastDBError()};
    // The rows pass through the results window's own fillList(), so the expected keys are what the
    // user sees in the list, in its order, and not the raw rows of the statement.
    frmResult list(o.text);
    list.fillList(*rs);
    QStringList out;
    for (int i = 0; i < list.ListView1->topLevelItemCount(); ++i)
      out << list.ListView1->topLevelItem(i)->data(0, frmResult::KeyRole).toString();
    return out;
  }
};

// In the expected keys "V" comes before the id of an act's version and "T" before the id of
// another document, as in V102 and T50. "F" marks a stored file.
TEST_F(SearchSqlTest, WhatEachSearchFinds) {
  struct Case {
    const char* name;
    cSearchSQL::Options o;
    QStringList found;
  };
  // Builds a row's options in place: it copies the defaults, lets the row's lambda change them and
  // returns the copy. The table can then stay const, and no row affects the next.
  auto with = [](const char* text, auto change) {
    cSearchSQL::Options o = defaults(QString::fromUtf8(text));
    change(o);
    return o;
  };
  const auto same = [](cSearchSQL::Options&) {};
  // In the row "or before and" the condition has no brackets round its groups, and AND binds
  // tighter than OR in SQL. The query reads as акциз OR (печалба AND отстъпка), so a document with
  // "акциз" alone is a hit.
  const Case cases[] = {
      {"titles only", with("данък", [](auto& o) { o.titlesOnly = true; }), {"T50"}},
      {"Cyrillic capitals match small letters",
       with("ДАНЪЧНА", [](auto& o) { o.titlesOnly = true; }),
       {"T30"}},
      {"all texts, latest versions, acts in force", with("данък", same), {"V102", "T50"}},
      {"a blank matches any character, all versions",
       with("данъчна основа",
            [](auto& o) {
              o.lastVersionsOnly = false;
              o.repealedOnly = true;
            }),
       {"V101"}},
      {"repealed acts only",
       with("данък",
            [](auto& o) {
              o.repealedOnly = true;
              o.inForceOnly = false;
            }),
       {"V201", "T50"}},
      {"neither repealed nor in force: no acts",
       with("данък", [](auto& o) { o.inForceOnly = false; }),
       {"T50"}},
      {"without", with("печалба [БЕЗ] данъчна", same), {"V102", "T30"}},
      {"or before and", with("акциз [ИЛИ] печалба [И] отстъпка", same), {"V601", "T30"}},
      {"percent keeps its meaning", with("от 50%", same), {"T31"}},
      {"underscore keeps its meaning", with("печ_лба", same), {"V102", "T30"}},
      {"act titles, newest first",
       with("закон", [](auto& o) { o.titlesOnly = true; }),
       {"V601", "V102"}},
      {"a category with an act", with("данък", [](auto& o) { o.categoryIds = {4}; }), {"V102"}},
      {"a category without documents: empty lists",
       with("данък", [](auto& o) { o.categoryIds = {99}; }), QStringList()},
      {"from-date keeps undated documents",
       with("данък", [](auto& o) { o.fromDate = QStringLiteral("2009-01-01"); }),
       {"V102", "T50"}},
      {"to-date", with("данък", [](auto& o) { o.toDate = QStringLiteral("2009-12-31"); }), {"T50"}},
      {"past date: an act amended since is found by its title",
       with("корпоративното",
            [&](auto& o) {
              o.titlesOnly = true;
              pastDate(o, "2007-01-01");
            }),
       {"V101"}},
      {"past date: title hits in all texts too",
       with("облагане", [&](auto& o) { pastDate(o, "2007-01-01"); }),
       {"V101"}},
      {"past date: element hits of later versions are dropped",
       with("данък", [&](auto& o) { pastDate(o, "2007-01-01"); }),
       {"V101"}},
      {"two stored-file hits of one file: the later row is dropped",
       with("Образец", [](auto& o) { o.titlesOnly = true; }),
       {"F9"}},
      {"apostrophe in the text", with("O'Нийл", [](auto& o) { o.titlesOnly = true; }), {"T50"}},
      {"found nowhere", with("несъществуващо", same), QStringList()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing whole lists checks the order too: newest first, with the undated T50 after the
    // dated V102.
    EXPECT_EQ(keys(c.o), c.found);
  }
}

// Each option's own pieces in the final statement.
TEST_F(SearchSqlTest, StatementPiecesOfTheOptions) {
  // The options take dates as yyyy-MM-dd text, while the statement is expected to hold them in the
  // form searchDate() gives.
  const QString from = searchDate("2009-01-01");
  const QString to = searchDate("2009-12-31");
  struct Case {
    const char* name;
    // Changes the defaults for one row. The row's pieces are then searched for in the finished
    // statement, so blanks inside them count as well.
    std::function<void(cSearchSQL::Options&)> change;
    QStringList present;
    QStringList absent;
  };
  // Category 4 appears as "dt.id  IN ( 10 )" because the builder first looks up the category's
  // documents and puts their ids into the statement. Asking for repealed acts and acts in force
  // together leaves out both conditions on dv.st, since neither kind is to be dropped.
  const Case cases[] = {
      {"latest versions",
       [](auto&) {},
       {" FROM dt LEFT JOIN dv ON dt.lvi=dv.id ", " AND dv.st<>'5' "},
       {" GROUP BY titid ", " AND dt.id  IN"}},
      {"all versions",
       [](auto& o) { o.lastVersionsOnly = false; },
       {" FROM dt LEFT JOIN dv ON dt.id=dv.dti "},
       {}},
      {"dates",
       [](auto& o) {
         o.fromDate = "2009-01-01";
         o.toDate = "2009-12-31";
       },
       {" AND (vtd >='" + from + "' OR vtd IS NULL) ", " AND (vtd <='" + to + "' OR vtd IS NULL) ",
        " AND (dt.dt >='" + from + "' OR dt.dt IS NULL) ",
        " AND (dt.dt <='" + to + "' OR dt.dt IS NULL) "},
       {}},
      {"categories", [](auto& o) { o.categoryIds = {4}; }, {" AND dt.id  IN ( 10 ) "}, {}},
      {"repealed and in force",
       [](auto& o) { o.repealedOnly = true; },
       {" AND dt.tp=1 AND dv.id IS NOT NULL "},
       {"dv.st='5'", "dv.st<>'5'"}},
      {"repealed only",
       [](auto& o) {
         o.repealedOnly = true;
         o.inForceOnly = false;
       },
       {" AND dv.st='5' "},
       {"dv.st<>'5'"}},
      {"past date",
       [](auto& o) {
         o.lastVersionsOnly = false;
         o.bIsSetDate = true;
         // 'law' and 'doc' are no dates. They show that the two conditions go into the statement
         // exactly as the caller wrote them.
         o.sLawDateWhere = " AND vtd<='law'";
         o.sDocDateWhere = " AND dt.dt<='doc'";
       },
       {" AND vtd<='law'", " AND dt.dt<='doc'"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cSearchSQL::Options o = defaults(QStringLiteral("данък"));
    c.change(o);
    cSearchSQL builder(getOptions().DB());
    const std::optional<QString> sql = builder.buildSearchSQL(o);
    // The checks below read through the optional, so an empty one has to end the test here.
    ASSERT_TRUE(sql);
    for (const QString& p : c.present)
      EXPECT_TRUE(sql->contains(p)) << p.toStdString() << "\n" << sql->toStdString();
    for (const QString& p : c.absent) EXPECT_FALSE(sql->contains(p)) << p.toStdString();
    // The order has to come last, because after a UNION it sorts the acts and the other documents
    // as one list.
    EXPECT_TRUE(sql->endsWith(" ORDER BY dt DESC, dt.tt ASC"));
  }
}

// The complete texts are compared, double blanks included, so a change to the builder's wording
// shows up here even if it finds the same documents.
TEST_F(SearchSqlTest, WholeStatements) {
  const QString T = "( dt.tt LIKE '%данък%'  OR dt.ar LIKE '%данък%'  OR dt.st LIKE '%данък%')";
  {
    SCOPED_TRACE("titles only, no act title matches");
    cSearchSQL::Options o = defaults(QStringLiteral("данък"));
    o.titlesOnly = true;
    cSearchSQL builder(getOptions().DB());
    // No act title matches, so the statement has no UNION and just the half for other documents
    // (dt.tp<>1) is left.
    EXPECT_EQ(
        builder.buildSearchSQL(o).value_or("failed"),
        "SELECT DISTINCT dt.id AS titid, lvi AS docid, dt.st AS dv, dt.tt AS tt, dt.dt AS dt, "
        "dt.tp AS tp   FROM dt  WHERE  ( " +
            T +
            " )     AND dt.tp<>1  GROUP BY titid "
            " ORDER BY dt DESC, dt.tt ASC");
    // Titles only touches no element file.
    for (const auto& [file, sql] : builder.statements) EXPECT_EQ(file, 0) << sql.toStdString();
  }
  {
    SCOPED_TRACE("all texts, latest versions, acts in force");
    cSearchSQL::Options o = defaults(QStringLiteral("данък"));
    cSearchSQL builder(getOptions().DB());
    // The ids 102, 201 and 50 come from the queries on the element files, which run before this
    // statement is put together. Version 201 matched by its text but is repealed, so dv.st<>'5'
    // drops it here. That is why the same search finds just V102 and T50 above.
    EXPECT_EQ(builder.buildSearchSQL(o).value_or("failed"),
              "SELECT DISTINCT dt.id AS titid, dv.id AS docid, dv, dt.tt AS tt, dv.vtd AS dt, "
              "dt.tp AS tp FROM dt LEFT JOIN dv ON dt.lvi=dv.id  WHERE dv.id IN (102,201)  AND "
              "dv.st<>'5'  AND dt.tp=1 AND dv.id IS NOT NULL  UNION SELECT DISTINCT dt.id AS "
              "titid, lvi AS docid, dt.st AS dv, dt.tt AS tt, dt.dt AS dt, dt.tp AS tp  FROM dt  "
              "WHERE  id IN (50)     AND dt.tp<>1  ORDER BY dt DESC, dt.tt ASC");
    // Each element file is searched with the ids of its own documents only.
    QStringList elementQueries;
    // The builder keeps each query it ran with the number of its file, in the order run. File 0 is
    // left out here, as it holds dt and dv and no elements.
    for (const auto& [file, sql] : builder.statements)
      if (file != 0) elementQueries << QString::number(file) + ": " + sql;
    // The act files 1, 2 and 5 come first and return version ids (dvi) through their ds table.
    // Files 3 and 4 follow and return document ids (dti) straight from the de table. The two kinds
    // of id go into different halves of the final statement, so they must not be mixed.
    EXPECT_EQ(
        elementQueries,
        QStringList({"1: SELECT DISTINCT dvi AS docid  FROM ds1 LEFT JOIN de1 ON eid=de1.id "
                     "WHERE ( de1.ct LIKE '%данък%'  OR de1.tt LIKE '%данък%') AND dvi IS NOT "
                     "NULL and dti IS NOT NULL AND dvi IN (102)",
                     "2: SELECT DISTINCT dvi AS docid  FROM ds2 LEFT JOIN de2 ON eid=de2.id "
                     "WHERE ( de2.ct LIKE '%данък%'  OR de2.tt LIKE '%данък%') AND dvi IS NOT "
                     "NULL and dti IS NOT NULL AND dvi IN (201)",
                     "5: SELECT DISTINCT dvi AS docid  FROM ds5 LEFT JOIN de5 ON eid=de5.id "
                     "WHERE ( de5.ct LIKE '%данък%'  OR de5.tt LIKE '%данък%') AND dvi IS NOT "
                     "NULL and dti IS NOT NULL AND dvi IN (601)",
                     "3: SELECT DISTINCT dti AS titid  FROM de3 WHERE dti IN (30,31,40,41) AND ( "
                     "de3.ct LIKE '%данък%')",
                     "4: SELECT DISTINCT dti AS titid  FROM de4 WHERE dti IN (50) AND ( "
                     "de4.ct LIKE '%данък%')"}));
  }
}

TEST_F(SearchSqlTest, AFailingQueryFailsTheSearch) {
  struct Case {
    const char* name;
    int file;
    const char* drop;
    bool titlesOnly;
    QList<qint32> categories;
    bool fails;
  };
  // The last row is the counterpart: the same missing table does no harm when titles only is set,
  // because de3 is then not read.
  const Case cases[] = {
      {"an element file of other documents", 3, "DROP TABLE de3", false, {}, true},
      {"an element file of acts", 2, "DROP TABLE ds2", false, {}, true},
      {"the category query", 0, "DROP TABLE dc", false, {4}, true},
      {"titles only does not read element files", 3, "DROP TABLE de3", true, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The table is dropped in the file that holds it, so the builder's own query fails there as it
    // would on a damaged file.
    ASSERT_TRUE(getOptions().DB().ExecNonQuery(QLatin1String(c.drop), false, qint16(c.file)));
    cSearchSQL::Options o = defaults(QStringLiteral("данък"));
    o.titlesOnly = c.titlesOnly;
    o.categoryIds = c.categories;
    cSearchSQL builder(getOptions().DB());
    // A failed query has to give no statement at all. A statement built from the remaining hits
    // would look like a complete result.
    EXPECT_EQ(!builder.buildSearchSQL(o).has_value(), c.fails);
  }
}

}  // namespace
