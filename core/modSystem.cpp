// Operating-system helpers (see modSystem.h).
#include "modSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>

#include "cStorageInfo.h"
#include "modCommon.h"

namespace {

// Starts other programs without a shell, waits for them for a limited time, and finds out where
// the program and the user's documents lie. SyncShell takes its process from startProcess and at
// the end hands it to letRun, which moves ownership from the unique_ptr to the process object
// itself if the program still runs.
constexpr int kStartWaitMs = 5000;

// A process that outlives the call is left to run; its object goes when it ends.
void letRun(std::unique_ptr<QProcess> process) {
  if (!process || process->state() == QProcess::NotRunning) return;
  // Destroying a running QProcess kills its program, so the object must leave the unique_ptr
  // first. One that has already ended stays there, since its finished signal would not come again.
  QProcess* p = process.release();
  QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
}

}  // namespace

std::unique_ptr<QProcess> startProcess(const QString& commandLine, bool hidden) {
  // Our programs have no window of their own to hide: `hidden` only keeps their output away.
  Q_UNUSED(hidden);
  // Quotes group words: "my tool" -x in this form gives the program my tool and one argument. A
  // blank line gives no tokens and a null answer.
  QStringList args = QProcess::splitCommand(commandLine);
  if (args.isEmpty()) return nullptr;
  const QString program = args.takeFirst();
  auto process = std::make_unique<QProcess>();
  process->setProgram(program);
  process->setArguments(args);
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  process->start();
  if (!process->waitForStarted(kStartWaitMs)) return nullptr;
  return process;
}

bool SyncShell(const QString& commandLine, int timeoutMs, bool waitForInputIdle, bool hidden) {
  std::unique_ptr<QProcess> process = startProcess(commandLine, hidden);
  if (!process) return false;
  // So 0 and 90000 both become 60000, while 250 stays 250. The wait for the start in startProcess
  // comes on top.
  const int limit =
      (timeoutMs <= 0 || timeoutMs > kMaxProcessWaitMs) ? kMaxProcessWaitMs : timeoutMs;
  // There is no "ready for input" signal for another program here: a started one counts as ready.
  if (!waitForInputIdle) {
    QElapsedTimer clock;
    clock.start();
    // Waiting in short slices lets events be handled in between, so windows keep repainting. Event
    // handlers can therefore run before this call returns.
    while (process->state() != QProcess::NotRunning && clock.elapsed() < limit) {
      process->waitForFinished(int(qMin<qint64>(100, limit - clock.elapsed())));
      if (QCoreApplication::instance()) QCoreApplication::processEvents();
    }
  }
  letRun(std::move(process));
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
  return true;
}

bool isNetworkPath(const QString& path) {
  if (path.size() < 2) return false;
  auto isSlash = [](QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); };
  return isSlash(path.at(0)) && isSlash(path.at(1));
}

bool isAppOnCDROM() {
  const QString folder = getAppPath();
  // A network folder is ruled out first, so cStorageInfo is asked only about other paths.
  if (isNetworkPath(folder)) return false;
  return cStorageInfo::programOnCdRom();
}

QString documentsFolder(bool* missing) {
  if (missing) *missing = false;
  // Applied to the documents folder and then to the home folder; the temporary folder is taken
  // without this test.
  const auto usable = [](const QString& f) {
    return !f.isEmpty() && QDir(f).absolutePath() != QDir::rootPath() && QFileInfo(f).isDir();
  };
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!usable(folder)) folder = QDir::homePath();
  if (!usable(folder)) {
    if (missing) *missing = true;
    folder = QDir::tempPath();
  }
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}
