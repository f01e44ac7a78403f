// The user database: opening and failing to, the read-only rule that refuses writes silently,
// the single-value rule and the failure texts.
#include "cDB.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "TestDb.h"
#include "cSTransaction.h"
#include "cStorageInfo.h"

namespace {
// Opens the single-file user database in a temporary folder and checks reading, writing, the
// read-only rule and the error texts. Opening settles whether the database is read-only, from the
// file's permissions and the kind of drive, so tests that change either must open it again. A
// failing statement sends a DBError event and leaves its text, this break and the engine's message
// in LastDBError. A write refused by the read-only rule leaves no trace in either.
const QString kBreak = "\r\n\r\n";
}

class UserDb : public ::testing::Test {
 protected:
  void SetUp() override {
    file = dir.path() + "/UserDb.db";
    // No file exists yet: unlike the document database, the user database is created by opening
    // it.
    db.OpenDB(file);
    ASSERT_NE(db.DB_Handle, nullptr);
    EXPECT_FALSE(db.ReadOnly());
    ASSERT_TRUE(
        db.ExecNonQuery("CREATE TABLE Settings (nm TEXT, vl TEXT);"
                        "INSERT INTO Settings VALUES ('Шрифт', 'DejaVu Sans');"
                        "INSERT INTO Settings VALUES ('Празно', NULL);"));
  }
  void TearDown() override {
    // The drive override is static and would carry over into later tests, so it is cleared here,
    // and the file gets its write permission back.
    cStorageInfo::setCdRomForTesting(std::nullopt);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
  }
  QTemporaryDir dir;
  QString file;
  cDB db;
};

TEST(UserDbClosed, AnswersNothingAndStaysSilent) {
  cDB db;
  ErrorLog log(db);
  EXPECT_TRUE(db.ReadOnly());
  EXPECT_FALSE(db.ExecNonQuery("INSERT INTO Settings VALUES ('a', 'b')"));
  EXPECT_FALSE(db.ExecQuery("SELECT 1").has_value());
  EXPECT_FALSE(db.GetSingleValue("SELECT 1", "д").isValid());
  EXPECT_FALSE(db.GetSingleRow("SELECT 1").has_value());
  EXPECT_FALSE(db.Transaction().Begin());
  EXPECT_FALSE(db.Transaction().isStarted());
  EXPECT_TRUE(db.LastDBError().isEmpty());
  EXPECT_TRUE(log.events.isEmpty());
}

TEST(UserDbOpen, FileThatCannotBeOpened) {
  QTemporaryDir dir;
  const QString notADb = dir.path() + "/junk.db";
  QFile junk(notADb);
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("Това не е база данни, а просто текст. ");
  junk.write(QByteArray(2000, 'z'));
  junk.close();
  // Root can create files almost anywhere, so it gets a path under /proc; for other users a
  // missing folder is enough.
  const QString unreachable =
      ::geteuid() == 0 ? QString("/proc/mrv-no-such/UserDb.db") : dir.path() + "/missing/UserDb.db";
  // Three kinds of failure: a file that is no database, a path that cannot be created, and a
  // folder in place of a file. Each must give one event and no handle.
  for (const QString& path : {notADb, unreachable, dir.path()}) {
    cDB db;
    ErrorLog log(db);
    db.OpenDB(path);
    ASSERT_EQ(log.events.size(), 1) << path.toStdString();
    EXPECT_EQ(log.events[0].sql, "DatabaseOpen");
    EXPECT_FALSE(log.events[0].desc.isEmpty());
    EXPECT_EQ(db.LastDBError(), "DatabaseOpen" + kBreak + log.events[0].desc);
    EXPECT_EQ(db.DB_Handle, nullptr);
    EXPECT_TRUE(db.ReadOnly());
    EXPECT_FALSE(db.ExecQuery("SELECT 1").has_value());
  }
}

TEST_F(UserDb, SingleValueOfSettings) {
  EXPECT_EQ(db.GetSingleValue("SELECT vl FROM Settings WHERE nm = 'Шрифт'").toString(),
            "DejaVu Sans");
  EXPECT_EQ(
      db.GetSingleValue("SELECT vl FROM Settings WHERE nm = 'Няма'", "по подразбиране").toString(),
      "по подразбиране");
  // The row exists but its value is NULL, so the result is an invalid variant and not the default
  // "x".
  EXPECT_FALSE(db.GetSingleValue("SELECT vl FROM Settings WHERE nm = 'Празно'", "x").isValid());
  // The appended " LIMIT 1" makes the statement invalid, so the default comes back although rows
  // exist.
  EXPECT_EQ(db.GetSingleValue("SELECT vl FROM Settings LIMIT 1", "x").toString(), "x");
  EXPECT_TRUE(db.LastDBError().startsWith("SELECT vl FROM Settings LIMIT 1 LIMIT 1" + kBreak));
  auto row = db.GetSingleRow("SELECT nm, vl FROM Settings ORDER BY nm DESC");
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->Items().Item("NM").text(), "Шрифт");
}

TEST_F(UserDb, FailureTexts) {
  // The statement has 24 + 290 + 1 = 315 characters. The cut at 100 counts QString characters and
  // not UTF-8 bytes, so it keeps the 24 leading ones and 76 letters 'я'.
  const QString sql = "UPDATE nowhere SET a = '" + QString(290, QChar(u'я')) + "'";
  ErrorLog log(db);
  EXPECT_FALSE(db.ExecNonQuery(sql));
  ASSERT_EQ(log.events.size(), 1);
  EXPECT_EQ(db.LastDBError(), sql.left(100) + kBreak + log.events[0].desc);
  EXPECT_FALSE(db.ExecQuery(sql, false).has_value());
  EXPECT_EQ(log.events.size(), 1);
  EXPECT_EQ(db.LastDBError(), sql + kBreak + log.events[0].desc);
}

TEST_F(UserDb, ReadOnlyOnlyForAReadOnlyFileOnACdRom) {
  // The four rows cover each combination of the two conditions; only both together make the
  // database read-only.
  const struct {
    bool readOnlyFile;
    bool cdRom;
    bool expected;
  } cases[] = {
      {false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
  for (const auto& c : cases) {
    // The permissions and the drive kind are set before OpenDB, which is where they take effect.
    QFile::setPermissions(file, c.readOnlyFile ? QFile::ReadOwner | QFile::ReadGroup
                                               : QFile::ReadOwner | QFile::WriteOwner);
    cStorageInfo::setCdRomForTesting(c.cdRom);
    db.OpenDB(file);
    EXPECT_EQ(db.ReadOnly(), c.expected) << c.readOnlyFile << c.cdRom;
  }
}

TEST_F(UserDb, ReadOnlyRefusesWritesSilently) {
  QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup);
  cStorageInfo::setCdRomForTesting(true);
  // Opening again applies the read-only state. LastDBError is empty after the refused insert, so
  // neither this opening nor the refusal set it.
  db.OpenDB(file);
  ASSERT_TRUE(db.ReadOnly());
  ErrorLog log(db);
  const QString insert = "INSERT INTO Settings VALUES ('нов', '1')";
  EXPECT_FALSE(db.ExecNonQuery(insert));
  EXPECT_TRUE(log.events.isEmpty());
  EXPECT_TRUE(db.LastDBError().isEmpty());

  EXPECT_FALSE(db.Transaction().Begin());  // a refused BEGIN is no transaction
  EXPECT_FALSE(db.Transaction().isStarted());

  // ExecQuery is not refused: the statement reaches the engine, which decides.
  const auto rs = db.ExecQuery(insert);
  const bool written =
      db.GetSingleValue("SELECT count(*) FROM Settings WHERE nm = 'нов'").toString() == "1";
  // Both outcomes are accepted, since root may write despite the permission bits: if the query
  // succeeded the row must be there, otherwise an error text must be.
  EXPECT_TRUE(rs.has_value() ? written : !db.LastDBError().isEmpty());
  // Whatever became of the insert, the connection must still answer reads.
  EXPECT_EQ(db.GetSingleValue("SELECT vl FROM Settings WHERE nm = 'Шрифт'").toString(),
            "DejaVu Sans");
}
