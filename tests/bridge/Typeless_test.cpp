// Typeless values: numbers and their texts find the same rows, ids sort as numbers, and a column
// created without a type behaves as 2.8's untyped columns did (NUMERIC affinity).
#include <gtest/gtest.h>

#include "BridgeTestUtil.h"

using namespace bridgetest;

namespace {

struct TypelessCase {
  const char* sql;
  Rows expected;
};

// Failure messages and test names show the SQL, not the bytes of the case.
void PrintTo(const TypelessCase& c, std::ostream* os) { *os << c.sql; }

class Typeless : public ::testing::TestWithParam<TypelessCase> {};

TEST_P(Typeless, FindsAndSorts) {
  MemDb m;
  rows(m.db,
       "CREATE TABLE t(id INTEGER PRIMARY KEY, tp INTEGER, code TEXT, u);"
       "INSERT INTO t VALUES(2, 1, '20240101', '1');"
       "INSERT INTO t VALUES(10, '1', '20231231', 1);"
       "INSERT INTO t VALUES(9, 2, '20240102', '9');"
       "CREATE TABLE v(a, b NUMERIC, c, PRIMARY KEY(a));"
       "INSERT INTO v VALUES('10', '5', 'x');"
       "INSERT INTO v VALUES('9', 5, 'y');");
  EXPECT_EQ(rows(m.db, GetParam().sql), GetParam().expected) << GetParam().sql;
}

const TypelessCase kTypeless[] = {
    {"select id from t where tp=1 order by id", {{"2"}, {"10"}}},
    {"select id from t where tp='1' order by id", {{"2"}, {"10"}}},
    {"select id from t where id='10'", {{"10"}}},
    {"select id from t order by id", {{"2"}, {"9"}, {"10"}}},
    {"select id from t order by id desc limit 1", {{"10"}}},
    // Date codes of equal length compare as text.
    {"select id from t where code >= '20240101' order by code", {{"2"}, {"9"}}},
    // Columns created through the library without a type: numbers and texts meet.
    {"select id from t where u=1 order by id", {{"2"}, {"10"}}},
    {"select id from t where u='9'", {{"9"}}},
    {"select c from v where a=10", {{"x"}}},
    {"select c from v order by a", {{"y"}, {"x"}}},
    {"select count(*) from v where b=5 and b='5'", {{"2"}}},
    {"select typeof(a), typeof(u) from v, t where t.id=2 and v.c='x'", {{"integer", "integer"}}},
};

INSTANTIATE_TEST_SUITE_P(Bridge, Typeless, ::testing::ValuesIn(kTypeless));

// What the CREATE TABLE rewrite gives: the declared type of each column afterwards.
struct CreateCase {
  const char* create;
  std::vector<std::string> types;
};

// Failure messages and test names show the SQL, not the bytes of the case.
void PrintTo(const CreateCase& c, std::ostream* os) { *os << c.create; }

class CreateTable : public ::testing::TestWithParam<CreateCase> {};

TEST_P(CreateTable, GivesUntypedColumnsNumeric) {
  MemDb m;
  Result r = query(m.db, GetParam().create);
  ASSERT_FALSE(r.failed) << r.error;
  Rows info = rows(m.db, "select type from pragma_table_info('x') order by cid");
  std::vector<std::string> types;
  for (const auto& row : info) types.push_back(row[0].value_or("<NULL>"));
  EXPECT_EQ(types, GetParam().types) << GetParam().create;
}

const CreateCase kCreate[] = {
    {"CREATE TABLE x(a, b)", {"NUMERIC", "NUMERIC"}},
    {"create temp table x (a text, b , c integer)", {"TEXT", "NUMERIC", "INTEGER"}},
    {"CREATE TABLE IF NOT EXISTS x(id INTEGER PRIMARY KEY, v NOT NULL DEFAULT 0, w UNIQUE)",
     {"INTEGER", "NUMERIC", "NUMERIC"}},
    {"CREATE TABLE x(\"a b\", [c], `d` PRIMARY KEY, e VARCHAR(10), UNIQUE(e))",
     {"NUMERIC", "NUMERIC", "NUMERIC", "VARCHAR(10)"}},
    {"CREATE TABLE x(a DEFAULT (1 + 2), b CHECK (b > 0), c, -- note\n d /* x */)",
     {"NUMERIC", "NUMERIC", "NUMERIC", "NUMERIC"}},
    {"CREATE TABLE x(a CONSTRAINT k PRIMARY KEY, UNIQUE(a), CHECK (a <> ''))", {"NUMERIC"}},
    {"CREATE TABLE x AS SELECT 1 AS a", {""}},
    {"CREATE TABLE x(a INT, b my_type)", {"INT", "my_type"}},
};

INSTANTIATE_TEST_SUITE_P(Bridge, CreateTable, ::testing::ValuesIn(kCreate));

TEST(CreateTableMore, LeavesOtherStatementsAndLiteralsAlone) {
  MemDb m;
  // A string that looks like a column list is not touched; the insert sees the text as written.
  rows(m.db, "CREATE TABLE x(a TEXT); INSERT INTO x VALUES('CREATE TABLE y(a, b)')");
  EXPECT_EQ(rows(m.db, "select a from x"), (Rows{{"CREATE TABLE y(a, b)"}}));
  // A broken CREATE TABLE fails with SQLite's message, as it would without the rewrite.
  Result r = query(m.db, "CREATE TABLE z(a, b");
  EXPECT_TRUE(r.failed);
  EXPECT_FALSE(r.error.empty());
}

}  // namespace
