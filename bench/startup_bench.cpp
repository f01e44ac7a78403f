// Start-up to the main window shown, on a generated database of 50,000 documents and 100,000
// versions, beside a bare Qt program that only opens the same six files and runs one query.
// Both run as child processes, as a user starts them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>

#include "ModStaticOptions.h"
#include "SyntheticGenerator.h"
#include "cDBMul.h"

namespace {

char** g_argv = nullptr;

// A program folder with the generated document files, the shipped user database and pages.
struct World {
  QTemporaryDir home;
  World() {
    QDir root(home.path());
    for (const char* d : {"DB", "HTML", "dataf", "temp", "Updates"}) root.mkpath(QLatin1String(d));
    const QString app = QStringLiteral(MRV_APP_DIR);
    if (!QFile::copy(app + QStringLiteral("/DB/UserDb.db"), home.filePath("DB/UserDb.db")))
      qFatal("no shipped user database in %s", qPrintable(app));
    for (const QString& page : QDir(app + QStringLiteral("/HTML")).entryList(QDir::Files))
      QFile::copy(app + QStringLiteral("/HTML/") + page, home.filePath("HTML/" + page));
    mrv::fixture::GenOptions o;
    o.docs = 50000;
    o.versions = 100000;
    o.articles = 2;
    o.paragraphs = 1;
    o.links = 1;
    QString error;
    if (!mrv::fixture::generateDocumentDatabase(home.filePath("DB/MrvDb.db"), o, &error))
      qFatal("%s", qPrintable(error));
  }
};

World& world() {
  static World w;
  return w;
}

void runChild(benchmark::State& state, const QString& program, const QStringList& args) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("MAROVINTA_HOME"), world().home.path());
  env.insert(QStringLiteral("MAROVINTA_QUIT_AFTER_START"), QStringLiteral("1"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(MRV_APP_DIR));
  for (auto _ : state) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
      state.SkipWithError("the child did not end normally");
      return;
    }
  }
}

void BM_StartUpToMainWindow(benchmark::State& state) {
  runChild(state, QStringLiteral(MRV_APP_DIR "/Marovinta"), {});
}
BENCHMARK(BM_StartUpToMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_BareQtOpeningTheSixFiles(benchmark::State& state) {
  runChild(state, QString::fromLocal8Bit(g_argv[0]), {QStringLiteral("--bare-child")});
}
BENCHMARK(BM_BareQtOpeningTheSixFiles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

void BM_BareQtWindowOpeningTheSixFiles(benchmark::State& state) {
  runChild(state, QString::fromLocal8Bit(g_argv[0]), {QStringLiteral("--bare-window-child")});
}
BENCHMARK(BM_BareQtWindowOpeningTheSixFiles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

// The bare program: an application object, the six files, one query; with a window, also an
// empty main window with a menu bar and one line of text shown, so that it pays for fonts and
// widgets as any windowed program does.
int bareChild(int argc, char** argv, bool withWindow) {
  QApplication app(argc, argv);
  cDBMul db;
  db.OpenDB(qEnvironmentVariable("MAROVINTA_HOME") + QStringLiteral("/DB/MrvDb.db"));
  const auto row = db.GetSingleRow(QStringLiteral("SELECT dv, vtd FROM dv ORDER BY vtd DESC"));
  if (!row) return 1;
  if (!withWindow) return 0;
  QMainWindow window;
  window.menuBar()->addMenu(QStringLiteral("Файл"));
  window.setCentralWidget(new QLabel(row->Items().Item(1).text()));
  window.showMaximized();
  QTimer::singleShot(0, &app, &QCoreApplication::quit);
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--bare-child") == 0) return bareChild(argc, argv, false);
  if (argc > 1 && std::strcmp(argv[1], "--bare-window-child") == 0)
    return bareChild(argc, argv, true);
  g_argv = argv;
  {
    int qargc = 1;
    QCoreApplication app(qargc, argv);
    world();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  return 0;
}
