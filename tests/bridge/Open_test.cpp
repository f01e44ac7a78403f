// Opening and attaching files: a non-database fails at once, a missing file is created only when
// asked, a place that cannot be written fails cleanly, and ATTACH takes any path as a bound
// parameter. File names are the file system's bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "BridgeTestUtil.h"

using namespace bridgetest;
namespace fs = std::filesystem;

namespace {

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Opens and expects failure with a message; returns the message.
std::string openFails(const std::string& path) {
  char* err = nullptr;
  sqlite* db = sqlite_open(path.c_str(), 0, &err);
  EXPECT_EQ(db, nullptr) << path;
  sqlite_close(db);
  EXPECT_NE(err, nullptr) << path;
  std::string text = err ? err : "";
  sqlite_freemem(err);
  EXPECT_FALSE(text.empty());
  return text;
}

TEST(Open, FailsAtOnceForFilesThatAreNotDatabases) {
  TempDir dir;
  const std::pair<const char*, std::string> files[] = {
      {"text.db", std::string(2048, 'x')},
      {"old.db", "** This file contains an SQLite 2.1 database **" + std::string(1024, '\0')},
  };
  for (const auto& [name, content] : files) {
    writeFile(dir.file(name), content);
    EXPECT_EQ(openFails(dir.file(name)), "file is not a database") << name;
  }
  // A folder in place of a file.
  openFails(dir.path);
}

TEST(Open, CreatesAMissingFileUnderItsOwnBytes) {
  TempDir dir;
  // The file system's bytes, also for letters that windows-1251 lacks.
  fs::create_directory(dir.path + "/café zoë");
  std::string path = dir.path + "/café zoë/Закон ’1’.db";
  char* err = nullptr;
  sqlite* db = sqlite_open(path.c_str(), 0, &err);
  ASSERT_NE(db, nullptr) << (err ? err : "");
  EXPECT_EQ(err, nullptr);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_TRUE(rows(db, "CREATE TABLE t(a TEXT); INSERT INTO t VALUES('я')").empty());
  // The default rollback journal, so that one transaction can span attached files.
  EXPECT_EQ(rows(db, "PRAGMA journal_mode"), (Rows{{"delete"}}));
  sqlite_close(db);
  db = kvz_sqlite_open(path.c_str(), 0, &err);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(rows(db, "select a from t"), (Rows{{"я"}}));
  sqlite_close(db);
}

TEST(Open, WithoutCreateAMissingFileFailsAndStaysMissing) {
  TempDir dir;
  char* err = nullptr;
  EXPECT_EQ(kvz_sqlite_open(dir.file("none.db").c_str(), 0, &err), nullptr);
  ASSERT_NE(err, nullptr);
  EXPECT_STREQ(err, "unable to open database file");
  sqlite_freemem(err);
  EXPECT_FALSE(fs::exists(dir.file("none.db")));
}

TEST(Open, FailsCleanlyWhereNothingCanBeCreated) {
  TempDir dir;
  openFails(dir.path + "/no such folder/x.db");
  if (geteuid() == 0) {
    // root writes into any folder; /proc takes no new files from anyone.
    openFails("/proc/kvz-test.db");
  } else {
    fs::create_directory(dir.file("ro"));
    fs::permissions(dir.file("ro"), fs::perms::owner_read | fs::perms::owner_exec);
    openFails(dir.file("ro") + "/x.db");
  }
}

// Attaches `path` and returns the error text ("" on success).
std::string attach(sqlite* db, const std::string& path, const char* schema) {
  kvz_bstr err = nullptr;
  int rc = kvz_sqlite_attach(db, path.c_str(), schema, &err);
  std::string text = err ? std::string(err, kvz_bstr_bytelen(err)) : "";
  kvz_bstr_free(err);
  EXPECT_EQ(rc == 0, text.empty()) << path << " " << schema;
  return text;
}

TEST(Attach, OneTransactionCoversBothFiles) {
  TempDir dir;
  char* err = nullptr;
  sqlite* db = sqlite_open(dir.file("main.db").c_str(), 0, &err);
  ASSERT_NE(db, nullptr);
  // Quotes, Cyrillic and letters outside windows-1251 in the path are data, never SQL.
  std::string other = dir.path + "/д'ок\"é1.db";
  sqlite_close(sqlite_open(other.c_str(), 0, &err));
  ASSERT_EQ(attach(db, other, "doc1"), "");
  rows(db, "CREATE TABLE t(a INTEGER); CREATE TABLE doc1.u(b INTEGER)");

  rows(db, "BEGIN; INSERT INTO t VALUES(1); INSERT INTO doc1.u VALUES(2); ROLLBACK");
  EXPECT_EQ(rows(db, "select (select count(*) from t), (select count(*) from doc1.u)"),
            (Rows{{"0", "0"}}));
  Result failed = query(db,
                        "BEGIN; INSERT INTO t VALUES(1); INSERT INTO doc1.u VALUES(2);"
                        "INSERT INTO nowhere VALUES(3)");
  EXPECT_TRUE(failed.failed);
  rows(db, "ROLLBACK");
  EXPECT_EQ(rows(db, "select (select count(*) from t), (select count(*) from doc1.u)"),
            (Rows{{"0", "0"}}));
  rows(db, "BEGIN; INSERT INTO t VALUES(1); INSERT INTO doc1.u VALUES(2); COMMIT");
  EXPECT_EQ(rows(db, "select (select count(*) from t), (select count(*) from doc1.u)"),
            (Rows{{"1", "1"}}));
  sqlite_close(db);
}

TEST(Attach, RefusesBadSchemasAndFiles) {
  TempDir dir;
  MemDb m;
  writeFile(dir.file("junk.db"), std::string(4096, 'j'));
  for (const char* schema : {"", "doc 1", "x; DROP TABLE t", "1doc", "\"q\"", "д"})
    EXPECT_NE(attach(m.db, dir.file("ok.db"), schema), "") << schema;
  // A missing file is refused and not made.
  EXPECT_EQ(attach(m.db, dir.file("ok.db"), "ok"), "unable to open database file");
  EXPECT_FALSE(fs::exists(dir.file("ok.db")));
  EXPECT_NE(attach(m.db, dir.file("junk.db"), "junk"), "");
  EXPECT_NE(attach(m.db, dir.path + "/none/x.db", "none"), "");
  char* err = nullptr;
  sqlite_close(sqlite_open(dir.file("ok.db").c_str(), 0, &err));
  EXPECT_EQ(attach(m.db, dir.file("ok.db"), "ok_2"), "");
  EXPECT_NE(attach(m.db, dir.file("ok.db"), "ok_2"), "");  // the name is taken
}

}  // namespace
