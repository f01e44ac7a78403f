// Start-up to the main window shown and idle, on generated databases of 5,000 and 50,000
// documents (two versions each), beside a bare Qt program that opens the same six files, runs
// one query and shows a main window. Both run as child processes, as a user starts them, in
// interleaved pairs. Arguments: document counts.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "BenchCase.h"
#include "SyntheticGenerator.h"
#include "cDBMul.h"

namespace {

constexpr int kPairs = 7;

// A program folder with the generated document files, the shipped user database and pages.
void makeHome(const QString& home, int docs) {
  QDir root(home);
  for (const char* d : {"DB", "HTML", "dataf", "temp", "Updates"}) root.mkpath(QLatin1String(d));
  const QString app = QStringLiteral(MRV_APP_DIR);
  if (!QFile::copy(app + QStringLiteral("/DB/UserDb.db"), home + QStringLiteral("/DB/UserDb.db")))
    qFatal("no shipped user database in %s", qPrintable(app));
  for (const QString& page : QDir(app + QStringLiteral("/HTML")).entryList(QDir::Files))
    QFile::copy(app + QStringLiteral("/HTML/") + page, home + QStringLiteral("/HTML/") + page);
  mrv::fixture::GenOptions o;
  o.docs = docs;
  o.versions = 2 * docs;
  o.articles = 2;
  o.paragraphs = 1;
  o.links = 1;
  QString error;
  if (!mrv::fixture::generateDocumentDatabase(home + QStringLiteral("/DB/MrvDb.db"), o, &error))
    qFatal("%s", qPrintable(error));
}

// The wall time of one child from its start to the line it writes when its event loop is first
// idle, or -1 when it does not end normally.
double runChild(const QString& home, const QString& program, const QStringList& args) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("MAROVINTA_HOME"), home);
  env.insert(QStringLiteral("MAROVINTA_QUIT_AFTER_START"), QStringLiteral("1"));
  if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(MRV_APP_DIR));
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QElapsedTimer clock;
  clock.start();
  p.start(program, args);
  double idleMs = -1;
  QByteArray out;
  while (idleMs < 0 && p.waitForReadyRead(120000)) {
    out += p.readAllStandardOutput();
    if (out.contains("idle\n")) idleMs = double(clock.nsecsElapsed()) / 1e6;
  }
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 ||
      idleMs < 0) {
    std::fprintf(stderr, "case failed: %s %s\n", qPrintable(program), qPrintable(args.join(u' ')));
    return -1;
  }
  return idleMs;
}

// The bare program: an application object, the six files, one query, and an empty main window
// with a menu bar and one line of text shown, so that it pays for fonts and widgets as any
// windowed program does; it says so and ends when its event loop is first idle, as the program
// does.
int bareChild(int argc, char** argv) {
  QApplication app(argc, argv);
  cDBMul db;
  db.OpenDB(qEnvironmentVariable("MAROVINTA_HOME") + QStringLiteral("/DB/MrvDb.db"));
  const auto row = db.GetSingleRow(QStringLiteral("SELECT dv, vtd FROM dv ORDER BY vtd DESC"));
  if (!row) return 1;
  QMainWindow window;
  window.menuBar()->addMenu(QStringLiteral("Файл"));
  window.setCentralWidget(new QLabel(row->Items().Item(1).text()));
  window.showMaximized();
  QTimer::singleShot(0, &app, [] {
    std::fputs("idle\n", stdout);
    std::fflush(stdout);
    QCoreApplication::quit();
  });
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--bare-window-child") == 0) return bareChild(argc, argv);
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.value(0) == QLatin1String("--make")) {
    makeHome(args.value(1), args.value(2).toInt());
    return 0;
  }
  QList<int> sizes;
  for (const QString& a : args) sizes << a.toInt();
  if (sizes.isEmpty()) sizes = {5000, 50000};
  std::printf(
      "start-up to the main window idle / a bare Qt window opening the same six files, median of "
      "%d interleaved pairs of child processes\n",
      kPairs);
  for (int docs : sizes) {
    QTemporaryDir home;
    makeHome(home.path(), docs);
    QList<double> ours, floor;
    for (int i = 0; i < kPairs; ++i) {
      ours << runChild(home.path(), QStringLiteral(MRV_APP_DIR "/Marovinta"), {});
      floor << runChild(home.path(), app.applicationFilePath(),
                        {QStringLiteral("--bare-window-child")});
    }
    BenchCase::printPairs(QStringLiteral("start %1 docs").arg(docs), ours, floor);
  }
  return BenchCase::exitCode();
}
