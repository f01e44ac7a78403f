// Transactions of both databases: the started flag follows what the engine did, and the six
// document files commit or roll back together, also when a commit is refused or killed midway.
#include "cTransaction.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "TestDb.h"
#include "cSTransaction.h"

namespace {

// The generation numbers of m0..m5, as the six files hold them.
QList<int> generations(const QString& base) {
  cDBMul db;
  db.OpenDB(base);
  QList<int> g;
  for (int k = 0; k <= 5; ++k)
    g << db.GetSingleValue(QStringLiteral("SELECT g FROM m%1").arg(k), "-1", true, k).toInt();
  return g;
}

QList<int> all(int g) { return QList<int>(6, g); }

// Writes one generation into all six files inside a transaction: the mark, and fresh bulk rows.
bool writeGeneration(cDBMul& db, const QString& bulk, int rowsPerFile) {
  bool ok = true;
  for (int k = 0; k <= 5; ++k) {
    ok = db.ExecNonQuery(QStringLiteral("UPDATE m%1 SET g = g + 1").arg(k), true, k) && ok;
    if (k == 0) continue;
    ok = db.ExecNonQuery(QStringLiteral("DELETE FROM de%1").arg(k), true, k) && ok;
    for (int r = 0; r < rowsPerFile; ++r)
      ok = db.ExecNonQuery(QStringLiteral("INSERT INTO de%1 (tx) VALUES ('%2')").arg(k).arg(bulk),
                           true, k) &&
           ok;
  }
  return ok;
}

}  // namespace

class DocumentTransaction : public ::testing::Test {
 protected:
  void SetUp() override {
    db.OpenDB(documentBase(dir));
    createDocumentTables(db);
    ASSERT_TRUE(db.LastDBError().isEmpty()) << db.LastDBError().toStdString();
  }
  QTemporaryDir dir;
  cDBMul db;
};

TEST_F(DocumentTransaction, FlagFollowsTheEngine) {
  cTransaction& tx = db.Transaction();
  EXPECT_EQ(&tx, &db.Transaction());
  EXPECT_EQ(tx.DBObj, &db);
  ErrorLog log(db);
  EXPECT_FALSE(tx.Commit());  // nothing to commit, nothing sent
  EXPECT_FALSE(tx.Rollback());
  EXPECT_FALSE(tx.isStarted());
  EXPECT_TRUE(log.events.isEmpty());

  EXPECT_TRUE(tx.Begin());
  EXPECT_TRUE(tx.Begin());  // a second Begin is ignored
  EXPECT_TRUE(tx.isStarted());
  EXPECT_TRUE(writeGeneration(db, "а", 1));
  EXPECT_TRUE(tx.Commit());
  EXPECT_FALSE(tx.isStarted());
  EXPECT_TRUE(log.events.isEmpty());
  EXPECT_EQ(generations(documentBase(dir)), all(1));
  // Outside the transaction every file answers on its own connection again.
  EXPECT_EQ(db.GetSingleValue("SELECT count(*) FROM de4", "", true, 4).toString(), "1");
}

TEST_F(DocumentTransaction, RollbackUndoesAllSixFiles) {
  cTransaction& tx = db.Transaction();
  ASSERT_TRUE(tx.Begin());
  ASSERT_TRUE(writeGeneration(db, "б", 2));
  // Inside the transaction each file sees its own uncommitted rows.
  EXPECT_EQ(db.GetSingleValue("SELECT count(*) FROM de2", "", true, 2).toString(), "2");
  EXPECT_TRUE(tx.Rollback());
  EXPECT_FALSE(tx.isStarted());
  EXPECT_EQ(generations(documentBase(dir)), all(0));
  EXPECT_EQ(db.GetSingleValue("SELECT count(*) FROM de2", "", true, 2).toString(), "0");
}

TEST_F(DocumentTransaction, BeginFailsWhenItCannotStart) {
  cDBMul closed;
  EXPECT_FALSE(closed.Transaction().Begin());
  EXPECT_FALSE(closed.Transaction().isStarted());

  cTransaction other;
  other.DBObj = &db;
  ASSERT_TRUE(db.Transaction().Begin());
  ErrorLog log(db);
  EXPECT_FALSE(other.Begin());  // the engine refuses a transaction inside a transaction
  EXPECT_FALSE(other.isStarted());
  EXPECT_EQ(log.events.size(), 1);
  EXPECT_TRUE(db.Transaction().Commit());

  db.CloseDB();
  EXPECT_FALSE(db.Transaction().Begin());
}

TEST_F(DocumentTransaction, RefusedCommitLeavesAllFilesAsTheyWere) {
  cDB reader;  // holds a read lock on file 2, so file 2 cannot commit
  reader.OpenDB(documentBase(dir) + "2");
  ASSERT_TRUE(reader.ExecNonQuery("BEGIN TRANSACTION;"));
  ASSERT_TRUE(reader.ExecQuery("SELECT g FROM m2").has_value());

  cTransaction& tx = db.Transaction();
  ASSERT_TRUE(tx.Begin());
  ASSERT_TRUE(writeGeneration(db, "в", 1));
  ErrorLog log(db);
  EXPECT_FALSE(tx.Commit());
  EXPECT_FALSE(tx.isStarted());
  ASSERT_EQ(log.events.size(), 1);
  EXPECT_EQ(log.events[0].sql, "COMMIT TRANSACTION;");
  EXPECT_TRUE(db.LastDBError().startsWith("COMMIT TRANSACTION;\r\n\r\n"));

  ASSERT_TRUE(reader.ExecNonQuery("COMMIT TRANSACTION;"));
  EXPECT_EQ(generations(documentBase(dir)), all(0));
  // The database is usable again: a new transaction commits.
  ASSERT_TRUE(tx.Begin());
  ASSERT_TRUE(writeGeneration(db, "г", 1));
  EXPECT_TRUE(tx.Commit());
  EXPECT_EQ(generations(documentBase(dir)), all(1));
}

// A child writes several MB into each of the six files and is killed at a varying moment of its
// commit; whatever the moment, the six files must all hold the old or all the new generation.
TEST_F(DocumentTransaction, KilledCommitIsAllOrNothing) {
  db.CloseDB();
  const QString base = documentBase(dir);
  const QString bulk(1 << 20, QChar(u'ж'));  // 1 MB in windows-1251 per row
  constexpr int kRowsPerFile = 3;

  // Runs one child; kills it `delayUs` after it said it is about to commit (never when < 0).
  // Answers whether the child reported the commit done, and how long the commit took.
  auto run = [&](long delayUs, qint64* commitNs) {
    int fd[2];
    if (::pipe(fd) != 0) ADD_FAILURE() << "pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fd[0]);
      cDBMul child;
      child.OpenDB(base);
      bool ok = child.Transaction().Begin() && writeGeneration(child, bulk, kRowsPerFile);
      ssize_t w = ::write(fd[1], ok ? "c" : "e", 1);
      ok = ok && child.Transaction().Commit();
      w += ::write(fd[1], ok ? "d" : "e", 1);
      ::_exit(w == 2 ? 0 : 1);
    }
    ::close(fd[1]);
    char first = 0;
    EXPECT_EQ(::read(fd[0], &first, 1), 1);
    EXPECT_EQ(first, 'c');
    QElapsedTimer timer;
    timer.start();
    if (delayUs >= 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
      ::kill(pid, SIGKILL);
    }
    char second = 0;
    const bool done = ::read(fd[0], &second, 1) == 1 && second == 'd';
    if (commitNs) *commitNs = timer.nsecsElapsed();
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(fd[0]);
    EXPECT_NE(second, 'e');
    return done;
  };

  // One undisturbed run tells how long a commit lasts here, so the delays can span it.
  qint64 commitNs = 0;
  ASSERT_TRUE(run(-1, &commitNs));
  int generation = 1;
  ASSERT_EQ(generations(base), all(generation));

  const long spanUs = std::max<long>(long(commitNs / 1000), 1000);
  std::vector<long> delays = {0, 0, 1, 5, 20, 50, 100, 200};
  // Commit times vary with the disk's flushes: span twice the measured one, then well past it.
  for (int i = 1; i <= 24; ++i) delays.push_back(spanUs * i / 12);
  delays.push_back(spanUs * 4);
  int before = 0, after = 0;
  for (long d : delays) {
    const bool reportedDone = run(d, nullptr);
    const QList<int> g = generations(base);
    ASSERT_TRUE(g == all(generation) || g == all(generation + 1))
        << "delay " << d << " us: " << g[0] << g[1] << g[2] << g[3] << g[4] << g[5];
    if (reportedDone) {
      EXPECT_EQ(g, all(generation + 1)) << "delay " << d;
    }
    if (g == all(generation + 1)) {
      ++generation;
      ++after;
    } else {
      ++before;
    }
  }
  EXPECT_GT(after, 0);
  RecordProperty("killed_before_commit", before);
  RecordProperty("killed_after_commit", after);
  std::printf("kill runs: %d before, %d after, commit %lld us\n", before, after,
              static_cast<long long>(commitNs / 1000));
}

TEST(UserTransaction, FlagFollowsTheEngine) {
  QTemporaryDir dir;
  cDB db;
  db.OpenDB(dir.path() + "/UserDb.db");
  ASSERT_TRUE(db.ExecNonQuery("CREATE TABLE dn (id INTEGER PRIMARY KEY, tx TEXT)"));
  cSTransaction& tx = db.Transaction();
  EXPECT_EQ(&tx, &db.Transaction());
  EXPECT_EQ(tx.DBObj, &db);
  EXPECT_FALSE(tx.Commit());
  EXPECT_TRUE(tx.Begin());
  EXPECT_TRUE(tx.Begin());
  db.ExecNonQuery("INSERT INTO dn (tx) VALUES ('бележка')");
  EXPECT_TRUE(tx.Rollback());
  EXPECT_FALSE(tx.isStarted());
  EXPECT_EQ(db.GetSingleValue("SELECT count(*) FROM dn").toString(), "0");

  ASSERT_TRUE(tx.Begin());
  db.ExecNonQuery("INSERT INTO dn (tx) VALUES ('бележка')");
  EXPECT_TRUE(tx.Commit());
  cDB again;
  again.OpenDB(dir.path() + "/UserDb.db");
  EXPECT_EQ(again.GetSingleValue("SELECT tx FROM dn").toString(), "бележка");

  // A commit the engine refuses rolls back and says so.
  ASSERT_TRUE(again.ExecNonQuery("BEGIN TRANSACTION;"));
  ASSERT_TRUE(again.ExecQuery("SELECT tx FROM dn").has_value());
  ASSERT_TRUE(tx.Begin());
  db.ExecNonQuery("INSERT INTO dn (tx) VALUES ('втора')");
  EXPECT_FALSE(tx.Commit());
  EXPECT_FALSE(tx.isStarted());
  again.ExecNonQuery("COMMIT TRANSACTION;");
  EXPECT_EQ(db.GetSingleValue("SELECT count(*) FROM dn").toString(), "1");
}
