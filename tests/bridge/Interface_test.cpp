// The library's own calls (the result table, its counter, the error text, the versions) and the
// 2.8 call interface beside them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BridgeTestUtil.h"

using namespace bridgetest;

namespace {

// Runs SQL through the table calls and the 2.8 call interface, then compares cells, row counts and
// error texts. Most tests use an in-memory database; the lock test needs two connections to one
// file. Whatever a call hands back is released by its own partner: strings, wide tables, byte
// tables, 2.8 messages and 2.8 tables each have a separate free call. The row counter describes
// the latest call, so it is read before another query runs. This helper copies by byte length and
// turns a null string into an empty one, so comparisons through it cannot tell the two apart.
std::string bytes(kvz_bstr s) { return s ? std::string(s, kvz_bstr_bytelen(s)) : std::string(); }

TEST(Table, NoRowsIsNullAndLeavesTheErrorTextAlone) {
  MemDb m;
  rows(m.db, "CREATE TABLE t(a TEXT, b TEXT)");
  // A non-null marker goes in as the error pointer, so even a call that merely reset it to null
  // would be noticed. The same pointer must come back both from an empty result and from one with
  // a row.
  kvz_bstr keep = kvz_bstr_alloc("", 0);
  kvz_bstr err = keep;
  EXPECT_EQ(kvz_sqlite_get_table(m.db, "select * from t", &err), nullptr);
  EXPECT_EQ(err, keep);
  EXPECT_EQ(kvz_number_of_rows_from_last_call(), 0);
  rows(m.db, "INSERT INTO t VALUES('x', 'y')");
  kvz_array* a = kvz_sqlite_get_table(m.db, "select * from t", &err);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(err, keep);
  // The table's row count includes the names row, so one data row gives 2 here while the counter
  // gives 1.
  EXPECT_EQ(a->rows, 2);
  EXPECT_EQ(a->cols, 2);
  EXPECT_EQ(kvz_number_of_rows_from_last_call(), 1);
  kvz_array_free(a);
  kvz_bstr_free(keep);
  kvz_array_free(nullptr);
}

TEST(Table, ShapeValuesNullsAndText) {
  MemDb m;
  rows(m.db,
       "CREATE TABLE t(n INTEGER, s TEXT);"
       "INSERT INTO t VALUES(1, 'Закон'); INSERT INTO t VALUES(2, '');"
       "INSERT INTO t VALUES(3, NULL)");
  kvz_bstr err = nullptr;
  kvz_array* a = kvz_sqlite_get_table(m.db, "select n, s from t order by n", &err);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(err, nullptr);
  EXPECT_EQ(kvz_number_of_rows_from_last_call(), 3);
  ASSERT_EQ(a->rows, 4);
  ASSERT_EQ(a->cols, 2);
  // Cells lie row after row with the names in row 0, so cell(2, 1) with two columns is cells[5].
  // Ordering by n makes the row index equal to n.
  auto cell = [&](int i, int j) { return a->cells[i * a->cols + j]; };
  EXPECT_EQ(cell(3, 1).length, -1);  // NULL
  EXPECT_EQ(cell(2, 1).length, 0);   // ''
  const std::u16string zakon = u"Закон";
  // Lengths and offsets count UTF-16 units: the five Cyrillic letters give 5, not the 10 bytes
  // they take in UTF-8.
  ASSERT_EQ(cell(1, 1).length, 5);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(a->text + cell(1, 1).offset), 5),
            zakon);
  EXPECT_EQ(utf8(a->text + cell(0, 0).offset, cell(0, 0).length), "n");
  EXPECT_EQ(utf8(a->text + cell(3, 0).offset, cell(3, 0).length), "3");
  kvz_array_free(a);
}

TEST(Table, ByteTableHoldsTheSameCellsAsTheEngineBytes) {
  MemDb m;
  rows(m.db,
       "CREATE TABLE t(n INTEGER, s TEXT, \"\" TEXT);"
       "INSERT INTO t VALUES(1, 'Закон', 'x'); INSERT INTO t VALUES(2, '', NULL);"
       "INSERT INTO t VALUES(3, NULL, '')");
  // Each text as the UTF-16 table gives it and as the byte table gives it, over the same SQL.
  const char* sqls[] = {"select n, s, \"\" from t order by n", "select s from t where n = 2",
                        "select n from t where n > 9", "update t set n = n where 0",
                        "select nope from t"};
  for (const char* sql : sqls) {
    kvz_bstr wideErr = nullptr, byteErr = nullptr;
    kvz_array* wide = kvz_sqlite_get_table(m.db, ansi(sql).c_str(), &wideErr);
    // Saved now because the byte table call below sets the same counter again.
    const int32_t wideCount = kvz_number_of_rows_from_last_call();
    kvz_byte_array* narrow = kvz_sqlite_get_byte_table(m.db, ansi(sql).c_str(), &byteErr);
    EXPECT_EQ(kvz_number_of_rows_from_last_call(), wideCount) << sql;
    EXPECT_EQ(bytes(byteErr), bytes(wideErr)) << sql;
    // Must be an ASSERT: the block below dereferences both tables after testing only the wide one.
    ASSERT_EQ(narrow == nullptr, wide == nullptr) << sql;
    if (wide) {
      ASSERT_EQ(narrow->rows, wide->rows) << sql;
      ASSERT_EQ(narrow->cols, wide->cols) << sql;
      for (int i = 0; i < wide->rows * wide->cols; ++i) {
        const kvz_cell& w = wide->cells[i];
        const kvz_cell& b = narrow->cells[i];
        // Lengths agree although the units differ, since windows-1251 spends one byte on a letter
        // that takes one UTF-16 unit: 5 in both tables for the Cyrillic word.
        ASSERT_EQ(b.length, w.length) << sql << " cell " << i;
        // A length of -1 (NULL) or 0 (empty) has no text to compare, and -1 cast to size_t would
        // be a huge count.
        if (w.length <= 0) continue;
        const std::string text(reinterpret_cast<const char*>(narrow->text) + b.offset,
                               size_t(b.length));
        EXPECT_EQ(text, ansi(utf8(wide->text + w.offset, w.length))) << sql << " cell " << i;
      }
    }
    kvz_array_free(wide);
    kvz_byte_array_free(narrow);
    kvz_bstr_free(wideErr);
    kvz_bstr_free(byteErr);
  }
  kvz_byte_array_free(nullptr);
}

TEST(Table, FailureSetsNullErrorBytesAndCounterZero) {
  MemDb m;
  rows(m.db,
       "CREATE TABLE t(a INTEGER);"
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
       "INSERT INTO t SELECT i FROM n");
  // Leaves the counter at 50, so the 0 expected after a failure proves a reset and not a leftover.
  // The query at the end of the loop restores it for the next case.
  Result ok = query(m.db, "select a from t");
  EXPECT_EQ(ok.counter, 50);
  const struct {
    const char* sql;
    // Null where only the presence of some message is checked.
    const char* message;  // UTF-8; the error text holds it as windows-1251 bytes
  } failures[] = {
      {"select from where", nullptr},
      {"select * from Закони", "no such table: Закони"},
      {"INSERT INTO t VALUES(1", nullptr},
  };
  for (const auto& f : failures) {
    Result r = query(m.db, f.sql);
    EXPECT_TRUE(r.isNull) << f.sql;
    EXPECT_TRUE(r.failed) << f.sql;
    EXPECT_FALSE(r.error.empty()) << f.sql;
    EXPECT_EQ(r.counter, 0) << f.sql;
    if (f.message) {
      EXPECT_EQ(r.error, ansi(f.message));
    }
    query(m.db, "select a from t");
  }
}

TEST(Versions, AreNewStrings) {
  const struct {
    kvz_bstr (*fn)();
    const char* text;
  } versions[] = {{kvz_sqlite_libversion, "1.1.0"},
                  {sqlite_libversion, "2.8.16"},
                  {sqlite_libencoding, "iso8859"}};
  for (const auto& v : versions) {
    kvz_bstr s = v.fn();
    EXPECT_EQ(bytes(s), v.text);
    // Two zero bytes follow the counted text, so it also ends properly when read as 16-bit units.
    // For "2.8.16" the length is 6 and the zeros are at 6 and 7.
    EXPECT_EQ(s[kvz_bstr_bytelen(s)], 0);
    EXPECT_EQ(s[kvz_bstr_bytelen(s) + 1], 0);
    kvz_bstr_free(s);
  }
  EXPECT_EQ(kvz_bstr_bytelen(nullptr), 0u);
  kvz_bstr_free(nullptr);
}

// State that collect reaches through the callback's void pointer. With the defaults it neither
// stops the query nor interrupts it.
struct Collected {
  std::vector<std::vector<std::string>> rows;
  // Rows to accept before asking for a stop; a negative value means no limit.
  int stopAfter = -1;
  sqlite* interruptDb = nullptr;
};

// Stores each row as name=value texts, with a null value pointer shown as <NULL>. A nonzero return
// asks sqlite_exec to abort: with stopAfter at 2, the first row returns 0 and the second returns
// 1.
int collect(void* p, int n, char** values, char** names) {
  auto* c = static_cast<Collected*>(p);
  std::vector<std::string> row;
  for (int i = 0; i < n; ++i)
    row.push_back(std::string(names[i]) + "=" + (values[i] ? values[i] : "<NULL>"));
  c->rows.push_back(row);
  // Interrupts from inside the callback, while the query is certainly running. The callback still
  // returns 0, so the stop comes from the interrupt and not from an abort request.
  if (c->interruptDb && c->rows.size() == 1) sqlite_interrupt(c->interruptDb);
  return c->stopAfter >= 0 && int(c->rows.size()) >= c->stopAfter;
}

TEST(Exec, CallsBackPerRowAndStopsWhenAsked) {
  MemDb m;
  char* err = nullptr;
  ASSERT_EQ(sqlite_exec(m.db,
                        "CREATE TABLE t(a INTEGER, b TEXT); INSERT INTO t VALUES(1, NULL);"
                        "INSERT INTO t VALUES(2, 'x'); INSERT INTO t VALUES(3, 'y')",
                        nullptr, nullptr, &err),
            SQLITE_OK);
  EXPECT_EQ(err, nullptr);
  // Counts the changes of the whole text, one for each of its three INSERTs.
  EXPECT_EQ(sqlite_changes(m.db), 3);
  EXPECT_EQ(sqlite_last_insert_rowid(m.db), 3);

  Collected all;
  EXPECT_EQ(sqlite_exec(m.db, "select a, b from t order by a; select t.a as k from t where a = 2",
                        collect, &all, &err),
            SQLITE_OK);
  EXPECT_EQ(all.rows, (std::vector<std::vector<std::string>>{
                          {"a=1", "b=<NULL>"}, {"a=2", "b=x"}, {"a=3", "b=y"}, {"k=2"}}));

  // The abort on the second row must also keep the INSERT later in the same text from running; the
  // count of 3 below confirms it.
  Collected two;
  two.stopAfter = 2;
  EXPECT_EQ(sqlite_exec(m.db, "select a from t order by a; INSERT INTO t VALUES(4, 'z')", collect,
                        &two, &err),
            SQLITE_ABORT);
  EXPECT_EQ(two.rows.size(), 2u);
  ASSERT_NE(err, nullptr);
  EXPECT_STREQ(err, "callback requested query abort");
  sqlite_freemem(err);
  Collected count;
  sqlite_exec(m.db, "select count(*) from t", collect, &count, nullptr);
  EXPECT_EQ(count.rows[0][0], "count(*)=3");

  Collected stopped;
  stopped.interruptDb = m.db;
  EXPECT_EQ(sqlite_exec(m.db, "select a from t", collect, &stopped, &err), SQLITE_INTERRUPT);
  EXPECT_EQ(stopped.rows.size(), 1u);
  sqlite_freemem(err);

  EXPECT_EQ(sqlite_exec(m.db, "select x from nowhere", collect, &all, &err), SQLITE_ERROR);
  ASSERT_NE(err, nullptr);
  EXPECT_STREQ(err, "no such table: nowhere");
  sqlite_freemem(err);
}

// The result is one flat array of strings, names first: with two columns, data row r and column c,
// both from 0, sit at (r + 1) * 2 + c. The second row's b is therefore result[5], a null pointer
// because the value is NULL.
TEST(GetTable, TwoEightLayout) {
  MemDb m;
  char* err = nullptr;
  // %q doubles the quote in the name but adds none around it, so the SQL supplies them. %Q adds
  // its own quotes and writes a bare NULL for a null pointer.
  ASSERT_EQ(sqlite_exec_printf(m.db,
                               "CREATE TABLE t(a INTEGER, b TEXT); INSERT INTO t "
                               "VALUES(1, '%q'); INSERT INTO t VALUES(2, %Q)",
                               nullptr, nullptr, &err, "д'Артанян", nullptr),
            SQLITE_OK);
  char** result = nullptr;
  int nrow = -1, ncol = -1;
  ASSERT_EQ(sqlite_get_table(m.db, "select a, b from t order by a", &result, &nrow, &ncol, &err),
            SQLITE_OK);
  ASSERT_EQ(nrow, 2);
  ASSERT_EQ(ncol, 2);
  EXPECT_STREQ(result[0], "a");
  EXPECT_STREQ(result[1], "b");
  EXPECT_STREQ(result[2], "1");
  EXPECT_STREQ(result[3], "д'Артанян");
  EXPECT_STREQ(result[4], "2");
  EXPECT_EQ(result[5], nullptr);
  sqlite_free_table(result);

  ASSERT_EQ(sqlite_get_table_printf(m.db, "select a from t where b = %Q", &result, &nrow, &ncol,
                                    &err, "нищо"),
            SQLITE_OK);
  EXPECT_EQ(nrow, 0);
  // Without rows even the column count is 0, though the query names one column.
  EXPECT_EQ(ncol, 0);
  sqlite_free_table(result);

  // One table cannot hold rows of one and of two columns, so the call fails and sets the result to
  // null.
  EXPECT_EQ(sqlite_get_table(m.db, "select 1; select 1, 2", &result, &nrow, &ncol, &err),
            SQLITE_ERROR);
  EXPECT_EQ(result, nullptr);
  ASSERT_NE(err, nullptr);
  EXPECT_STREQ(err, "sqlite_get_table() called with two or more incompatible queries");
  sqlite_freemem(err);
  sqlite_free_table(nullptr);

  char* s = sqlite_mprintf("%q|%Q|%Q|%d", "it's", "a'b", nullptr, 42);
  EXPECT_STREQ(s, "it''s|'a''b'|NULL|42");
  sqlite_freemem(s);
}

TEST(SmallCalls, AnswerAsTwoEightDid) {
  EXPECT_EQ(sqlite_complete("select 1;"), 1);
  // The semicolon lies inside an unclosed string, so it does not end the statement.
  EXPECT_EQ(sqlite_complete("select 'a;"), 0);
  EXPECT_EQ(sqlite_complete("select 1"), 0);
  EXPECT_STREQ(sqlite_error_string(SQLITE_OK), "not an error");
  EXPECT_STREQ(sqlite_error_string(SQLITE_BUSY), "database is locked");
  EXPECT_STREQ(sqlite_error_string(SQLITE_NOTADB), "file is encrypted or is not a database");
  EXPECT_STREQ(sqlite_error_string(999), "unknown error");

  char* p = static_cast<char*>(sqliteMalloc(64));
  ASSERT_NE(p, nullptr);
  // New memory comes zero-filled, and growing it below must keep the text already stored.
  EXPECT_EQ(std::memcmp(p, std::string(64, '\0').data(), 64), 0);
  std::strcpy(p, "запазено");
  p = static_cast<char*>(sqliteRealloc(p, 4096));
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p, "запазено");
  sqliteFree(p);
  EXPECT_EQ(sqliteRealloc(sqliteMalloc(8), 0), nullptr);
}

struct BusyLog {
  std::vector<std::string> calls;
};

// A nonzero return asks for another try. Counts 0 and 1 retry and count 2 gives up, which makes
// three calls per blocked query.
int busy(void* p, const char* table, int count) {
  auto* log = static_cast<BusyLog*>(p);
  log->calls.push_back(std::string(table) + "#" + std::to_string(count));
  return count < 2;
}

TEST(Busy, HandlerAndTimeoutGiveUpOnALockedFile) {
  TempDir dir;
  char* err = nullptr;
  sqlite* a = sqlite_open(dir.file("x.db").c_str(), 0, &err);
  ASSERT_NE(a, nullptr);
  rows(a, "CREATE TABLE t(x INTEGER)");
  sqlite* b = sqlite_open(dir.file("x.db").c_str(), 0, &err);
  ASSERT_NE(b, nullptr);
  // The transaction stays open on purpose: its exclusive lock is what keeps b from reading until
  // the COMMIT below.
  rows(a, "BEGIN EXCLUSIVE; INSERT INTO t VALUES(1)");

  BusyLog log;
  sqlite_busy_handler(b, busy, &log);
  Result r = query(b, "select * from t");
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.error, "database is locked");
  // The table name arrives as an empty string, leaving only the count after the # sign.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"#0", "#1", "#2"}));

  // Setting a timeout replaces the handler, so the log stays at three calls while the query still
  // fails.
  sqlite_busy_timeout(b, 20);
  EXPECT_TRUE(query(b, "select * from t").failed);
  EXPECT_EQ(log.calls.size(), 3u);

  rows(a, "COMMIT");
  // Once the lock is gone, the connection that was refused twice reads the committed row.
  EXPECT_EQ(rows(b, "select x from t"), (Rows{{"1"}}));
  sqlite_close(a);
  sqlite_close(b);
}

}  // namespace
