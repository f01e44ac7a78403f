// A program that applies an update package the way the update window does, so that tests can kill
// it or bound its memory: update_child apply PKG [FILE-SIZE-LIMIT] | recover | snapshot. Every run
// starts as the program does, finishing what a killed run left; MAROVINTA_HOME names the program
// folder.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <csignal>
#include <cstdio>

#include "IUpdateSink.h"
#include "ModStaticOptions.h"
#include "cDBMul.h"
#include "cStoredFileJournal.h"
#include "cUpdateApplier.h"
#include "clsOptions.h"
#include "clsZip.h"
#include "modCommon.h"
#include "modUpdates.h"

namespace {

// Stands in for the window: progress is dropped and a stop is never requested, so nothing in the
// sink ends an apply early. The last status text is kept for main to print.
struct QuietSink : IUpdateSink {
  void setProgress(int) override {}
  void setStatus(const QString& text) override { last = text; }
  bool stopRequested() const override { return false; }
  // Returned by reference, so the appliers that main makes for one package share this counter.
  qint32& statementCounter() override { return counter; }
  QString last;
  qint32 counter = 0;
};

// Reduces the database and the stored files to one text, so that two states can be compared as
// strings.
QString snapshot(cDBMul& db) {
  QString all;
  const auto add = [&](const QString& sql, int file) {
    all += db.GetSingleValue(sql, QStringLiteral("<none>"), false, qint16(file)).toString() +
           QLatin1Char('\n');
  };
  // group_concat gives NULL for an empty table and NULL would swallow the whole concatenation,
  // hence the ifnull. With the four tables empty the line reads "###0".
  add(QStringLiteral("SELECT ifnull((SELECT group_concat(id||':'||hex(tt)) FROM dt),'')||'#'||"
                     "ifnull((SELECT group_concat(id||':'||uti) FROM us),'')||'#'||"
                     "ifnull((SELECT group_concat(id||':'||nm||':'||fn) FROM bf),'')||'#'||"
                     "(SELECT count(*) FROM bft)"),
      0);
  // Element table de1 is read from file 1, de2 from file 2 and so on. An empty table gives "0:0:".
  for (int k = 1; k <= 5; ++k)
    add(QStringLiteral(
            "SELECT count(*)||':'||ifnull(sum(length(ct)),0)||':'||ifnull(max(ct),'') FROM de%1")
            .arg(k),
        k);
  QDir dataf(getAppPath(QStringLiteral("dataf")));
  // Sorted by name, so the order of the directory on disk cannot change the snapshot.
  for (const QString& f : dataf.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
    QFile file(dataf.filePath(f));
    file.open(QIODevice::ReadOnly);
    all += f + QLatin1Char('=') +
           QString::fromLatin1(
               QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex()) +
           QLatin1Char('\n');
  }
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) return 2;
  // The path must be set before getOptions() is asked for the database. Stored files are recovered
  // before that too, so the run never works on a half-finished state.
  gDBPath = getAppPath(QStringLiteral("DB/MrvDb.db"));
  cStoredFileJournal::recoverAtStart();
  cDBMul& db = getOptions().DB();
  if (args[0] == QLatin1String("snapshot")) {
    std::fputs(snapshot(db).toUtf8().constData(), stdout);
    return 0;
  }
  if (args[0] != QLatin1String("apply") || args.size() < 2)
    return args[0] == QLatin1String("recover") ? 0 : 2;
  if (args.size() > 2) {
    // A full disk: writes beyond the limit fail instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Set after recovery and after the database is fetched, so those steps are not bounded. From
    // here the limit holds for each file the process writes; text that is not a number gives 0.
    rlimit limit{rlim_t(args[2].toLongLong()), rlim_t(args[2].toLongLong())};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  QuietSink sink;
  clsZip zip;
  int applied = 0;
  // The connection has no context object, so the handler runs inside Extract and the count is
  // final when it is printed. Each reported file gets a fresh applier.
  QObject::connect(&zip, &clsZip::status, [&](qint32 n, const QString& file) {
    if (n != 4) return;
    cUpdateApplier applier(db, sink);
    if (applier.applyUpdateFile(file)) ++applied;
  });
  // Shares the field with the status texts, so the printed status may be a zip error.
  QObject::connect(&zip, &clsZip::ZipError, [&](qint32, const QString& text) { sink.last = text; });
  removeUpdateLeftovers(args[1]);
  if (!zip.OpenZip(args[1])) return 3;
  zip.Extract(getAppPath(QStringLiteral("Updates")), true, true);
  // The exit code is 0 even with "applied 0"; a test has to read these lines to learn the outcome.
  std::printf("applied %d\nstatus %s\nerror %s\n", applied, sink.last.toUtf8().constData(),
              db.LastDBError().toUtf8().constData());
  return 0;
}
