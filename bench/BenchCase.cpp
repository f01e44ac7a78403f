// Fresh-process benchmark cases: peak resident memory from /proc/self/status after clearing it.
#include "BenchCase.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>

// Measures a case in a child process and compares it with a reference in pairs. The parent starts
// the same program again through runFresh; the child constructs a BenchCase just before the work,
// calls report() after it, and one CASE line on standard output carries the figures back. Memory
// counts as growth over the resident size read in the constructor, so earlier set-up is left out.
// The paired figures become medians, and a failed pair sets s_failed, which decides the exit code.
BenchCase::BenchCase() {
  // Writing 5 resets the high-water mark of the resident set (Linux 4.0 and later).
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  // QFile buffers the write, so close() is what hands the 5 to the kernel, and it must come before
  // the case allocates.
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
  clear.close();
  m_baseKb = statusKb("VmRSS:");
  m_clock.start();
}

void BenchCase::report() {
  // Read before the status file, so that the reading is not timed.
  const double ms = double(m_clock.nsecsElapsed()) / 1e6;
  const qint64 peak = statusKb("VmHWM:");
  const qint64 kept = statusKb("VmRSS:");
  // The order and the single spaces are what runFresh splits on: "CASE 12.500 2048 1024" becomes
  // 12.5 ms, 2 MiB peak and 1 MiB kept.
  std::printf("CASE %.3f %lld %lld\n", ms, static_cast<long long>(peak - m_baseKb),
              static_cast<long long>(kept - m_baseKb));
  std::fflush(stdout);
}

qint64 BenchCase::statusKb(const char* field) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  // For "VmRSS:   1234 kB" the rest after the field is trimmed and cut at the first space, giving
  // 1234.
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
  // Ten minutes at most; a child that cannot start also ends here, with ok still false.
  if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    std::fprintf(stderr, "case failed: %s\n", qPrintable(arguments.join(u' ')));
    return f;
  }
  for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
    if (line.startsWith("CASE ")) {
      const QList<QByteArray> parts = line.split(' ');
      f.ms = parts.value(1).toDouble();
      f.peakMiB = parts.value(2).toDouble() / 1024.0;
      f.keptMiB = parts.value(3).toDouble() / 1024.0;
      f.ok = true;
    }
  if (!f.ok) std::fprintf(stderr, "case reported nothing: %s\n", qPrintable(arguments.join(u' ')));
  return f;
}

// Sorts its own copy: {3, 1, 2} gives 2, and {4, 1, 3, 2} gives the mean of 2 and 3, 2.5.
double BenchCase::median(QList<double> values) {
  if (values.isEmpty()) return 0;
  std::sort(values.begin(), values.end());
  const qsizetype n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool BenchCase::comparePrint(const QString& label, const QStringList& arguments, int pairs,
                             const QString& floorCase) {
  // Ratios are the medians of each pair's ratio, so that the load of a shared machine, which
  // changes slowly, weighs on both sides of a ratio alike.
  QList<double> oursMs, oursPeak, oursKept, floorMs, floorPeak, floorKept, rMs, rPeak, rKept;
  const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  for (int i = 0; i < pairs; ++i) {
    // Ours must run first: document_bench's window case leaves the page size that its floor reads.
    const Figures o = runFresh(arguments + QStringList{QStringLiteral("ours")});
    const Figures f = runFresh(arguments + QStringList{floorCase});
    if (!o.ok || !f.ok) {
      std::printf("%-16s FAILED: the %s case did not run\n", qPrintable(label),
                  !o.ok ? "ours" : qPrintable(floorCase));
      std::fflush(stdout);
      s_failed = true;
      return false;
    }
    oursMs << o.ms;
    oursPeak << o.peakMiB;
    oursKept << o.keptMiB;
    floorMs << f.ms;
    floorPeak << f.peakMiB;
    floorKept << f.keptMiB;
    rMs << ratio(o.ms, f.ms);
    rPeak << ratio(o.peakMiB, f.peakMiB);
    rKept << ratio(o.keptMiB, f.keptMiB);
  }
  // The ratio can differ from the quotient of the printed medians: ours 10, 20, 30 against 10, 10,
  // 40 prints 20 / 10 but a ratio of 1.
  std::printf(
      "%-16s time %8.1f / %8.1f ms = %4.2f | peak %7.1f / %7.1f MiB = %4.2f"
      " | kept %7.1f / %7.1f MiB = %4.2f\n",
      qPrintable(label), median(oursMs), median(floorMs), median(rMs), median(oursPeak),
      median(floorPeak), median(rPeak), median(oursKept), median(floorKept), median(rKept));
  std::fflush(stdout);
  return true;
}

bool BenchCase::printPairs(const QString& label, const QList<double>& oursMs,
                           const QList<double>& floorMs) {
  QList<double> ratios;
  // Times beyond the shorter list add no ratio but still count in their own median.
  for (qsizetype i = 0; i < oursMs.size() && i < floorMs.size(); ++i) {
    if (oursMs[i] < 0 || floorMs[i] < 0) {
      std::printf("%-16s FAILED: the %s case did not run\n", qPrintable(label),
                  oursMs[i] < 0 ? "ours" : "floor");
      std::fflush(stdout);
      s_failed = true;
      return false;
    }
    ratios << (floorMs[i] > 0 ? oursMs[i] / floorMs[i] : 0.0);
  }
  std::printf("%-16s time %8.1f / %8.1f ms = %4.2f\n", qPrintable(label), median(oursMs),
              median(floorMs), median(ratios));
  std::fflush(stdout);
  return true;
}

BenchRuntimeFolder::BenchRuntimeFolder() {
  // The folder is for its owner alone, as Qt expects of a runtime folder; children inherit the
  // variable, so this object must exist before they start.
  QFile::setPermissions(m_dir.path(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
    qputenv("XDG_RUNTIME_DIR", m_dir.path().toUtf8());
}
