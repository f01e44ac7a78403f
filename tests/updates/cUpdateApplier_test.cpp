// The script applier on real document files: statements routed to their files, the chain check by
// whole id, stored files byte for byte, and every kind of failure rolling the whole script back.
#include "cUpdateApplier.h"

#include <QFileInfo>
#include <QProcess>

#include "FormDesign.h"
#include "UpdateDbFixture.h"
#include "cStoredFileJournal.h"

using mrv::packer::Script;

namespace {

// Applies small scripts to the fixture's database and compares what is left with what was there
// before. A test builds a script, writes it out and hands its path to a cUpdateApplier, whose
// statuses, progress and counter land in a sink. A successful script leaves new rows, stored files
// in dataf and a new us row; after a failed one the tests expect snapshot() to be unchanged. The
// journal tests call recover() directly, as after a crash. failedText() gives the expected failure
// message with its reason filled in.
QString failedText(const QString& why) {
  return FormDesign::text(QStringLiteral("TXT_UPDATE_FILE_FAILED"))
      .replace(QStringLiteral("%s"), why);
}

}  // namespace

TEST_F(UpdateDbTest, StatementsRunInTheFilesTheirTablesLiveIn) {
  // The chain line names B2, the last applied id, so the script may run. Table names carry the
  // file number: de3 and ds3 live in file 3 and de5 in file 5, while dt, el and us are in the main
  // file.
  const QString path = writeScript(script(
      "prev B2", "C3|c2a00",
      {"REPLACE INTO dt VALUES (2, 1, 'Нов закон', '', '', 'c2a00', 2, 3)",
       "REPLACE INTO de3 VALUES (20, 2, 'чл. 1', '', 'нов текст', '1')",
       "REPLACE INTO ds3 VALUES (1, 2, 20, 0)", "UPDATE de3 SET ct='променен' WHERE id=10",
       "REPLACE INTO el VALUES (1, 3, 20, '', 1, 'чл. 1', '')", "DELETE FROM de3 WHERE id=99",
       "REPLACE INTO de5 VALUES (50, 2, 'x', '', 'пети', '1')"}));
  cUpdateApplier applier(db(), sink);
  EXPECT_TRUE(applier.applyUpdateFile(path));
  // The DELETE matches no row and still counts, as the counter goes by statements run, not rows
  // changed.
  EXPECT_EQ(sink.counter, 8);  // seven statements and the script
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_EQ(value("SELECT tt FROM dt WHERE id=2"), QStringLiteral("Нов закон"));
  EXPECT_EQ(value("SELECT ct FROM de3 WHERE id=20", 3), QStringLiteral("нов текст"));
  EXPECT_EQ(value("SELECT ct FROM de3 WHERE id=10", 3), QStringLiteral("променен"));
  EXPECT_EQ(value("SELECT eid FROM ds3 WHERE id=1", 3), QStringLiteral("20"));
  EXPECT_EQ(value("SELECT ct FROM de5 WHERE id=50", 5), QStringLiteral("пети"));
  EXPECT_EQ(value("SELECT count(*) FROM el"), QStringLiteral("1"));
  // The id line C3|c2a00 is split at the bar into uti and cdt, and the row takes the id after B2's
  // 1.
  EXPECT_EQ(value("SELECT id||'|'||uti||'|'||cdt||'|'||tp FROM us WHERE uti='C3'"),
            QStringLiteral("2|C3|c2a00|upd"));
  EXPECT_EQ(value("SELECT count(*) FROM sqlite_master WHERE name='de3'"), QStringLiteral("0"));
}

TEST_F(UpdateDbTest, ChainCheckFindsTheLastIdAsAWholeWord) {
  // Case is ignored, and a bar, a space or a carriage return ends a word, so "a7|b2" matches B2. A
  // letter on either side, as in "xb2" or "b2x", makes it another id, and an empty line does not
  // match while an id is set.
  const struct {
    const char* line1;
    bool applies;
  } cases[] = {{"a7|b2", true}, {"B2", true},   {"x b2\r", true}, {"12", false},
               {"xb2", false},  {"b2x", false}, {"", false},      {"b-2", false}};
  // The last applied id is B2; each case starts from it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line1);
    const QString before = snapshot();
    RecordingSink s;
    cUpdateApplier applier(db(), s);
    const bool applied = applier.applyUpdateFile(
        writeScript(script(c.line1, "C3|c2a00", {"UPDATE dt SET tt='x' WHERE id=1"})));
    EXPECT_EQ(applied, c.applies);
    if (!c.applies) {
      EXPECT_EQ(snapshot(), before);
      EXPECT_EQ(s.statuses.last(), FormDesign::text(QStringLiteral("TXT_UPDATE_FILE_CANTAPPLY")));
      EXPECT_EQ(s.counter, 0);
    } else {
      // Removes the new us row so that B2 is again the last id; otherwise the next case would be
      // checked against C3.
      db().ExecNonQuery(QStringLiteral("DELETE FROM us WHERE uti='C3'"));
    }
  }
}

TEST_F(UpdateDbTest, WithNoUpdateAppliedAnyNonEmptyChainLinePasses) {
  db().ExecNonQuery(QStringLiteral("DELETE FROM us"));
  cUpdateApplier applier(db(), sink);
  EXPECT_TRUE(applier.applyUpdateFile(writeScript(script("anything", "A1|c2a00", {}))));
  // Numbering starts at 1 in an empty us: id 1 and uti A1 read together as 1A1. A script without
  // statements still counts once for itself.
  EXPECT_EQ(value("SELECT id||uti FROM us"), QStringLiteral("1A1"));
  EXPECT_EQ(sink.counter, 1);
}

TEST_F(UpdateDbTest, AFailingStatementRollsTheWholeScriptBack) {
  // Each case but the last puts a valid change first, so there is something to undo when a later
  // statement fails or is refused.
  const QList<QPair<const char*, QList<QByteArray>>> cases = {
      {"bad statement in file 3",
       {"REPLACE INTO dt VALUES (2, 1, 'x', '', '', '', 2, 3)",
        "REPLACE INTO de3 VALUES (20, 2, 'a', '', 'b', '1')", "UPDATE de3 SET nosuch=1"}},
      {"file 7 does not exist",
       {"REPLACE INTO dt VALUES (2, 1, 'x', '', '', '', 2, 3)", "REPLACE INTO de7 VALUES (1)"}},
      {"last batch fails",
       {"REPLACE INTO de3 VALUES (20, 2, 'a', '', 'b', '1')", "REPLACE INTO dt VALUES (1,2)"}},
      {"attach", {"UPDATE dt SET tt='x'", "ATTACH DATABASE 'other.db' AS o"}},
      {"detach", {"UPDATE dt SET tt='x'", "DETACH DATABASE f3"}},
      {"commit inside", {"UPDATE dt SET tt='x'", "COMMIT"}},
      {"begin inside", {"UPDATE dt SET tt='x'", "BEGIN"}},
      {"savepoint", {"UPDATE dt SET tt='x'", "SAVEPOINT s"}},
      {"vacuum", {"UPDATE dt SET tt='x'", "VACUUM"}},
      {"journal to wal", {"UPDATE dt SET tt='x'", "PRAGMA journal_mode=WAL"}},
      {"writable schema", {"UPDATE dt SET tt='x'", "PRAGMA writable_schema=1"}},
      {"extension", {"UPDATE dt SET tt='x'", "SELECT load_extension('/tmp/x.so')"}},
      {"tokenizer address", {"UPDATE dt SET tt='x'", "SELECT fts3_tokenizer('simple')"}},
      {"tokenizer in a table",
       {"REPLACE INTO dt SELECT 2, 1, hex(fts3_tokenizer('porter')), "
        "'', '', '', 2, 3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    const QString before = snapshot();
    RecordingSink s;
    cUpdateApplier applier(db(), s);
    // Every script passes the chain check with B2, so the failure must come from a statement. The
    // rollback keeps B2 the last id for the next case.
    const QString path = writeScript(script("B2", "C3|c2a00", c.second));
    EXPECT_FALSE(applier.applyUpdateFile(path));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(s.counter, 0);
    EXPECT_FALSE(QFileInfo::exists(path));
    // Only the first 20 characters are compared, taken from the message with an empty reason,
    // because the reason differs from case to case.
    EXPECT_TRUE(s.statuses.last().startsWith(failedText(QString()).left(20)))
        << s.statuses.join(QLatin1Char('|')).toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("DB/other.db"))));
  // A reading PRAGMA is no write: the script goes through.
  cUpdateApplier applier(db(), sink);
  EXPECT_TRUE(
      applier.applyUpdateFile(writeScript(script("B2", "C3|c2a00", {"PRAGMA table_info(dt)"}))));
}

TEST_F(UpdateDbTest, MalformedScriptsAreRolledBack) {
  // The two bytes 17 and 200 yield the key and also open the file in clear, as 0x11 and 0xc8, so
  // the reader can derive the same key.
  const int key = UpdateScrambler::key(17, 200);
  QByteArray head;
  head += char(17);
  head += char(200);
  for (char c : QByteArray("B2\nC3|c2a00\n")) head += UpdateScrambler::encode(c, key);
  // A sound record ahead of the damage gives the applier a change to take back when it reaches the
  // broken part. Its body starts at the table name, without the statement's first word.
  const QByteArray good = mrv::packer::record('o', "dt SET tt='x' WHERE id=1", key);
  // A record opens with a four-byte length, here zero, negative (ff ff ff fe) or cut to two bytes.
  // Arrays holding zeros are given their size, since a plain literal would end at the first one.
  const QList<QPair<const char*, QByteArray>> cases = {
      {"empty file", QByteArray()},
      {"key bytes only", QByteArray("\x11\xc8", 2)},
      {"length zero", head + good + QByteArray(4, '\0') + "c"},
      {"negative length", head + good + QByteArray("\xff\xff\xff\xfe", 4)},
      {"cut length", head + good + QByteArray("\0\0", 2)},
      {"body without a space", head + good + mrv::packer::record('c', "dt", key)},
      {"update line without date",
       QByteArray("\x11\xc8", 2) + UpdateScrambler::encode('B', key) +
           UpdateScrambler::encode('2', key) + UpdateScrambler::encode('\n', key) +
           UpdateScrambler::encode('C', key) + UpdateScrambler::encode('\n', key) + good},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    const QString before = snapshot();
    const QString path = home.filePath(QStringLiteral("Updates/bad.upd"));
    ASSERT_TRUE(writeAll(path, c.second));
    RecordingSink s;
    cUpdateApplier applier(db(), s);
    EXPECT_FALSE(applier.applyUpdateFile(path));
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(QFileInfo::exists(path));
  }
}

TEST_F(UpdateDbTest, RecordTypesAndBytesReachTheEngineUnchanged) {
  // 0x98 has no character in windows-1251: only a byte path keeps it.
  Script s = script("B2", "C'3 $cdt$|c2a00", {});
  s.statements = {QByteArray("REPLACE INTO dt VALUES (3, 1, 'a\x98z', '', '', '', 3, 3)"),
                  QByteArray("INSERT INTO dt VALUES (4, 1, 'capital', '', '', '', 4, 3)")};
  QString error;
  QByteArray bytes = mrv::packer::buildScript(s, 17, 200, &error);
  // A type byte decoding to "C" runs its body alone.
  const int key = UpdateScrambler::key(17, 200);
  // Case matters in the type byte: a lower-case c elsewhere takes a body starting at the table
  // name, while this body is a whole statement.
  bytes += mrv::packer::record('C', "INSERT INTO dt VALUES (5, 1, 'big C', '', '', '', 5, 3)", key);
  const QString path = home.filePath(QStringLiteral("Updates/t.upd"));
  ASSERT_TRUE(writeAll(path, bytes));
  cUpdateApplier applier(db(), sink);
  ASSERT_TRUE(applier.applyUpdateFile(path)) << sink.statuses.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(value("SELECT hex(tt) FROM dt WHERE id=3"), QStringLiteral("61987A"));
  EXPECT_EQ(value("SELECT tt FROM dt WHERE id=4"), QStringLiteral("capital"));
  EXPECT_EQ(value("SELECT tt FROM dt WHERE id=5"), QStringLiteral("big C"));
  // The update id keeps its apostrophe and its "$cdt$".
  EXPECT_EQ(value("SELECT uti||'/'||cdt FROM us WHERE id=2"), QStringLiteral("C'3 $cdt$/c2a00"));
}

TEST_F(UpdateDbTest, StoredFilesAreWrittenByteForByteAfterTheCommit) {
  QByteArray content;
  for (int i = 0; i < 256; ++i) content += char(i);
  // The tail holds quotes, commas and percent signs that a parser might take for syntax. The
  // explicit length carries it past the NUL in the middle.
  content += QByteArray("\r\n%%0%\0'',';'x\x98", 16);
  Script s = script("B2", "C3|c2a00", {"UPDATE dt SET tt='с файл' WHERE id=1"});
  s.files = {
      {7, 1, QStringLiteral("ignored"), QStringLiteral("p1.gif"), QStringLiteral("i"), content},
      {8, 1, QStringLiteral("образец.pdf"), QStringLiteral(""), QStringLiteral("f"),
       QByteArray(70000, 'z')}};
  cUpdateApplier applier(db(), sink);
  ASSERT_TRUE(applier.applyUpdateFile(writeScript(s)))
      << sink.statuses.join(QLatin1Char('|')).toStdString();
  // The name on disk is the id followed by fn, 7 and p1.gif; with fn empty, nm takes its place,
  // giving 8образец.pdf.
  EXPECT_EQ(readAll(home.filePath(QStringLiteral("dataf/7p1.gif"))), content);
  EXPECT_EQ(readAll(home.filePath(QStringLiteral("dataf/8образец.pdf"))), QByteArray(70000, 'z'));
  EXPECT_EQ(value("SELECT nm||'|'||fn||'|'||tp FROM bf WHERE id=7"),
            QStringLiteral("ignored|p1.gif|i"));
  EXPECT_EQ(value("SELECT count(*) FROM bft"), QStringLiteral("0"));
  // Hidden files are listed too, as the journal's temporary files start with a dot; two entries
  // mean none was left over.
  EXPECT_EQ(
      QDir(home.filePath(QStringLiteral("dataf"))).entryList(QDir::Files | QDir::Hidden).size(), 2);
  EXPECT_FALSE(QFileInfo::exists(cStoredFileJournal::listPath()));
  // One statement, two stored files and the script itself.
  EXPECT_EQ(sink.counter, 4);
}

TEST_F(UpdateDbTest, AStoredFileThatCannotBeWrittenOrLeavesDatafFailsItsScript) {
  const int key = UpdateScrambler::key(17, 200);
  // With id 9 the path becomes dataf/9/../../escaped.txt, which resolves to escaped.txt next to
  // dataf; the check after the loop looks there.
  const QByteArray escape =
      mrv::packer::record('c', "bf VALUES('9','1','x','/../../escaped.txt','abc','i')", key);
  const QByteArray notNumber =
      mrv::packer::record('c', "bf VALUES('9x','1','x','a.txt','abc','i')", key);
  const QByteArray fewQuotes =
      mrv::packer::record('c', "bf VALUES(9,1,'x','a.txt','abc','i')", key);
  for (const QByteArray& rec : {escape, notNumber, fewQuotes}) {
    const QString before = snapshot();
    Script s = script("B2", "C3|c2a00", {"UPDATE dt SET tt='x' WHERE id=1"});
    QString error;
    const QString path = home.filePath(QStringLiteral("Updates/f.upd"));
    // The bad record is added behind a finished script, so a valid UPDATE stands before it and
    // must be undone.
    ASSERT_TRUE(writeAll(path, mrv::packer::buildScript(s, 17, 200, &error) + rec));
    RecordingSink rs;
    cUpdateApplier applier(db(), rs);
    EXPECT_FALSE(applier.applyUpdateFile(path));
    EXPECT_EQ(snapshot(), before);
  }
  EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("escaped.txt"))));

  // dataf cannot hold files: the script is rolled back.
  QDir(home.filePath(QStringLiteral("dataf"))).removeRecursively();
  ASSERT_TRUE(writeAll(home.filePath(QStringLiteral("dataf")), "a file, not a folder"));
  const QString before = snapshot();
  Script s = script("B2", "C3|c2a00", {"UPDATE dt SET tt='x' WHERE id=1"});
  s.files = {
      {7, 1, QStringLiteral(""), QStringLiteral("p1.gif"), QStringLiteral("i"), QByteArray("gif")}};
  cUpdateApplier applier(db(), sink);
  EXPECT_FALSE(applier.applyUpdateFile(writeScript(s)));
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(sink.statuses.last().contains(QStringLiteral("7p1.gif")));
}

TEST_F(UpdateDbTest, AStopDuringALargeRecordRollsBackAfterIt) {
  Script s = script("B2", "C3|c2a00", {"UPDATE dt SET tt='x' WHERE id=1"});
  // At 5000 bytes a step this body needs more than twelve steps, so a stop at the fourth progress
  // call comes well before its end.
  s.statements.append("REPLACE INTO de3 VALUES (30, 1, 'big', '', '" + QByteArray(60000, 'y') +
                      "', '1')");
  s.statements.append("UPDATE dt SET tt='after' WHERE id=1");
  const QString before = snapshot();
  const QString path = writeScript(s);
  sink.stopAfterProgress = 4;  // inside the large body, read in steps of 5000 bytes
  cUpdateApplier applier(db(), sink);
  EXPECT_FALSE(applier.applyUpdateFile(path));
  EXPECT_EQ(snapshot(), before);
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_EQ(sink.counter, 0);
}

TEST_F(UpdateDbTest, ScrambledTextIsReadInStepsAndNeverPastTheEnd) {
  const QString path = home.filePath(QStringLiteral("Updates/raw.bin"));
  const int key = 5;
  QByteArray plain(12000, 'a');
  QByteArray stored = plain;
  for (char& c : stored) c = UpdateScrambler::encode(c, key);
  ASSERT_TRUE(writeAll(path, stored));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  ASSERT_TRUE(f.seek(100));
  cUpdateApplier applier(db(), sink);
  QByteArray text;
  // Asks for 50000 bytes from position 100 of a 12000-byte file and gets the 11900 that remain;
  // the file itself was moved to 100 to match.
  EXPECT_EQ(applier.readScrambledText(f, 12000, 100, 50000, key, text), 11900);
  EXPECT_EQ(text, plain.mid(100));
  // Steps of 5000 end at 5100, 10100 and 12000 of 12000: 42.5, 84.2 and 100 per cent, reported as
  // 42, 84 and 100.
  EXPECT_EQ(sink.progress, QList<int>({42, 84, 100}));
  EXPECT_EQ(applier.readScrambledText(f, 12000, 12000, 10, key, text), 0);
}

TEST_F(UpdateDbTest, JournalRenamesOnlyWhatWasCommitted) {
  const QString dataf = home.filePath(QStringLiteral("dataf"));
  ASSERT_TRUE(writeAll(dataf + QStringLiteral("/1a.gif"), "old"));
  // A killed program left the list of a commit that did not happen, and one that did.
  for (bool committed : {false, true}) {
    SCOPED_TRACE(committed);
    cStoredFileJournal journal;
    ASSERT_TRUE(journal.stage(dataf + QStringLiteral("/1a.gif"), "new"));
    // The list ties the staged file to us row 5 with id Z9. recover() renames the staged file only
    // if that row exists, which is how it tells a commit that happened.
    ASSERT_TRUE(journal.writeList(5, QStringLiteral("Z9")));
    if (committed)
      db().ExecNonQuery(QStringLiteral("INSERT INTO us VALUES (5, 'Z9', 'c2a00', 'c2a00', 'upd')"));
    ASSERT_TRUE(
        writeAll(dataf + QStringLiteral("/.mvu-stray.part"), "from a script without a list"));
    cStoredFileJournal::recover(db());
    EXPECT_EQ(readAll(dataf + QStringLiteral("/1a.gif")), committed ? "new" : "old");
    EXPECT_EQ(QDir(dataf).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("1a.gif")});
    EXPECT_FALSE(QFileInfo::exists(cStoredFileJournal::listPath()));
  }
}

TEST_F(UpdateDbTest, OnlyAJournalOfOursNamingItsOwnFilesIsActedOn) {
  const QString dataf = home.filePath(QStringLiteral("dataf"));
  ASSERT_TRUE(writeAll(dataf + QStringLiteral("/1a.pdf"), "the user's stored file"));
  // Names and ids stand in the list as hex: 4232 is B2 and 78 is x. Acting on the first list would
  // rename the user's 1a.pdf to x.
  const QByteArray own = QByteArray("1a.pdf").toHex();
  const QByteArray temp = QByteArray(".mvu-0123456789abcdef0123456789abcdef.part").toHex();
  // us row 1 is B2, so each list stands for a committed script.
  const struct {
    const char* what;
    QByteArray list;
  } cases[] = {
      {"no header", "us\t1\t4232\nf\t" + own + "\t78\n"},
      {"a stored file as the temporary one",
       "marovinta stored files 1\nus\t1\t4232\nf\t" + own + "\t78\n"},
      {"a dotted final name", "marovinta stored files 1\nus\t1\t4232\nf\t" + temp + "\t" +
                                  QByteArray(".hidden").toHex() + "\n"},
      {"files before the us line", "marovinta stored files 1\nf\t" + own + "\t78\nus\t1\t4232\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(writeAll(cStoredFileJournal::listPath(), c.list));
    // The temporary file really exists, so the case with a dotted final name fails on that name
    // and not on a missing source. It is cleared away even when its list is refused.
    ASSERT_TRUE(
        writeAll(dataf + QStringLiteral("/.mvu-0123456789abcdef0123456789abcdef.part"), "t"));
    cStoredFileJournal::recover(db());
    EXPECT_EQ(readAll(dataf + QStringLiteral("/1a.pdf")), "the user's stored file");
    EXPECT_EQ(QDir(dataf).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("1a.pdf")});
  }
}

TEST(UpdateChain, WholeIdComparison) {
  const auto ansi = [](const char* utf8) { return mrv::toAnsi(QString::fromUtf8(utf8)); };
  EXPECT_TRUE(cUpdateApplier::chainContains(ansi("Закон 12"), "12"));
  // Cyrillic letters count as part of a word, so 12 glued to them is not found.
  EXPECT_FALSE(cUpdateApplier::chainContains(ansi("ид12"), "12"));
  EXPECT_TRUE(cUpdateApplier::chainContains(ansi("ИД"), ansi("ид")));
  // An empty id is found in a non-empty line and not in an empty one.
  EXPECT_TRUE(cUpdateApplier::chainContains("x", ""));
  EXPECT_FALSE(cUpdateApplier::chainContains("", ""));
}

TEST_F(UpdateDbTest, ARefusedCommitRollsBackAndLeavesNoStoredFile) {
  // Another program reads file 3 and keeps its read lock: the commit cannot get the file.
  QProcess reader;
  // Inside an open transaction SQLite keeps the shared lock after the SELECT is done. The child
  // holds it until its input closes, and prints "locked" once it is in place, so the script cannot
  // start too early.
  reader.start(QStringLiteral("python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import sqlite3,sys\n"
                               "c=sqlite3.connect(sys.argv[1],isolation_level=None)\n"
                               "c.execute('BEGIN')\n"
                               "c.execute('SELECT count(*) FROM de3').fetchall()\n"
                               "print('locked',flush=True)\n"
                               "sys.stdin.read()\n"),
                docDbBase() + QStringLiteral("3")});
  ASSERT_TRUE(reader.waitForReadyRead(10000));
  ASSERT_EQ(reader.readLine().trimmed(), "locked");
  const QString before = snapshot();
  // The script has to change file 3 itself; a change to another file would not meet the reader's
  // lock.
  Script s = script("B2", "C3|c2b00", {"UPDATE de3 SET ct='нов' WHERE id=10"});
  s.files = {{7, 1, QString(), QStringLiteral("p1.gif"), QStringLiteral("i"), QByteArray("gif")}};
  cUpdateApplier applier(db(), sink);
  EXPECT_FALSE(applier.applyUpdateFile(writeScript(s)));
  // Ends the child's read() and so frees the lock for the second run below.
  reader.closeWriteChannel();
  reader.waitForFinished(5000);
  EXPECT_EQ(snapshot(), before);
  EXPECT_FALSE(QFileInfo::exists(cStoredFileJournal::listPath()));
  EXPECT_TRUE(sink.statuses.last().startsWith(failedText(QString()).left(20)))
      << sink.statuses.last().toStdString();
  // Once the other program is done, the same script goes through.
  cUpdateApplier again(db(), sink);
  EXPECT_TRUE(again.applyUpdateFile(writeScript(s)));
  EXPECT_EQ(readAll(home.filePath(QStringLiteral("dataf/7p1.gif"))), "gif");
}
