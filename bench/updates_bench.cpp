// Speed and memory of the updates, each beside its floor in the same run:
//  - a package of about 50 MB of statements over the six files with a 5 MB stored file, from
//    ShowMeEx to the commit, beside Debian's sqlite3 running the same plain statements in one
//    transaction on copies of the six files, attached;
//  - Extract of a 200 MB archive of 20 deflated entries made by zip, beside `unzip -qq -o`.
// The inputs are made in /tmp at run time. A plain program: one long run each, not repeated.
#include <sys/resource.h>
#include <sys/wait.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "Fixture.h"
#include "ModStaticOptions.h"
#include "UpdatePackageBuilder.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "clsZip.h"
#include "frmUpdatesFromFile.h"

namespace {

long peakKb(int who) {
  rusage u{};
  getrusage(who, &u);
  return u.ru_maxrss;
}

bool runProgram(const QString& program, const QStringList& args, const QString& folder, qint64* ms,
                const QByteArray& input = QByteArray()) {
  QProcess p;
  p.setWorkingDirectory(folder);
  QElapsedTimer t;
  t.start();
  p.start(program, args);
  if (!p.waitForStarted()) return false;
  if (!input.isEmpty()) p.write(input);
  p.closeWriteChannel();
  if (!p.waitForFinished(-1)) return false;
  *ms = t.elapsed();
  if (p.exitCode() != 0)
    std::fprintf(stderr, "%s: %s\n", qPrintable(program), p.readAllStandardError().constData());
  return p.exitCode() == 0;
}

void copyDocFiles(const QString& from, const QString& to) {
  QDir().mkpath(to);
  for (int k = 0; k < 6; ++k)
    QFile::copy(from + QStringLiteral("/MrvDb.db%1").arg(k),
                to + QStringLiteral("/MrvDb.db%1").arg(k));
}

int applyBench(const QString& tmp) {
  const QString home = tmp + QStringLiteral("/home");
  for (const char* d : {"DB", "Updates", "dataf"}) QDir(home).mkpath(QLatin1String(d));
  qputenv("MAROVINTA_HOME", home.toUtf8());
  QString error;
  if (!mrv::fixture::buildUserDatabase(home + QStringLiteral("/DB/UserDb.db"), QString(), true,
                                       &error) ||
      !mrv::fixture::buildDocumentDatabase(
          home + QStringLiteral("/DB/MrvDb.db"),
          {QStringLiteral("INSERT INTO us VALUES (1, 'B2', 'c29nj', 'c29nk', 'upd');")}, &error)) {
    std::fprintf(stderr, "fixture: %s\n", qPrintable(error));
    return 1;
  }
  copyDocFiles(home + QStringLiteral("/DB"), tmp + QStringLiteral("/cli"));

  // About 50 MB of statements, spread over the six files in runs, as update scripts hold them.
  mrv::packer::Script s;
  s.chain = "B2";
  s.update = "C3|c2b00";
  QByteArray plain;
  const QByteArray text(220, 'a');
  qint64 bytes = 0;
  for (int i = 0; bytes < 50 * 1000 * 1000; ++i) {
    const int file = (i / 500) % 6;
    QByteArray st;
    if (file == 0)
      st = "REPLACE INTO dt VALUES (" + QByteArray::number(i) + ", 1, '" + text +
           "', '', '', '', 1, 1)";
    else
      st = "REPLACE INTO de" + QByteArray::number(file) + " VALUES (" + QByteArray::number(i) +
           ", 1, 't', '', '" + text + "', '1')";
    bytes += st.size();
    plain += st + ";\n";
    s.statements.append(st);
  }
  QByteArray stored(5 * 1000 * 1000, '\0');
  for (qsizetype i = 0; i < stored.size(); ++i) stored[i] = char((i * 131) & 0xFF);
  s.files.append({1, 1, QStringLiteral("big.pdf"), QString(), QStringLiteral("f"), stored});
  const QByteArray script = mrv::packer::buildScript(s, 1, 2, &error);
  const QString package = tmp + QStringLiteral("/p.mvu");
  QFile out(package);
  out.open(QIODevice::WriteOnly);
  out.write(mrv::packer::storedZip({{QStringLiteral("u1.upd"), script}}));
  out.close();

  gDBPath = home + QStringLiteral("/DB/MrvDb.db");
  gFontDialog = std::make_unique<clsFontDialog>();
  getOptions().DB();
  frmUpdatesFromFile window;
  const long peakBefore = peakKb(RUSAGE_SELF);
  QElapsedTimer t;
  t.start();
  const qint32 counter = window.ShowMeEx(nullptr, package, true);
  const qint64 ours = t.elapsed();
  const long peakAfter = peakKb(RUSAGE_SELF);
  if (counter <= 0) {
    std::fprintf(stderr, "the package was not applied (%d)\n", counter);
    return 1;
  }

  // The floor: the same plain statements in one transaction, the six files attached.
  QByteArray cli = "PRAGMA foreign_keys=OFF;\n";
  for (int k = 1; k <= 5; ++k)
    cli += "ATTACH 'MrvDb.db" + QByteArray::number(k) + "' AS f" + QByteArray::number(k) + ";\n";
  cli += "BEGIN;\n" + plain + "COMMIT;\n";
  const QString sqlFile = tmp + QStringLiteral("/plain.sql");
  QFile sql(sqlFile);
  sql.open(QIODevice::WriteOnly);
  sql.write(cli);
  sql.close();
  qint64 floor = 0;
  if (!runProgram(QStringLiteral("sqlite3"),
                  {QStringLiteral("MrvDb.db0"), QStringLiteral(".read ") + sqlFile},
                  tmp + QStringLiteral("/cli"), &floor))
    return 1;
  std::printf("apply: %.1f MB of statements and a 5 MB stored file\n", bytes / 1e6);
  std::printf("  ShowMeEx to commit     %6lld ms\n", static_cast<long long>(ours));
  std::printf("  sqlite3 CLI (floor)    %6lld ms\n", static_cast<long long>(floor));
  std::printf("  speed ratio (floor/ours) %.2f\n", double(floor) / double(ours));
  // A child's own peak is not told apart from the pages it shared with this process before exec.
  std::printf(
      "  peak memory of the program: %ld MB with the generated input, %ld MB after applying\n",
      peakBefore / 1024, peakAfter / 1024);
  return 0;
}

int extractBench(const QString& tmp) {
  const QString src = tmp + QStringLiteral("/zsrc");
  QDir().mkpath(src);
  // 20 entries whose text deflate can shrink only to about three quarters (six bits a byte), so
  // the archive itself is about 200 MB.
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 \n";
  uint64_t x = 88172645463325252ull;
  for (int e = 0; e < 20; ++e) {
    QFile f(src + QStringLiteral("/entry%1.txt").arg(e));
    f.open(QIODevice::WriteOnly);
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (int m = 0; m < 13; ++m) {
      for (char& c : block) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        c = kDigits[x & 63];
      }
      f.write(block);
    }
  }
  qint64 ms = 0;
  const QString archive = tmp + QStringLiteral("/big.zip");
  if (!runProgram(QStringLiteral("zip"),
                  {QStringLiteral("-q"), QStringLiteral("-r"), archive, QStringLiteral(".")}, src,
                  &ms))
    return 1;
  const long before = peakKb(RUSAGE_SELF);
  clsZip zip;
  QElapsedTimer t;
  t.start();
  zip.OpenZip(archive);
  const bool ok = zip.Extract(tmp + QStringLiteral("/zours"), true, true);
  const qint64 ours = t.elapsed();
  const long after = peakKb(RUSAGE_SELF);
  const QString theirs = tmp + QStringLiteral("/zunzip");
  QDir().mkpath(theirs);
  qint64 floor = 0;
  if (!ok || !runProgram(QStringLiteral("unzip"),
                         {QStringLiteral("-qq"), QStringLiteral("-o"), archive}, theirs, &floor))
    return 1;
  std::printf("extract: %lld MB archive, 20 deflated entries of 13 MB\n",
              static_cast<long long>(QFileInfo(archive).size() / 1000000));
  std::printf("  clsZip.Extract         %6lld ms\n", static_cast<long long>(ours));
  std::printf("  unzip -qq -o (floor)   %6lld ms\n", static_cast<long long>(floor));
  std::printf("  time ratio (ours/floor) %.2f\n", double(ours) / double(floor));
  std::printf("  peak memory of the program: %ld MB before, %ld MB after extracting\n",
              before / 1024, after / 1024);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir tmp(QStringLiteral("/tmp/mrv-updates-bench-XXXXXX"));
  const QString which = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
  int rc = 0;
  if (which.isEmpty() || which == QLatin1String("extract")) rc |= extractBench(tmp.path());
  if (which.isEmpty() || which == QLatin1String("apply")) rc |= applyBench(tmp.path());
  return rc;
}
