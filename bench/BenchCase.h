// Measuring one case of a benchmark in a process of its own: the time and the peak memory above
// what the process held before the case, so the allocator's earlier cases hide nothing.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

class BenchCase {
 public:
  struct Figures {
    double ms = 0;
    double peakMiB = 0;  // peak resident memory above the process before the case
    double keptMiB = 0;  // resident memory above it when the case reports, its result alive
    bool ok = false;     // the case ended normally and reported
  };

  // In the child: forgets the peak so far and starts the clock.
  BenchCase();
  // In the child: prints the figures of the case for the parent to read.
  void report();

  // Runs this program again with `arguments` and reads the figures it reports.
  static Figures runFresh(const QStringList& arguments);
  // Runs `arguments` with "ours" and with `floorCase` appended, `pairs` times each in turn, and
  // prints one line of medians and ratios; a case that fails is named and no ratio printed.
  // Returns whether every case ran.
  static bool comparePrint(const QString& label, const QStringList& arguments, int pairs,
                           const QString& floorCase = QStringLiteral("floor"));
  // Prints one line of the medians of times measured by the caller in pairs, and of their
  // ratios; a negative time is a failed case, named instead.
  static bool printPairs(const QString& label, const QList<double>& oursMs,
                         const QList<double>& floorMs);
  // The bench's exit code: non-zero once any case has failed.
  static int exitCode() { return s_failed ? 1 : 0; }

 private:
  static qint64 statusKb(const char* field);
  static double median(QList<double> values);

  static inline bool s_failed = false;
  qint64 m_baseKb = 0;
  QElapsedTimer m_clock;
};

// A private runtime folder for the children, which Qt asks for, while the parent runs; kept
// only where the environment names none.
class BenchRuntimeFolder {
 public:
  BenchRuntimeFolder();

 private:
  QTemporaryDir m_dir;
};
