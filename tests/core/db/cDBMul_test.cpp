// The six-file document database: opening (and failing to), the file numbers, failures and their
// texts, the single-value and single-row rules, and the keyed collections.
#include "cDBMul.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "AppError.h"
#include "TestDb.h"

namespace {
// Runs SQL against a document database spread over six numbered files in a temporary folder and
// checks results, events and error texts. Each call names its file by number, with 0 as the
// default, and works only when all six files are open. Failures are reported twice, as a DBError
// event and in LastDBError, where this break separates the statement from the engine's message.
// The fixture opens the files and fills dt in file 0 and de3 in file 3 before each of its tests.
const QString kBreak = "\r\n\r\n";
}

class DocumentDb : public ::testing::Test {
 protected:
  void SetUp() override {
    // documentBase runs first and makes the files, since OpenDB reports a missing file and does
    // not create it.
    db.OpenDB(documentBase(dir));
    ASSERT_TRUE(db.LastDBError().isEmpty()) << db.LastDBError().toStdString();
    createDocumentTables(db);
    ASSERT_TRUE(
        db.ExecNonQuery("INSERT INTO dt VALUES (1, 1, 'Закон за ДДС');"
                        "INSERT INTO dt VALUES (2, 3, NULL);"
                        "INSERT INTO dt VALUES (3, 3, 'Наредба');"));
    ASSERT_TRUE(db.ExecNonQuery("INSERT INTO de3 VALUES (7, 'чл. 1');", true, 3));
  }
  QTemporaryDir dir;
  cDBMul db;
};

TEST(DocumentDbClosed, AnswersNothingAndStaysSilent) {
  cDBMul db;
  ErrorLog log(db);
  EXPECT_TRUE(db.ReadOnly());
  EXPECT_FALSE(db.ExecQuery("SELECT 1").has_value());
  EXPECT_FALSE(db.ExecNonQuery("SELECT 1"));
  // On a closed database the caller's default is not used: the result is an invalid variant,
  // unlike the "no row" case.
  EXPECT_FALSE(db.GetSingleValue("SELECT 1", "д").isValid());
  EXPECT_FALSE(db.GetSingleRow("SELECT 1").has_value());
  EXPECT_EQ(db.getCollection("SELECT 1").Count(), 0);
  // A non-null marker that is never dereferenced. It shows that getDBHandle really writes null for
  // a valid file number when nothing is open.
  sqlite* h = reinterpret_cast<sqlite*>(&db);
  EXPECT_TRUE(db.getDBHandle(4, h));
  EXPECT_EQ(h, nullptr);
  EXPECT_TRUE(db.LastDBError().isEmpty());
  EXPECT_TRUE(log.events.isEmpty());
}

// The document files are the program's: a missing one is reported, never made empty.
TEST(DocumentDbOpen, AMissingFileIsReportedAndNotMade) {
  QTemporaryDir dir;
  const QString base = documentBase(dir);
  for (const int n : {0, 4}) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(QFile::remove(base + QString::number(n)));
    cDBMul db;
    ErrorLog log(db);
    db.OpenDB(base);
    ASSERT_EQ(log.events.size(), 1);
    EXPECT_EQ(log.events[0].sql, "DatabaseOpen" + QString::number(n));
    EXPECT_FALSE(QFile::exists(base + QString::number(n)));
    // With n = 4 file 0 is open and could run this statement, yet it is refused because the set is
    // incomplete.
    EXPECT_FALSE(db.ExecNonQuery("CREATE TABLE t (a)"));
    db.CloseDB();
    // Puts the file back as an empty one, so the next pass lacks only its own file.
    QFile(base + QString::number(n)).open(QIODevice::WriteOnly);
  }
}

TEST(DocumentDbOpen, FilesThatCannotBeOpened) {
  QTemporaryDir dir;
  const QString base = documentBase(dir);
  ASSERT_TRUE(QFile::remove(base + "3"));
  ASSERT_TRUE(QDir().mkdir(base + "3"));  // a folder where file 3 should be
  QFile junk(base + "5");
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(4096, 'x'));
  junk.close();

  cDBMul db;
  ErrorLog log(db);
  db.OpenDB(base);
  // Opening goes on after a failure: file 3 fails, file 4 opens and file 5 is still tried, which
  // gives two events in file order.
  ASSERT_EQ(log.events.size(), 2);
  EXPECT_EQ(log.events[0].sql, "DatabaseOpen3");
  EXPECT_EQ(log.events[1].sql, "DatabaseOpen5");
  EXPECT_FALSE(log.events[1].desc.isEmpty());
  EXPECT_EQ(db.LastDBError(), "DatabaseOpen5" + kBreak + log.events[1].desc);
  // The event is sent before LastDBError is updated, so the handler for file 5 still sees the text
  // about file 3.
  EXPECT_EQ(log.events[1].lastErrorAtEvent, "DatabaseOpen3" + kBreak + log.events[0].desc);
  EXPECT_NE(db.DB_Handle0, nullptr);
  EXPECT_EQ(db.DB_Handle3, nullptr);
  EXPECT_EQ(db.DB_Handle5, nullptr);
  EXPECT_FALSE(db.ReadOnly());

  // Partly open: everything answers nothing, silently, even on the files that did open.
  const QString before = db.LastDBError();
  EXPECT_FALSE(db.ExecQuery("SELECT 1", true, 0).has_value());
  EXPECT_FALSE(db.ExecNonQuery("CREATE TABLE x (a)", true, 0));
  EXPECT_FALSE(db.GetSingleValue("SELECT 1", "по подразбиране").isValid());
  EXPECT_EQ(db.getCollection("SELECT 1").Count(), 0);
  Rows kept;
  // True here does not mean that rows were read: addCollection returns it even when the database
  // cannot answer.
  EXPECT_TRUE(db.addCollection(kept, "SELECT 1"));
  EXPECT_EQ(db.LastDBError(), before);
  EXPECT_EQ(log.events.size(), 2);
}

TEST(DocumentDbOpen, FolderThatCannotHoldTheFiles) {
  QTemporaryDir dir;
  QString base = dir.path() + "/ro/MrvDb.db";
  ASSERT_TRUE(QDir().mkdir(dir.path() + "/ro"));
  QFile::setPermissions(dir.path() + "/ro", QFile::ReadOwner | QFile::ExeOwner);
  // Permission bits do not hold root back, so that case uses a path under /proc, where no such
  // folder can be made.
  if (::geteuid() == 0) base = "/proc/mrv-no-such/MrvDb.db";  // root may write anywhere else
  cDBMul db;
  ErrorLog log(db);
  db.OpenDB(base);
  ASSERT_EQ(log.events.size(), 6);
  for (int n = 0; n < 6; ++n) EXPECT_EQ(log.events[n].sql, "DatabaseOpen" + QString::number(n));
  EXPECT_TRUE(db.ReadOnly());  // no file opened
  QFile::setPermissions(dir.path() + "/ro", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(DocumentDb, EachStatementRunsInItsFile) {
  EXPECT_EQ(db.GetSingleValue("SELECT tx FROM de3", "", true, 3).toString(), "чл. 1");
  ErrorLog log(db);
  // Table de3 exists in file 3 alone, so the same statement sent to file 0 fails and the message
  // names the table.
  EXPECT_FALSE(db.ExecQuery("SELECT tx FROM de3", true, 0).has_value());
  ASSERT_EQ(log.events.size(), 1);
  EXPECT_TRUE(log.events[0].desc.contains("de3")) << log.events[0].desc.toStdString();
  for (int n = 0; n < 6; ++n) {
    sqlite* h = nullptr;
    EXPECT_TRUE(db.getDBHandle(n, h));
    EXPECT_NE(h, nullptr);
  }
}

TEST_F(DocumentDb, FileNumbersOutsideZeroToFive) {
  // A failure is provoked first so that LastDBError holds a text. The comparison at the end then
  // shows that a bad file number neither replaces nor clears it.
  db.ExecQuery("SELECT nope FROM nowhere");
  const QString before = db.LastDBError();
  ErrorLog log(db);
  for (qint16 n : {6, -1, 100}) {
    EXPECT_FALSE(db.ExecQuery("SELECT 1", true, n).has_value());
    EXPECT_FALSE(db.ExecNonQuery("SELECT 1", true, n));
    // A bad file number gives the caller's default, whereas a closed database gives an invalid
    // variant.
    EXPECT_EQ(db.GetSingleValue("SELECT 1", "д", true, n).toString(), "д");
    EXPECT_FALSE(db.GetSingleRow("SELECT 1", std::nullopt, true, n).has_value());
    EXPECT_EQ(db.getCollection("SELECT 1", n).Count(), 0);
    sqlite* h = reinterpret_cast<sqlite*>(&db);
    EXPECT_FALSE(db.getDBHandle(n, h));
    // For a bad number the handle variable is left as it was, so callers must check the returned
    // bool before using it.
    EXPECT_EQ(h, reinterpret_cast<sqlite*>(&db));
  }
  EXPECT_EQ(db.LastDBError(), before);
  EXPECT_TRUE(log.events.isEmpty());
}

TEST_F(DocumentDb, FailureTexts) {
  // The statement has 7 + 280 + 13 = 300 characters. ExecNonQuery keeps the first 100 of them in
  // LastDBError, while ExecQuery keeps them all; the event carries the full text.
  const QString sql = "SELECT " + QString(280, 'x') + " FROM nowhere";
  ASSERT_GT(sql.size(), 100);
  ErrorLog log(db);
  EXPECT_FALSE(db.ExecNonQuery(sql));
  ASSERT_EQ(log.events.size(), 1);
  const QString message = log.events[0].desc;
  EXPECT_FALSE(message.isEmpty());
  EXPECT_EQ(log.events[0].sql, sql);
  EXPECT_EQ(db.LastDBError(), sql.left(100) + kBreak + message);

  EXPECT_FALSE(db.ExecQuery(sql).has_value());
  EXPECT_EQ(db.LastDBError(), sql + kBreak + message);
  EXPECT_EQ(log.events[1].lastErrorAtEvent, sql.left(100) + kBreak + message);

  // The false argument holds back the event only; LastDBError is still set.
  EXPECT_FALSE(db.ExecQuery("SELEC 1", false).has_value());
  EXPECT_EQ(log.events.size(), 2);
  EXPECT_TRUE(db.LastDBError().startsWith("SELEC 1" + kBreak));

  EXPECT_TRUE(db.ExecNonQuery("SELECT 1"));
  EXPECT_TRUE(db.LastDBError().startsWith("SELEC 1"));  // success does not clear it
}

TEST_F(DocumentDb, SingleValueAndSingleRow) {
  // GetSingleValue appends " LIMIT 1" to the statement. One that already has a limit or ends in a
  // semicolon becomes invalid SQL, and the caller gets the default "д" just as if no row had been
  // found.
  const struct {
    const char* sql;
    QVariant expected;
  } cases[] = {
      {"SELECT tt FROM dt WHERE id = 1", QString("Закон за ДДС")},
      {"SELECT tt FROM dt WHERE id = 99", QString("д")},  // no row: the default
      {"SELECT tt FROM dt WHERE id = 2", QVariant()},     // NULL: the empty variant
      {"SELECT id FROM dt WHERE tid = '3' ORDER BY id", QString("2")},
      {"SELECT tt FROM dt LIMIT 1", QString("д")},  // " LIMIT 1" twice fails
      {"SELECT tt FROM dt;", QString("д")},
  };
  for (const auto& c : cases) {
    const QVariant v = db.GetSingleValue(QString::fromUtf8(c.sql), QString("д"));
    // Validity is compared as well, because an invalid variant and an empty text both turn into
    // "".
    EXPECT_EQ(v.isValid(), c.expected.isValid()) << c.sql;
    EXPECT_EQ(v.toString(), c.expected.toString()) << c.sql;
  }
  // This reads the text left by the last case of the loop, so no other failing call may come in
  // between.
  EXPECT_TRUE(db.LastDBError().startsWith("SELECT tt FROM dt; LIMIT 1" + kBreak));
  db.GetSingleValue("SELECT tt FROM dt LIMIT 1");
  EXPECT_TRUE(db.LastDBError().startsWith("SELECT tt FROM dt LIMIT 1 LIMIT 1" + kBreak));
  EXPECT_EQ(db.GetSingleValue("SELECT 5").toString(), "5");
  EXPECT_EQ(db.GetSingleValue("SELECT 1 WHERE 0").toString(), "");  // default default: ""
  EXPECT_TRUE(db.GetSingleValue("SELECT 1 WHERE 0").isValid());

  // Rows 3 and 2 match in that order, and the first one is taken.
  auto row = db.GetSingleRow("SELECT id, tt FROM dt WHERE tid = 3 ORDER BY id DESC");
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->Items().Item("tt").text(), "Наредба");
  cDBRow fallback;
  fallback.Items().Add("резерва");
  auto none = db.GetSingleRow("SELECT id FROM dt WHERE 0", fallback);
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(none->Items().Item(1).text(), "резерва");
  EXPECT_FALSE(db.GetSingleRow("SELECT id FROM dt WHERE 0").has_value());
}

TEST_F(DocumentDb, CollectionsKeyedByTheFirstCell) {
  Rows col = db.getCollection("SELECT id, tt FROM dt ORDER BY id");
  ASSERT_EQ(col.Count(), 3);
  EXPECT_EQ(col.Item("3").Items().Item("tt").text(), "Наредба");
  EXPECT_EQ(&col.Item("1"), &col.Item(1));

  // The first cell becomes the key. The tid values are 1, 3 and 3, so the third row clashes with
  // the second.
  EXPECT_THROW(db.getCollection("SELECT tid, id FROM dt"), AppError);  // tid 3 twice

  Rows mine;
  mine.Add(Items(), "x");
  EXPECT_TRUE(db.addCollection(mine, "SELECT id FROM dt WHERE id < 3"));
  EXPECT_EQ(mine.Count(), 3);
  // A failing query leaves the collection as it was and still returns true.
  EXPECT_TRUE(db.addCollection(mine, "SELECT broken FROM"));
  EXPECT_EQ(mine.Count(), 3);
  // The ids arrive as 3, 2, 1 while mine already holds 1 and 2. Rows are added one at a time and
  // nothing is taken back when a key clashes.
  EXPECT_THROW(db.addCollection(mine, "SELECT id FROM dt ORDER BY id DESC"), AppError);
  EXPECT_EQ(mine.Count(), 4);  // row 3 went in before row 2 clashed
  EXPECT_EQ(db.getCollection("SELECT broken FROM").Count(), 0);
}

TEST_F(DocumentDb, CloseAndReopen) {
  db.CloseDB();
  EXPECT_EQ(db.DB_Handle0, nullptr);
  EXPECT_EQ(db.DB_Handle5, nullptr);
  EXPECT_FALSE(db.ExecQuery("SELECT 1").has_value());
  // documentBase leaves existing files alone, so the rows written before closing are found again.
  db.OpenDB(documentBase(dir));
  EXPECT_EQ(db.GetSingleValue("SELECT count(*) FROM dt").toString(), "3");
  db.OpenDB(documentBase(dir));  // opening again closes first
  EXPECT_EQ(db.GetSingleValue("SELECT tx FROM de3", "", true, 3).toString(), "чл. 1");
}

TEST_F(DocumentDb, ManyRowsKeyed) {
  // One transaction around the inserts spares a separate commit for each of the 3000 rows.
  db.ExecNonQuery("BEGIN;");
  for (int i = 10; i < 3010; ++i)
    db.ExecNonQuery(QStringLiteral("INSERT INTO dt VALUES (%1, 1, 'а%1');").arg(i));
  db.ExecNonQuery("COMMIT;");
  Rows col = db.getCollection("SELECT id, tt FROM dt");
  // The loop adds ids 10 to 3009, which is 3000 rows, and the fixture had put in three.
  EXPECT_EQ(col.Count(), 3003);
  EXPECT_EQ(col.Item("2999").Items().Item("tt").text(), "а2999");
}
