// The fixture tool: code page conversion, refused characters, failing statements, the CLI.
#include "Fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "DbReader.h"

using namespace mrv::fixture;

namespace {

// Exercises the database builder through its functions and through its command line, with SQL
// sources written as UTF-8 into a temporary folder that lasts for one test. Results are read back
// with DbReader, so the builder is not checked by its own code. The failure cases look at the
// reported error or exit code and also at the disk, because a failed build must leave no database
// file behind.
void writeFile(const QString& path, const QString& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text.toUtf8());
}

}  // namespace

// Checks the stored text twice, as raw bytes and decoded again, so that an error in the conversion
// to windows-1251 cannot be hidden by a matching error in the conversion back.
TEST(Fixture, CyrillicTextIsStoredAsWindows1251Bytes) {
  QTemporaryDir dir;
  const QString db = dir.filePath("t.db");
  QString error;
  ASSERT_TRUE(buildFromText(db,
                            "CREATE TABLE t (x TEXT);\n"
                            "INSERT INTO t VALUES ('Чл. 5 – ал. №2 „Щ“');",
                            &error))
      << error.toStdString();
  DbReader r(db);
  // The expected literal is split after \xB9 because a hex escape takes all the hex digits that
  // follow it, and the 2 would become part of the escape.
  const QByteArray b = r.bytes("SELECT x FROM t");
  // Ч is 0xD7, the en dash 0x96, № 0xB9, „ 0x84, Щ 0xD9, “ 0x93 in windows-1251.
  EXPECT_EQ(b, QByteArray("\xD7\xeb. 5 \x96 \xe0\xeb. \xB9"
                          "2 \x84\xD9\x93"));
  EXPECT_EQ(r.value("SELECT x FROM t"), QString("Чл. 5 – ал. №2 „Щ“"));
}

TEST(Fixture, SourcesRunInOrderAndByteOrderMarkIsSkipped) {
  QTemporaryDir dir;
  const QString a = dir.filePath("a.sql"), b = dir.filePath("b.sql"), db = dir.filePath("o.db");
  // U+FEFF is written as the bytes EF BB BF. If they reached the engine, they would stand in front
  // of CREATE.
  writeFile(a, QString(QChar(0xFEFF)) + "CREATE TABLE t (x TEXT);\n");
  writeFile(b, "INSERT INTO t VALUES ('б');\nINSERT INTO t VALUES ('в');\n");
  QString error;
  ASSERT_TRUE(buildDatabase(db, {a, b}, &error)) << error.toStdString();
  // The inserts in b need the table from a, so this result also proves the order of the sources.
  EXPECT_EQ(DbReader(db).value("SELECT group_concat(x, ',') FROM t"), "б,в");
}

TEST(Fixture, FailingStatementNamesTheSourceAndLeavesNoFile) {
  QTemporaryDir dir;
  const QString good = dir.filePath("schema.sql"), bad = dir.filePath("broken.sql");
  const QString db = dir.filePath("o.db");
  writeFile(good, "CREATE TABLE t (x TEXT);\n");
  // The first insert works and the second fails, so the build breaks off with a table and a row
  // already made.
  writeFile(bad, "INSERT INTO t VALUES ('a');\nINSERT INTO missing VALUES (1);\n");
  // The target exists beforehand, so its absence at the end shows that the old file is gone as
  // well as the half-built one.
  writeFile(db, "an old file that must not survive");
  QString error;
  EXPECT_FALSE(buildDatabase(db, {good, bad}, &error));
  EXPECT_TRUE(error.contains("broken.sql")) << error.toStdString();
  EXPECT_TRUE(error.contains("missing")) << error.toStdString();
  EXPECT_FALSE(QFile::exists(db));
}

TEST(Fixture, CharacterOutsideTheCodePageIsRefusedWithItsLine) {
  QTemporaryDir dir;
  const QString src = dir.filePath("chars.sql"), db = dir.filePath("o.db");
  writeFile(src, "CREATE TABLE t (x TEXT);\n-- fine: €\nINSERT INTO t VALUES ('中');\n");
  QString error;
  EXPECT_FALSE(buildDatabase(db, {src}, &error));
  EXPECT_TRUE(error.contains("chars.sql:3")) << error.toStdString();
  EXPECT_FALSE(QFile::exists(db));
}

TEST(Fixture, MissingSourceIsAnError) {
  QTemporaryDir dir;
  QString error;
  EXPECT_FALSE(buildDatabase(dir.filePath("o.db"), {dir.filePath("none.sql")}, &error));
  EXPECT_TRUE(error.contains("none.sql"));
  EXPECT_FALSE(QFile::exists(dir.filePath("o.db")));
}

// The position in the list is the file number: the first text goes to file 0 and the fourth to
// file 3. Files 4 and 5 have no entry here and still get their schema.
TEST(Fixture, DocumentDatabaseHasTheSchemaAndTheExtraRowsOfEachFile) {
  QTemporaryDir dir;
  const QString base = dir.filePath("MrvDb.db");
  QString error;
  ASSERT_TRUE(
      buildDocumentDatabase(base,
                            {"INSERT INTO dt (id, tp, tt, tid) VALUES (1, 1, 'Закон', 3);", "", "",
                             "INSERT INTO de3 (id, dti, tid, tp) VALUES (7, 1, 'Чл. 1', '5');"},
                            &error))
      << error.toStdString();
  EXPECT_EQ(DbReader(base + "0").value("SELECT tt FROM dt WHERE id=1"), "Закон");
  EXPECT_EQ(DbReader(base + "3").value("SELECT tid FROM de3 WHERE id=7"), "Чл. 1");
  // arg() fills both places with the same number, so for k = 2 the query looks for de2 and ds2 and
  // must count 2.
  for (int k = 1; k <= 5; ++k) {
    DbReader r(base + QString::number(k));
    EXPECT_EQ(
        r.number(
            QString("SELECT count(*) FROM sqlite_master WHERE name IN ('de%1','ds%1')").arg(k)),
        2)
        << k;
  }
  // A failing file removes the whole set: five files without the sixth are no database.
  EXPECT_FALSE(
      buildDocumentDatabase(base, {"", "", "", "", "", "INSERT INTO nothing VALUES (1);"}, &error));
  // The successful build above used the same base name, so this also shows that the files of an
  // earlier set do not outlive a failed build.
  for (int k = 0; k < 6; ++k) EXPECT_FALSE(QFile::exists(base + QString::number(k))) << k;
}

TEST(Fixture, UserDatabaseTakesTheSchemaAndTheExtraText) {
  QTemporaryDir dir;
  const QString db = dir.filePath("UserDb.db");
  QString error;
  ASSERT_TRUE(
      buildUserDatabase(db, "INSERT INTO Settings VALUES ('TXT_X', 'Запиши');", false, &error))
      << error.toStdString();
  DbReader r(db);
  EXPECT_EQ(r.value("SELECT Value FROM Settings WHERE Key='TXT_X'"), "Запиши");
  // With `shipped` false the row from the extra text is the only one. A higher count would mean
  // that shipped settings had come in.
  EXPECT_EQ(r.number("SELECT count(*) FROM Settings"), 1);
  EXPECT_EQ(r.number("SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                     "('od','fv','dfv','dn','nd')"),
            5);
}

// The shipped rows are not compared here; the test shows that they load on top of the schema
// without an error.
TEST(Fixture, UserDatabaseWithShippedSettingsBuilds) {
  QTemporaryDir dir;
  QString error;
  EXPECT_TRUE(buildUserDatabase(dir.filePath("UserDb.db"), "", true, &error))
      << error.toStdString();
}

TEST(Fixture, CommandLineReportsTheSourceAndFailsWithoutAFile) {
  QTemporaryDir dir;
  const QString bad = dir.filePath("bad.sql"), db = dir.filePath("o.db");
  // The second statement is a syntax error after a valid first one, so the tool fails when a table
  // has already been made.
  writeFile(bad, "CREATE TABLE t (x TEXT);\nINSERT INTO t VALUES (;\n");
  QProcess p;
  p.start(MRVDB_EXE, {db, bad});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_NE(p.exitCode(), 0);
  EXPECT_TRUE(p.readAllStandardError().contains("bad.sql"));
  EXPECT_FALSE(QFile::exists(db));

  // The same paths are used again with a correct source, so the failures above come from the SQL
  // text and not from the way the tool is called.
  writeFile(bad, "CREATE TABLE t (x TEXT);\n");
  p.start(MRVDB_EXE, {db, bad});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_TRUE(QFile::exists(db));
}

// Files 1 to 5 share one schema text: each file gets its own number in every name, also when
// built by the command line, and a file number outside 0..5 is a usage error.
TEST(Fixture, DocumentFileSchemaCarriesItsNumber) {
  QTemporaryDir dir;
  for (int k = 1; k <= 5; ++k) {
    const QString file = dir.filePath(QString("f%1.db").arg(k));
    QString error;
    ASSERT_TRUE(buildDocumentFile(file, k, {}, &error)) << error.toStdString();
    // Listed in the order that ORDER BY name gives, because the whole lists are compared: a
    // missing, extra or wrongly numbered name fails the test.
    const QStringList expected{QString("de%1").arg(k),     QString("de%1_dti").arg(k),
                               QString("de%1_tid").arg(k), QString("de%1_tp").arg(k),
                               QString("ds%1").arg(k),     QString("ds%1_dvi").arg(k),
                               QString("ds%1_eid").arg(k)};
    QStringList names;
    DbReader r(file);
    for (const QStringList& row : r.rows("SELECT name FROM sqlite_master ORDER BY name"))
      names << row[0];
    EXPECT_EQ(names, expected) << k;
    // The names are checked above; this looks for a {k} left unreplaced anywhere else in the
    // stored schema text.
    EXPECT_EQ(r.number("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%{k}%'"), 0) << k;
  }

  const QString db = dir.filePath("cli.db"), rows = dir.filePath("rows.sql");
  // The insert names ds2, so it works only if the tool used the number given after --doc.
  writeFile(rows, "INSERT INTO ds2 (id, dvi, eid, pid) VALUES (1, 2, 3, 0);\n");
  QProcess p;
  p.start(MRVDB_EXE, {"--doc", "2", db, rows});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_EQ(DbReader(db).value("SELECT eid FROM ds2 WHERE id=1"), "3");
  // The rows file is the one that has just worked, which leaves the number 6 and the new target
  // name as the differences. Exit code 2 marks the usage error, and no file may be created.
  p.start(MRVDB_EXE, {"--doc", "6", dir.filePath("bad.db"), rows});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 2);
  EXPECT_FALSE(QFile::exists(dir.filePath("bad.db")));
}
