// Result column names as 2.8 made them: aliases, text as written, and the columns of a star.
#include <gtest/gtest.h>

#include "BridgeTestUtil.h"

using namespace bridgetest;

namespace {

struct NamesCase {
  const char* sql;
  std::vector<std::string> names;
};

// Failure messages and test names show the SQL, not the bytes of the case.
void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.sql; }

class ColumnNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(ColumnNames, AsTwoEightNamesThem) {
  MemDb m;
  ASSERT_TRUE(rows(m.db,
                   "CREATE TABLE nd(cid INTEGER, name TEXT);"
                   "CREATE TABLE dt(id INTEGER PRIMARY KEY, nd_id INTEGER, tp INTEGER);"
                   "INSERT INTO nd VALUES(1, 'Закон');"
                   "INSERT INTO dt VALUES(1, 1, 2);")
                  .empty());
  EXPECT_EQ(names(m.db, GetParam().sql), GetParam().names) << GetParam().sql;
}

const NamesCase kNames[] = {
    // One table: star columns are the plain column names.
    {"select * from nd", {"cid", "name"}},
    {"select nd.* from nd", {"cid", "name"}},
    {"select n.* from nd n", {"cid", "name"}},
    {"select * from (select cid from nd)", {"cid"}},
    // Several tables: table.col, the alias in place of the table name.
    {"select * from nd n, dt", {"n.cid", "n.name", "dt.id", "dt.nd_id", "dt.tp"}},
    {"select * from nd, dt", {"nd.cid", "nd.name", "dt.id", "dt.nd_id", "dt.tp"}},
    {"select n.* from nd n join dt d on d.nd_id = n.cid", {"n.cid", "n.name"}},
    {"select d.id, n.* from nd n left join dt d on d.nd_id = n.cid", {"d.id", "n.cid", "n.name"}},
    {"select n.*, d.* from nd n, dt d", {"n.cid", "n.name", "d.id", "d.nd_id", "d.tp"}},
    {"select *, 7 from nd n, dt", {"n.cid", "n.name", "dt.id", "dt.nd_id", "dt.tp", "7"}},
    {"select n.name, d.*, n.cid from nd n, dt d where d.nd_id = n.cid",
     {"n.name", "d.id", "d.nd_id", "d.tp", "n.cid"}},
    // Explicit columns and expressions: their text as written, white space made one blank.
    {"select id from dt", {"id"}},
    {"select dt.id from dt", {"dt.id"}},
    {"select nd.cid, dt.id from nd, dt", {"nd.cid", "dt.id"}},
    {"select count(*) from dt", {"count(*)"}},
    {"select   count( * )  ,\n  max(id)\tfrom dt", {"count( * )", "max(id)"}},
    {"select  dt.id  +\n\t 1  from dt", {"dt.id + 1"}},
    {"select 'a  b' from dt", {"'a b'"}},
    // Aliases name their column.
    {"select id as x, tp y, nd_id AS \"z\" from dt", {"x", "y", "z"}},
    {"select name AS Име from nd", {"Име"}},
    {"select n.cid AS c, d.* from nd n, dt d", {"c", "d.id", "d.nd_id", "d.tp"}},
    // Compound selects take the names of their first SELECT.
    {"select id as q from dt union select cid from nd", {"q"}},
    {"select * from nd union all select cid, name from nd", {"cid", "name"}},
    // A star after a WITH clause and in a several-statement text.
    {"with w as (select 1 as k) select * from w, dt", {"w.k", "dt.id", "dt.nd_id", "dt.tp"}},
    // Columns named "": the names row holds no text at all (the value may then be empty too).
    {"select id as \"\" from dt", {""}},
    {"select '' as \"\", '' as \"\" from dt", {"", ""}},
};

INSTANTIATE_TEST_SUITE_P(Bridge, ColumnNames, ::testing::ValuesIn(kNames));

TEST(ColumnNamesMore, LaterStatementsKeepTheFirstNames) {
  MemDb m;
  rows(m.db, "CREATE TABLE a(x INTEGER, y TEXT); INSERT INTO a VALUES(1, 'p');");
  Result r =
      query(m.db, "select x as first, y from a; select * from a b, a c where 0; select 2, 'q'");
  ASSERT_FALSE(r.failed) << r.error;
  ASSERT_EQ(r.cells.size(), 3u);
  EXPECT_EQ(r.cells[0], (std::vector<Cell>{"first", "y"}));
  EXPECT_EQ(r.cells[2], (std::vector<Cell>{"2", "q"}));
}

}  // namespace
