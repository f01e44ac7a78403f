// Speed and memory of the updates, each case in a fresh process beside its floor, rounds
// interleaved, medians printed as ours / floor = ratio on one line:
//  - a package of about 50 MB of statements over the six files with a 5 MB stored file, from
//    ShowMeEx to the commit, beside Debian's sqlite3 running the same statements (the stored file
//    as its SQL literal) in one transaction on copies of the six files, attached;
//  - Extract of a 200 MB archive of 20 deflated entries made by zip, beside `unzip -qq -o`.
// The inputs are made once in /tmp by this process; the cases run in children, so the generated
// input counts in no peak. A floor's memory is the peak of its program (GNU time) less the peak
// of the same program doing nothing on the same files. Exits non-zero when a case fails.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "BenchCase.h"
#include "Fixture.h"
#include "ModStaticOptions.h"
#include "UpdatePackageBuilder.h"
#include "UpdateScrambler.h"
#include "cUpdateScriptReader.h"
#include "clsFontDialog.h"
#include "clsOptions.h"
#include "clsZip.h"
#include "frmUpdatesFromFile.h"

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool runQuiet(const QString& program, const QStringList& args, const QString& folder) {
  QProcess p;
  p.setWorkingDirectory(folder);
  p.start(program, args);
  if (!p.waitForFinished(-1) || p.exitCode() != 0) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(program), p.readAllStandardError().constData());
    return false;
  }
  return true;
}

// A program under GNU time: its wall time and peak resident memory; false when it failed.
bool timed(const QString& program, const QStringList& args, const QString& folder, double* ms,
           qint64* peakKb) {
  const QString report = folder + QStringLiteral("/.time");
  QElapsedTimer t;
  t.start();
  if (!runQuiet(QStringLiteral("/usr/bin/time"),
                QStringList{QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"),
                            report, program} +
                    args,
                folder))
    return false;
  *ms = double(t.nsecsElapsed()) / 1e6;
  QFile f(report);
  if (!f.open(QIODevice::ReadOnly)) return false;
  *peakKb = f.readAll().trimmed().split('\n').last().toLongLong();
  return *peakKb > 0;
}

void copyDocFiles(const QString& from, const QString& to) {
  QDir(to).removeRecursively();
  QDir().mkpath(to);
  for (int k = 0; k < 6; ++k)
    QFile::copy(from + QStringLiteral("/MrvDb.db%1").arg(k),
                to + QStringLiteral("/MrvDb.db%1").arg(k));
}

void printCase(double ms, qint64 peakKb) {
  std::printf("CASE %.3f %lld 0\n", ms, static_cast<long long>(peakKb));
  std::fflush(stdout);
}

// --- children -------------------------------------------------------------------------------

int applyOurs(const QString& home, const QString& package) {
  qputenv("MAROVINTA_HOME", home.toUtf8());
  gDBPath = home + QStringLiteral("/DB/MrvDb.db");
  gFontDialog = std::make_unique<clsFontDialog>();
  getOptions().DB();
  frmUpdatesFromFile window;
  BenchCase bench;
  const qint32 counter = window.ShowMeEx(nullptr, package, true);
  if (counter <= 0) {
    std::fprintf(stderr, "the package was not applied (%d)\n", counter);
    return 1;
  }
  bench.report();
  return 0;
}

int applyFloor(const QString& folder) {
  double ms = 0, idleMs = 0;
  qint64 peak = 0, idle = 0;
  if (!timed(QStringLiteral("sqlite3"),
             {QStringLiteral("MrvDb.db0"), QStringLiteral(".read idle.sql")}, folder, &idleMs,
             &idle) ||
      !timed(QStringLiteral("sqlite3"),
             {QStringLiteral("MrvDb.db0"), QStringLiteral(".read plain.sql")}, folder, &ms, &peak))
    return 1;
  printCase(ms, peak - idle);
  return 0;
}

int extractOurs(const QString& archive, const QString& out) {
  BenchCase bench;
  clsZip zip;
  if (!zip.OpenZip(archive) || !zip.Extract(out, true, true)) return 1;
  bench.report();
  return 0;
}

int extractFloor(const QString& archive, const QString& out) {
  QDir().mkpath(out);
  double ms = 0, idleMs = 0;
  qint64 peak = 0, idle = 0;
  if (!timed(QStringLiteral("unzip"), {QStringLiteral("-qq"), QStringLiteral("-l"), archive}, out,
             &idleMs, &idle) ||
      !timed(QStringLiteral("unzip"), {QStringLiteral("-qq"), QStringLiteral("-o"), archive}, out,
             &ms, &peak))
    return 1;
  printCase(ms, qMax<qint64>(0, peak - idle));
  return 0;
}

// --- the parent ---------------------------------------------------------------------------------

double median(QList<double> v) {
  if (v.isEmpty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Runs `rounds` rounds of ours and the floor, in turn (which goes first alternates), each after
// `prepare`; prints the medians and their ratios. False when any run failed.
bool compare(const char* label, int rounds, const std::function<void(int)>& prepare,
             const std::function<QStringList(int)>& ours,
             const std::function<QStringList(int)>& floor) {
  QList<double> oMs, oPeak, fMs, fPeak;
  bool ok = true;
  for (int r = 0; r < rounds && ok; ++r) {
    prepare(r);
    for (int side = 0; side < 2; ++side) {
      const bool oursNow = (side == 0) == (r % 2 == 0);
      const BenchCase::Figures f = BenchCase::runFresh(oursNow ? ours(r) : floor(r));
      if (f.ms <= 0) {
        std::printf("%s: %s case failed in round %d\n", label, oursNow ? "our" : "the floor's",
                    r + 1);
        ok = false;
        break;
      }
      (oursNow ? oMs : fMs) << f.ms;
      (oursNow ? oPeak : fPeak) << f.peakMiB;
    }
  }
  if (!ok) return false;
  const double om = median(oMs), fm = median(fMs), op = median(oPeak), fp = median(fPeak);
  std::printf(
      "%s (%d rounds): time %.0f / %.0f ms, speed %.2f of the floor | peak added %.1f / %.1f MiB "
      "= %.2f\n",
      label, rounds, om, fm, fm / om, op, fp, fp > 0 ? op / fp : 0.0);
  std::fflush(stdout);
  return true;
}

// The statements of a script as the applier runs them, each ended by ";\n".
QByteArray plainStatements(const QByteArray& script) {
  QByteArray bytes = script;
  QBuffer in(&bytes);
  in.open(QIODevice::ReadOnly);
  cUpdateScriptReader reader(in, bytes.size());
  reader.readKey();
  reader.readLine();
  reader.readLine();
  QByteArray out;
  while (!reader.atEnd()) {
    qint32 length = 0;
    char type = 0;
    if (!reader.readHead(length, type) || length < 1) break;
    QByteArray body;
    reader.readText(qint64(length) - 1, body, nullptr);
    QByteArray table;
    int file = 0;
    if (type == 'c' && cUpdateScriptReader::tableOf(body, table, file) && table == "bf") {
      // As the applier stages a stored file: the row with its content in bft, read back, then
      // the bf row without it.
      out += "DELETE FROM bft;\nREPLACE INTO bft" + body.mid(2) +
             ";\nSELECT length(bd) FROM bft;\nDELETE FROM bft;\n";
      if (!cUpdateScriptReader::cutStoredContent(body)) return QByteArray();
    }
    out += type == 'c'   ? "REPLACE INTO "
           : type == 'q' ? "DELETE FROM "
           : type == 'o' ? "UPDATE "
                         : "";
    out += body + ";\n";
  }
  return out;
}

bool applyBench(const QString& tmp, int rounds) {
  const QString pristine = tmp + QStringLiteral("/pristine");
  for (const char* d : {"DB", "Updates", "dataf"}) QDir(pristine).mkpath(QLatin1String(d));
  QString error;
  if (!mrv::fixture::buildUserDatabase(pristine + QStringLiteral("/DB/UserDb.db"), QString(), true,
                                       &error) ||
      !mrv::fixture::buildDocumentDatabase(
          pristine + QStringLiteral("/DB/MrvDb.db"),
          {QStringLiteral("INSERT INTO us VALUES (1, 'B2', 'c29nj', 'c29nk', 'upd');")}, &error)) {
    std::fprintf(stderr, "fixture: %s\n", qPrintable(error));
    return false;
  }
  // About 50 MB of statements, spread over the six files in runs, as update scripts hold them.
  mrv::packer::Script s;
  s.chain = "B2";
  s.update = "C3|c2b00";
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
    s.statements.append(st);
  }
  QByteArray stored(5 * 1000 * 1000, '\0');
  for (qsizetype i = 0; i < stored.size(); ++i) stored[i] = char((i * 131) & 0xFF);
  s.files.append({1, 1, QStringLiteral("big.pdf"), QString(), QStringLiteral("f"), stored});
  const QByteArray script = mrv::packer::buildScript(s, 1, 2, &error);
  const QString package = tmp + QStringLiteral("/p.mvu");
  QByteArray attach;
  for (int k = 1; k <= 5; ++k)
    attach += "ATTACH 'MrvDb.db" + QByteArray::number(k) + "' AS f" + QByteArray::number(k) + ";\n";
  const QString cli = tmp + QStringLiteral("/cli");
  const QByteArray plain =
      "PRAGMA foreign_keys=OFF;\n" + attach + "BEGIN;\n" + plainStatements(script) + "COMMIT;\n";
  if (script.isEmpty() ||
      !writeFile(package, mrv::packer::storedZip({{QStringLiteral("u1.upd"), script}})) ||
      !writeFile(tmp + QStringLiteral("/plain.sql"), plain) ||
      !writeFile(tmp + QStringLiteral("/idle.sql"), attach + "SELECT 1;\n")) {
    std::fprintf(stderr, "the inputs could not be written %s\n", qPrintable(error));
    return false;
  }
  std::printf("apply: %.1f MB of statements and a 5 MB stored file in a %.1f MB package\n",
              bytes / 1e6, QFileInfo(package).size() / 1e6);
  const QString home = tmp + QStringLiteral("/home");
  const QString roundPackage = tmp + QStringLiteral("/round.mvu");
  return compare(
      "apply", rounds,
      [&](int) {
        QDir(home).removeRecursively();
        for (const char* d : {"Updates", "dataf"}) QDir(home).mkpath(QLatin1String(d));
        copyDocFiles(pristine + QStringLiteral("/DB"), home + QStringLiteral("/DB"));
        QFile::copy(pristine + QStringLiteral("/DB/UserDb.db"),
                    home + QStringLiteral("/DB/UserDb.db"));
        // The window deletes a package it applied on its own.
        QFile::remove(roundPackage);
        QFile::copy(package, roundPackage);
        copyDocFiles(pristine + QStringLiteral("/DB"), cli);
        QFile::copy(tmp + QStringLiteral("/plain.sql"), cli + QStringLiteral("/plain.sql"));
        QFile::copy(tmp + QStringLiteral("/idle.sql"), cli + QStringLiteral("/idle.sql"));
      },
      [&](int) {
        return QStringList{QStringLiteral("--case"), QStringLiteral("apply-ours"), home,
                           roundPackage};
      },
      [&](int) {
        return QStringList{QStringLiteral("--case"), QStringLiteral("apply-floor"), cli};
      });
}

bool extractBench(const QString& tmp, int rounds) {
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
  const QString archive = tmp + QStringLiteral("/big.zip");
  if (!runQuiet(QStringLiteral("zip"),
                {QStringLiteral("-q"), QStringLiteral("-r"), archive, QStringLiteral(".")}, src))
    return false;
  QDir(src).removeRecursively();
  std::printf("extract: %lld MB archive, 20 deflated entries of 13 MB\n",
              static_cast<long long>(QFileInfo(archive).size() / 1000000));
  const QString ours = tmp + QStringLiteral("/zours"), theirs = tmp + QStringLiteral("/zunzip");
  return compare(
      "extract", rounds,
      [&](int) {
        QDir(ours).removeRecursively();
        QDir(theirs).removeRecursively();
      },
      [&](int) {
        return QStringList{QStringLiteral("--case"), QStringLiteral("extract-ours"), archive, ours};
      },
      [&](int) {
        return QStringList{QStringLiteral("--case"), QStringLiteral("extract-floor"), archive,
                           theirs};
      });
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.value(0) == QLatin1String("--case")) {
    const QString which = args.value(1);
    if (which == QLatin1String("apply-ours")) return applyOurs(args.value(2), args.value(3));
    if (which == QLatin1String("apply-floor")) return applyFloor(args.value(2));
    if (which == QLatin1String("extract-ours")) return extractOurs(args.value(2), args.value(3));
    if (which == QLatin1String("extract-floor")) return extractFloor(args.value(2), args.value(3));
    return 2;
  }
  const QString which = args.value(0);
  const int rounds = qMax(5, qEnvironmentVariableIntValue("MRV_BENCH_ROUNDS"));
  QTemporaryDir tmp(QStringLiteral("/tmp/mrv-updates-bench-XXXXXX"));
  bool ok = true;
  if (which.isEmpty() || which == QLatin1String("apply")) ok = applyBench(tmp.path(), rounds) && ok;
  if (which.isEmpty() || which == QLatin1String("extract"))
    ok = extractBench(tmp.path(), rounds) && ok;
  return ok ? 0 : 1;
}
