// Both File items of the running main window on the sample database: each opens its update
// window, applies a package that the mvupack tool built, and afterwards the watched-articles
// check runs. The automatic check at start opens the Internet window too.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "../mainwin/MainWinFixture.h"
#include "../mainwin/MainWinLoader.h"
#include "UpdateServer.h"
#include "UpdateTestTools.h"
#include "WatchedChanges.h"
#include "cDBMul.h"
#include "frmUpdatesFromFile.h"
#include "frmUpdatesFromInet.h"
#include "registerUpdateWindowTypes.h"

namespace {

// Drives the real main window over a private copy of the sample database. Menu calls block while
// their update window is open, so a test arms whenModal first, then triggers the menu item, and
// checks the database and the checks counter once the call has returned.
class MainWinUpdatesTest : public MainWinFixture {
 protected:
  void SetUp() override {
    MainWinFixture::SetUp();
    if (HasFatalFailure()) return;
    // The tests rewrite dt, so they work on copies. QFile::copy refuses to overwrite, so the
    // assertion also fails if one of these files is already in the home's DB folder.
    for (const char* f : {"MrvDb.db0", "MrvDb.db1", "MrvDb.db2", "MrvDb.db3", "MrvDb.db4",
                          "MrvDb.db5", "UserDb.db"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(MRV_APP_DIR "/DB/") + QLatin1String(f),
                              home.filePath(QStringLiteral("DB/")) + QLatin1String(f)));
    QDir(home.path()).mkpath(QStringLiteral("Updates"));
    registerUpdateWindowTypes();
    setWatchedChangesCheck([this] { ++checks; });
    ASSERT_EQ(MainWinLoader::load(main, QStringLiteral("upd")), frmMDIForm::Loaded);
  }
  void TearDown() override {
    // The hook captures this fixture and the chooser may capture locals of the test body, so both
    // are dropped before the window and the fixture go away.
    setWatchedChangesCheck(nullptr);
    frmUpdatesFromFile::setFileChooserForTesting(nullptr);
    MainWinLoader::unload(main);
    MainWinFixture::TearDown();
  }

  // A package built by the tool from a script text that continues the sample's last update.
  QString toolPackage(const QByteArray& uti, const QByteArray& title) {
    const QString last =
        getOptions()
            .DB()
            .GetSingleValue(QStringLiteral("SELECT uti FROM us ORDER BY cdt DESC, id DESC"))
            .toString();
    const QString text =
        home.filePath(QStringLiteral("s_") + QString::fromLatin1(uti) + QStringLiteral(".sql"));
    writeAll(text, "-- mvu chain: " + last.toUtf8() + "\n-- mvu update: " + uti +
                       "|c2z00\n"
                       "UPDATE dt SET tt='" +
                       title + "' WHERE id=(SELECT min(id) FROM dt);\n");
    const QString out = home.filePath(QString::fromLatin1(uti) + QStringLiteral(".mvu"));
    EXPECT_EQ(run(QStringLiteral(MRV_BINARY_DIR "/tools/mvupack"), {out, text}, home.path()), 0);
    return out;
  }

  // Reads the same row that toolPackage's script updates, the one with the lowest id in dt.
  QString firstTitle() {
    return getOptions()
        .DB()
        .GetSingleValue(QStringLiteral("SELECT tt FROM dt WHERE id=(SELECT min(id) FROM dt)"))
        .toString();
  }

  // Calls `step` with the modal window of type T once `ready` holds for it.
  template <class T>
  void whenModal(std::function<bool(T*)> ready, std::function<void(T*)> step) {
    auto* poll = new QTimer(main);
    auto* started = new QElapsedTimer;
    started->start();
    // The timeout lambda holds only a raw pointer to the clock, so the clock lives exactly as long
    // as the timer, which main deletes if nothing else does.
    QObject::connect(poll, &QTimer::destroyed, [started] { delete started; });
    QObject::connect(poll, &QTimer::timeout, [poll, ready, step, started] {
      auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
      // A window that never gets ready must not hold the test forever.
      if (started->elapsed() > 60000 && QApplication::activeModalWidget()) {
        ADD_FAILURE() << "the update window never got ready";
        poll->stop();
        QApplication::activeModalWidget()->hide();
        return;
      }
      if (!w || !w->isVisible() || !ready(w)) return;
      // Stopped before step runs: step may process events, and another tick would then enter it a
      // second time. deleteLater is used because this lambda and its captures belong to the
      // timer's connection.
      poll->stop();
      poll->deleteLater();
      step(w);
    });
    poll->start(10);
  }

  QPointer<frmMDIForm> main;
  int checks = 0;
};

}  // namespace

TEST_F(MainWinUpdatesTest, FileItemZeroAppliesAPickedPackage) {
  const QString package = toolPackage("T1", "Обновено от файл");
  frmUpdatesFromFile::setFileChooserForTesting([&](QWidget*, const QString&) { return package; });
  bool closed = false;
  whenModal<frmUpdatesFromFile>(
      [](frmUpdatesFromFile* w) { return w->cmdStop()->text() == QStringLiteral("Затвори"); },
      [&](frmUpdatesFromFile* w) {
        closed = true;
        QTest::mouseClick(w->cmdStop(), Qt::LeftButton);
      });
  main->mnuFile_Click(0);
  // Without this, a menu item that returned without opening a window would be noticed only through
  // its missing effects.
  EXPECT_TRUE(closed);
  EXPECT_EQ(firstTitle(), QStringLiteral("Обновено от файл"));
  EXPECT_EQ(checks, 1);
}

TEST_F(MainWinUpdatesTest, FileItemOneAndTheCheckAtStartApplyTheServersUpdates) {
  UpdateServer server;
  ASSERT_TRUE(server.ok());
  getOptions().setDBProperty(QStringLiteral("ListUpdatesPage"),
                             server.base() + QStringLiteral("/start/listupdates.php?luid=[LUID]"));
  getOptions().setDBProperty(QStringLiteral("GetUpdatePage"),
                             server.base() + QStringLiteral("/start/getupdate.php?uid=[UID]"));
  const QByteArray package = readAll(toolPackage("T2", "Обновено от Интернет"));
  server.setPackage(QStringLiteral("7"), package);
  // The first field repeats the id the package was registered under, 7, and the last is its real
  // size in bytes, taken from the built file.
  server.setList("7|c28yi|33|" + QByteArray::number(package.size()));
  const auto applyAndClose = [](frmUpdatesFromInet* w) {
    QTest::mouseClick(w->cmdUpdate(), Qt::LeftButton);
    QTest::mouseClick(w->cmdCancel(), Qt::LeftButton);
  };
  whenModal<frmUpdatesFromInet>([](frmUpdatesFromInet* w) { return w->cmdUpdate()->isEnabled(); },
                                applyAndClose);
  main->mnuFile_Click(1);
  EXPECT_EQ(firstTitle(), QStringLiteral("Обновено от Интернет"));
  EXPECT_EQ(checks, 1);

  // With automatic updates on, the check at start opens the same window; nothing new is listed.
  server.setList("NO");
  getOptions().setDBProperty(QStringLiteral("AutomaticUpdates"), QStringLiteral("1"));
  bool listed = false;
  whenModal<frmUpdatesFromInet>(
      [](frmUpdatesFromInet* w) { return w->lvUpdates()->topLevelItemCount() > 0; },
      [&](frmUpdatesFromInet* w) {
        listed = true;
        QTest::keyClick(w, Qt::Key_Escape);
        QTest::keyClick(w, Qt::Key_Escape);
      });
  // The counter still holds 1 from the menu item, so reaching 2 shows that the check runs after
  // this window too, although no package was applied.
  main->AutomaticInternetUpdates();
  EXPECT_TRUE(listed);
  EXPECT_EQ(checks, 2);
}
