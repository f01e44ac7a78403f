// Texts of several statements, and the 2.8 SQL forms the program uses (LIMIT, UNION, REPLACE,
// NULL into an INTEGER PRIMARY KEY, empty IN lists).
#include <gtest/gtest.h>

#include "BridgeTestUtil.h"

using namespace bridgetest;

namespace {

const char* kFixture =
    "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT);"
    "INSERT INTO t VALUES(1, 'едно'); INSERT INTO t VALUES(2, 'две');"
    "INSERT INTO t VALUES(3, 'три'); INSERT INTO t VALUES(5, 'пет');";

struct StatementsCase {
  const char* sql;
  bool fails;
  Rows result;                  // names row first; empty for a null result
  const char* after = nullptr;  // a query run afterwards, and its rows
  Rows afterRows = {};
};

// Failure messages and test names show the SQL, not the bytes of the case.
void PrintTo(const StatementsCase& c, std::ostream* os) { *os << c.sql; }

class Statements : public ::testing::TestWithParam<StatementsCase> {};

TEST_P(Statements, RunAsTwoEightRanThem) {
  MemDb m;
  rows(m.db, kFixture);
  const StatementsCase& c = GetParam();
  Result r = query(m.db, c.sql);
  EXPECT_EQ(r.failed, c.fails) << c.sql << ": " << r.error;
  if (c.fails) {
    EXPECT_FALSE(r.error.empty());
  }
  EXPECT_EQ(r.isNull, c.result.empty()) << c.sql;
  EXPECT_EQ(r.cells, c.result) << c.sql;
  EXPECT_EQ(r.counter, c.result.empty() ? 0 : int32_t(c.result.size() - 1)) << c.sql;
  if (c.after) {
    EXPECT_EQ(rows(m.db, c.after), c.afterRows) << c.sql;
  }
}

const StatementsCase kStatements[] = {
    // Several statements run in order; rows gather under the first names.
    {"INSERT INTO t VALUES(7, 'седем'); select name from t where id = 7",
     false,
     {{"name"}, {"седем"}}},
    {"select id from t where id = 1; select id + 10 from t where id < 3",
     false,
     {{"id"}, {"1"}, {"11"}, {"12"}}},
    {"select id from t where 0; select name as n from t where id = 2", false, {{"n"}, {"две"}}},
    {"select id from t where id = 1; ; -- done\n", false, {{"id"}, {"1"}}},
    // The first failure stops the text; what ran before it stays done.
    {"INSERT INTO t VALUES(8, 'a'); INSERT INTO nowhere VALUES(1); INSERT INTO t VALUES(9, 'b')",
     true,
     {},
     "select id from t where id > 5",
     {{"8"}}},
    {"select id from t where id = 1; select bad syntax here", true, {}},
    {"select id from t where id = 1; select id, name from t", true, {}},
    // No rows at all: a null result, no error.
    {"select * from t where id > 100", false, {}},
    {"UPDATE t SET name = 'x' WHERE id = 5", false, {}, "select name from t where id = 5", {{"x"}}},
    {"  ", false, {}},
    {"-- only a note", false, {}},
    // LIMIT n and LIMIT skip, n.
    {"select id from t order by id limit 2", false, {{"id"}, {"1"}, {"2"}}},
    {"select id from t order by id limit 1, 2", false, {{"id"}, {"2"}, {"3"}}},
    {"select id from t order by id limit 2 offset 3", false, {{"id"}, {"5"}}},
    // UNION takes each row once, UNION ALL keeps them.
    {"select name from t where id < 3 union select name from t where id = 1 order by 1",
     false,
     {{"name"}, {"две"}, {"едно"}}},
    {"select 1 union all select 1", false, {{"1"}, {"1"}, {"1"}}},
    // REPLACE INTO takes the place of the row with the same key.
    {"REPLACE INTO t VALUES(2, 'нова')",
     false,
     {},
     "select id, name from t where id = 2",
     {{"2", "нова"}}},
    {"REPLACE INTO t(id, name) VALUES(null, 'шест')",
     false,
     {},
     "select id from t where name = 'шест'",
     {{"6"}}},
    // NULL into an INTEGER PRIMARY KEY gives the next key.
    {"INSERT INTO t VALUES(NULL, 'шест')",
     false,
     {},
     "select id from t where name = 'шест'",
     {{"6"}}},
    {"INSERT INTO t VALUES(1, 'пак')", true, {}},
    // An empty IN list.
    {"select id from t where id in ()", false, {}},
    {"select count(*) from t where id not in ()", false, {{"count(*)"}, {"4"}}},
};

INSTANTIATE_TEST_SUITE_P(Bridge, Statements, ::testing::ValuesIn(kStatements));

}  // namespace
