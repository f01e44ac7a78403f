// The desktop suite's start: a program folder of its own, then the program's real start; once
// the program is idle in its own event loop the steps run, and the program's end ends the suite.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include "IMainForm.h"

int marovintaMain(int argc, char* argv[]);

namespace {

int gResult = 1;
bool gStarted = false;
bool gRan = false;

// The staged program folder of the build, copied so the walk changes none of its files.
bool stageProgramFolder(const QString& to) {
  const QString from = QStringLiteral(MRV_APP_DIR);
  for (const char* sub : {"DB", "HTML", "dataf", "temp", "Updates"}) {
    const QString src = from + QLatin1Char('/') + QLatin1String(sub);
    const QString dst = to + QLatin1Char('/') + QLatin1String(sub);
    if (!QDir().mkpath(dst)) return false;
    QDirIterator it(src, QDir::Files);
    while (it.hasNext()) {
      const QString f = it.next();
      if (!QFile::copy(f, dst + QLatin1Char('/') + it.fileName())) return false;
    }
  }
  return QFile::exists(to + QStringLiteral("/DB/UserDb.db"));
}

void runSteps() {
  gRan = true;
  gResult = RUN_ALL_TESTS();
  // A walk that stopped early leaves the program running: end it.
  if (IMainForm* m = gMainForm()) {
    if (QWidget* w = m->window()) w->close();
  }
  QCoreApplication::exit(0);
}

// The steps begin when the program first waits in its own loop with no modal window up: start-up
// has then ended, whatever its order of events was.
void armSteps() {
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                   qApp, [] {
                     if (gStarted || QThread::currentThread()->loopLevel() != 1) return;
                     if (QApplication::activeModalWidget() || !gMainForm()) return;
                     gStarted = true;
                     QMetaObject::invokeMethod(qApp, runSteps, Qt::QueuedConnection);
                   });
}

void onApplication() { QMetaObject::invokeMethod(qApp, armSteps, Qt::QueuedConnection); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(onApplication)

int main(int argc, char* argv[]) {
  ::testing::InitGoogleTest(&argc, argv);
  QTemporaryDir home;
  if (!home.isValid() || !stageProgramFolder(home.path())) {
    fprintf(stderr, "the program folder could not be staged from %s\n", MRV_APP_DIR);
    return 1;
  }
  qputenv("MAROVINTA_HOME", home.path().toUtf8());
  const int code = marovintaMain(argc, argv);
  if (!gRan) {
    fprintf(stderr, "the program ended (%d) before the walk could start\n", code);
    return 1;
  }
  return gResult;
}
