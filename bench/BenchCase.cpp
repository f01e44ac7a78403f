// Fresh-process benchmark cases: peak resident memory from /proc/self/status after clearing it.
#include "BenchCase.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>

BenchCase::BenchCase() {
  // Writing 5 resets the high-water mark of the resident set (Linux 4.0 and later).
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
  clear.close();
  m_baseKb = statusKb("VmRSS:");
  m_clock.start();
}

void BenchCase::report() {
  const double ms = double(m_clock.nsecsElapsed()) / 1e6;
  const qint64 peak = statusKb("VmHWM:");
  std::printf("CASE %.3f %lld\n", ms, static_cast<long long>(peak - m_baseKb));
  std::fflush(stdout);
}

qint64 BenchCase::statusKb(const char* field) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(field))
      return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

BenchCase::Figures BenchCase::runFresh(const QStringList& arguments) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(QCoreApplication::applicationFilePath(), arguments);
  Figures f;
  if (!p.waitForFinished(600000) || p.exitCode() != 0) {
    std::fprintf(stderr, "case failed: %s\n", qPrintable(arguments.join(u' ')));
    return f;
  }
  for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
    if (line.startsWith("CASE ")) {
      const QList<QByteArray> parts = line.split(' ');
      f.ms = parts.value(1).toDouble();
      f.peakMiB = parts.value(2).toDouble() / 1024.0;
    }
  return f;
}

double BenchCase::median(QList<double> values) {
  if (values.isEmpty()) return 0;
  std::sort(values.begin(), values.end());
  const qsizetype n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BenchCase::comparePrint(const QString& label, const QStringList& arguments, int pairs) {
  QList<double> oursMs, oursMiB, floorMs, floorMiB;
  for (int i = 0; i < pairs; ++i) {
    const Figures o = runFresh(arguments + QStringList{QStringLiteral("ours")});
    const Figures f = runFresh(arguments + QStringList{QStringLiteral("floor")});
    oursMs << o.ms;
    oursMiB << o.peakMiB;
    floorMs << f.ms;
    floorMiB << f.peakMiB;
  }
  const double om = median(oursMs), fm = median(floorMs);
  const double oMiB = median(oursMiB), fMiB = median(floorMiB);
  std::printf(
      "%-16s time %9.1f ms  floor %9.1f ms  ratio %5.2f | peak %8.1f MiB  floor %8.1f MiB"
      "  ratio %5.2f\n",
      qPrintable(label), om, fm, fm > 0 ? om / fm : 0.0, oMiB, fMiB, fMiB > 0 ? oMiB / fMiB : 0.0);
  std::fflush(stdout);
}
