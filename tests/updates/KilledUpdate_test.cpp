// Updates killed anywhere: a child applies a package of several scripts with stored files and is
// killed (SIGKILL) at points spread over its run. After the next start the six files and dataf
// must stand exactly as after some whole number of scripts, the user database untouched, and
// applying the package again must bring everything to its end state. Also a full disk (a child
// under a file-size limit) rolls its script back.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <cstdio>

#include "TestHome.h"
#include "UpdatePackageBuilder.h"
#include "UpdateTestTools.h"

namespace {

const QString kChild = QStringLiteral(MRV_BINARY_DIR "/tests/updates/update_child");

void copyTree(const QString& from, const QString& to) {
  QDir(to).removeRecursively();
  QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    const QString target = to + f.mid(from.size());
    QDir().mkpath(QFileInfo(target).path());
    QFile::copy(f, target);
  }
  QDir().mkpath(to + QStringLiteral("/Updates"));
  QDir().mkpath(to + QStringLiteral("/dataf"));
}

class KilledUpdateTest : public OneActHome {
 protected:
  void SetUp() override {
    OneActHome::SetUp();
    if (HasFatalFailure()) return;
    pristine = home.filePath(QStringLiteral("pristine"));
    QDir().mkpath(pristine);
    ASSERT_TRUE(
        QDir().rename(home.filePath(QStringLiteral("DB")), pristine + QStringLiteral("/DB")));
    QDir().mkpath(pristine + QStringLiteral("/dataf"));
    writeAll(pristine + QStringLiteral("/dataf/5old.pdf"), "the old stored file");
    const QByteArray ids[] = {"B2", "C3", "D4", "E5", "F6"};
    for (int k = 0; k < 4; ++k) {
      mrv::packer::Script s;
      s.chain = "prev " + ids[k];
      s.update = ids[k + 1] + "|c2b0" + QByteArray::number(k);
      s.statements.append("UPDATE dt SET tt='step " + QByteArray::number(k + 1) + "' WHERE id=1");
      for (int i = 0; i < 1500; ++i)
        s.statements.append("REPLACE INTO de" + QByteArray::number(1 + (i % 3) * 2) + " VALUES (" +
                            QByteArray::number(k * 10000 + i) + ", 1, 'x', '', '" +
                            QByteArray(150, char('a' + k)) + QByteArray::number(i) + "', '1')");
      QByteArray content;
      for (int i = 0; i < 200000; ++i) content += char((i * 31 + k) & 0xFF);
      s.files.append(
          {100 + k, 1, QStringLiteral("f.pdf"), QString(), QStringLiteral("f"), content});
      // Every script also replaces the one stored file that is there from the start.
      s.files.append({5, 1, QStringLiteral("old.pdf"), QString(), QStringLiteral("f"),
                      QByteArray("version ") + QByteArray::number(k + 1)});
      QString error;
      scripts.append(
          {QStringLiteral("s%1.upd").arg(k + 1), mrv::packer::buildScript(s, 1, 2, &error)});
      ASSERT_FALSE(scripts.last().second.isEmpty()) << error.toStdString();
    }
  }

  int child(const QString& folder, const QStringList& args, QString* out = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MAROVINTA_HOME"), folder);
    p.setProcessEnvironment(env);
    p.start(kChild, args);
    if (!p.waitForFinished(120000)) return -1;
    if (out) *out = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitCode();
  }

  QString snapshot(const QString& folder) {
    QString s;
    EXPECT_EQ(child(folder, {QStringLiteral("snapshot")}, &s), 0);
    return s;
  }

  QString packageOf(int count) {
    const QString path = home.filePath(QStringLiteral("p%1.mvu").arg(count));
    writeAll(path, mrv::packer::storedZip(scripts.mid(0, count)));
    return path;
  }

  QString pristine;
  QList<QPair<QString, QByteArray>> scripts;
};

}  // namespace

TEST_F(KilledUpdateTest, EveryKillLeavesWholeScriptsAndARetryFinishes) {
  // The states after 0 to 4 whole scripts.
  QStringList states;
  const QString ref = home.filePath(QStringLiteral("ref"));
  qint64 fullRunMs = 0;
  for (int k = 0; k <= 4; ++k) {
    copyTree(pristine, ref);
    QElapsedTimer t;
    t.start();
    if (k > 0) {
      ASSERT_EQ(child(ref, {QStringLiteral("apply"), packageOf(k)}), 0);
    }
    if (k == 4) fullRunMs = t.elapsed();
    states.append(snapshot(ref));
  }
  ASSERT_EQ(QSet<QString>(states.begin(), states.end()).size(), 5);
  const QByteArray userDb = readAll(pristine + QStringLiteral("/DB/UserDb.db"));
  const int trials = qEnvironmentVariableIntValue("MRV_KILL_TRIALS") > 0
                         ? qEnvironmentVariableIntValue("MRV_KILL_TRIALS")
                         : 12;
  const QString trial = home.filePath(QStringLiteral("trial"));
  const QString all = packageOf(4);
  QList<int> reached;
  for (int i = 0; i < trials; ++i) {
    SCOPED_TRACE(i);
    copyTree(pristine, trial);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MAROVINTA_HOME"), trial);
    p.setProcessEnvironment(env);
    p.start(kChild, {QStringLiteral("apply"), all});
    ASSERT_TRUE(p.waitForStarted());
    // Kill points spread over the whole run.
    if (!p.waitForFinished(int(fullRunMs * (i + 0.5) / trials))) {
      p.kill();
      p.waitForFinished();
    }
    ASSERT_EQ(child(trial, {QStringLiteral("recover")}), 0);
    const QString after = snapshot(trial);
    const int k = states.indexOf(after);
    EXPECT_GE(k, 0) << after.toStdString();
    reached.append(k);
    EXPECT_EQ(readAll(trial + QStringLiteral("/DB/UserDb.db")), userDb);
    EXPECT_FALSE(QFileInfo::exists(trial + QStringLiteral("/dataf/.mvu-journal.lst")));
    ASSERT_EQ(child(trial, {QStringLiteral("apply"), all}), 0);
    EXPECT_EQ(snapshot(trial), states[4]);
  }
  std::printf("scripts whole after each kill: %s (full run %lld ms)\n",
              qPrintable(QString::number(reached.size()) + QStringLiteral(" kills: ") +
                         [&] {
                           QStringList l;
                           for (int k : reached) l << QString::number(k);
                           return l.join(QLatin1Char(','));
                         }()),
              static_cast<long long>(fullRunMs));
}

TEST_F(KilledUpdateTest, AFullDiskRollsTheScriptBack) {
  const QString folder = home.filePath(QStringLiteral("full"));
  copyTree(pristine, folder);
  const QString before = snapshot(folder);
  // Room for the database's own writes but not for a stored file of 200000 bytes.
  EXPECT_EQ(child(folder, {QStringLiteral("apply"), packageOf(1), QStringLiteral("150000")}), 0);
  EXPECT_EQ(snapshot(folder), before);
  // A statement that writes some MB into file 1, more than the page cache holds, under a limit
  // of 1 MB: the engine's write fails and it ends the transaction itself. The error that did it
  // stays the one reported, not that of the rollback after it.
  mrv::packer::Script grow;
  grow.chain = "prev B2";
  grow.update = "C3|c2b09";
  grow.statements.append(
      "REPLACE INTO de1 WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE "
      "x<20000) SELECT x, 1, 't', '', hex(zeroblob(200)), '1' FROM c");
  QString error;
  const QString growing = home.filePath(QStringLiteral("grow.mvu"));
  ASSERT_TRUE(writeAll(
      growing, mrv::packer::storedZip(
                   {{QStringLiteral("g.upd"), mrv::packer::buildScript(grow, 1, 2, &error)}})));
  QString out;
  EXPECT_EQ(child(folder, {QStringLiteral("apply"), growing, QStringLiteral("1000000")}, &out), 0);
  EXPECT_EQ(snapshot(folder), before);
  EXPECT_TRUE(out.startsWith(QStringLiteral("applied 0"))) << out.toStdString();
  EXPECT_FALSE(out.contains(QStringLiteral("no transaction is active"))) << out.toStdString();
  EXPECT_FALSE(out.section(QStringLiteral("\nerror "), 1).trimmed().isEmpty()) << out.toStdString();
  EXPECT_EQ(child(folder, {QStringLiteral("apply"), packageOf(1)}), 0);
  EXPECT_NE(snapshot(folder), before);
}
