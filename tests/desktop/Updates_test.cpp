// The update windows walked from the main window: File "Актуализация от файл ..." applies a
// package that the package builder made, File "Актуализация от Интернет" one that a local server
// lists. Each package adds an act of a new State Gazette issue, which only the start page and the
// main window's caption show, so the steps after these find the program as before.
#include <gtest/gtest.h>

#include <QDate>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

#include "Desktop.h"
#include "ModStaticOptions.h"
#include "MsgAnswerer.h"
#include "UpdateServer.h"
#include "WebBrowser.h"
#include "WhenShown.h"
#include "cDBMul.h"
#include "cWindows.h"
#include "clsOptions.h"
#include "frmMDIForm.h"
#include "frmMain.h"
#include "frmUpdatesFromFile.h"
#include "frmUpdatesFromInet.h"
#include "modDateCode.h"

namespace {

const QSize kFromFileTwips(4545, 1440);
const QSize kFromInetTwips(6555, 2625);

QString text(const char* key) { return getOptions().DBProperty(QLatin1String(key)); }

QString lastApplied() {
  return getOptions()
      .DB()
      .GetSingleValue(QStringLiteral("SELECT uti FROM us ORDER BY cdt DESC, id DESC"))
      .toString();
}

// A State Gazette issue that an update brings.
struct Issue {
  int number;
  QDate day;
  QString uti;
  QString code() const { return encodeDate(day.toString(Qt::ISODate)); }
  // How the main window's caption names the issue once the start page has been reloaded.
  QString inCaption() const {
    return QStringLiteral("бр. %1 от %2 г.").arg(number).arg(decodeDate(code(), true));
  }
};

// The package bytes for the issue, continuing the chain of applied updates; empty on failure.
QByteArray buildPackage(const QTemporaryDir& work, const Issue& issue) {
  const QString script = work.filePath(issue.uti + QStringLiteral(".sql"));
  const QString package = work.filePath(issue.uti + QStringLiteral(".mvu"));
  const QString day = issue.code();
  const QString body =
      QStringLiteral("-- mvu chain: %1\n-- mvu update: %2|%3\n")
          .arg(lastApplied(), issue.uti, day) +
      QStringLiteral(
          "INSERT INTO dt (id, tp, tt, st, ar, dt, lvi, tid) SELECT max(id) + 1, 1, "
          "'Закон за обнародването в брой %1', '', '', '%2', 0, 1 FROM dt;\n"
          "INSERT INTO dv (id, dti, dv, vtd, st) SELECT max(id) + 1, (SELECT max(id) FROM dt), "
          "%1, '%2', 'New' FROM dv;\n"
          "UPDATE dt SET lvi = (SELECT max(id) FROM dv) WHERE id = (SELECT max(id) FROM dt);\n")
          .arg(issue.number)
          .arg(day);
  QFile out(script);
  if (!out.open(QIODevice::WriteOnly) || out.write(body.toUtf8()) < 0) return {};
  out.close();
  QProcess pack;
  pack.start(QStringLiteral(MRV_BINARY_DIR "/tools/mvupack"), {package, script});
  if (!pack.waitForFinished(60000) || pack.exitCode() != 0) {
    ADD_FAILURE() << "mvupack: " << pack.readAllStandardError().toStdString();
    return {};
  }
  QFile in(package);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

frmMain* info() { return qobject_cast<frmMain*>(cWindows::find(QStringLiteral("frmMain"))); }

// After an update the start page stands again and names the new issue, and no longer says the
// database is out of date.
void expectStartPageShows(const Issue& issue) {
  Desktop::expectAlive();
  EXPECT_EQ(lastApplied(), issue.uti) << "the update was not recorded";
  ASSERT_NE(info(), nullptr);
  // The page may complete a moment after its load has been reported.
  Desktop::waitFor([&] { return Desktop::main()->windowTitle().contains(issue.inCaption()); });
  EXPECT_TRUE(Desktop::main()->windowTitle().contains(issue.inCaption()))
      << Desktop::main()->windowTitle().toStdString();
  const QString page = info()->wbInfo()->document()->toPlainText();
  EXPECT_TRUE(page.contains(QStringLiteral("Нови документи"))) << "the start page is not shown";
  EXPECT_FALSE(page.contains(QStringLiteral("повече от месец")))
      << "the start page still says the database is out of date";
  EXPECT_FALSE(page.contains(QLatin1Char('['))) << "the start page keeps its markers";
  Desktop::expectInfoFillsAndStaysBehind();
}

// Waits until the update window is the active one (the window manager activates it a moment
// after it shows), then checks what the user sees. Both update windows remove their icon, so of
// the usual checks the program's icon is left out.
void expectUpdateWindowUsable(QWidget* w, QSize twips) {
  EXPECT_TRUE(Desktop::waitActive(w)) << w->metaObject()->className() << " never became active";
  Desktop::settle();
  Desktop::expectShownNormalActive(w);
  Desktop::expectInsideWorkArea(w);
  Desktop::expectNotCovered(w);
  Desktop::expectTextsFit(w);
  Desktop::expectDesignedSize(w, twips);
  EXPECT_TRUE(w->windowIcon().isNull()) << w->metaObject()->className() << " shows an icon";
}

// Opens "Актуализация от Интернет" with the program pointed at the server, runs the steps on
// its window and closes it; false when no window came. The message boxes' texts go to `boxes`.
bool walkFromTheInternet(const UpdateServer& server,
                         const std::function<void(frmUpdatesFromInet*)>& steps,
                         QStringList* boxes) {
  // The program folder of the walk is a copy: its settings may point to the local server.
  const QString shipped = text("UpdateServer");
  getOptions().setDBProperty(QStringLiteral("UpdateServer"), server.base());
  bool walked = false;
  WhenShown::run<frmUpdatesFromInet>([&](frmUpdatesFromInet* w) {
    walked = true;
    steps(w);
    Desktop::click(w->cmdCancel());
    EXPECT_FALSE(w->isVisible()) << "the close button left the window up";
    if (w->isVisible()) w->hide();
  });
  MsgAnswerer answerer;
  Desktop::clickMenu(QStringLiteral("mnuFile"), 1);
  WhenShown::dropAll();
  getOptions().setDBProperty(QStringLiteral("UpdateServer"), shipped);
  *boxes = answerer.texts;
  return walked;
}

TEST(Updates, FromAFileTheChosenPackageIsAppliedWithItsProgress) {
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const Issue issue{901, QDate::currentDate().addDays(-1), QStringLiteral("D-FILE-1")};
  const QByteArray bytes = buildPackage(work, issue);
  ASSERT_FALSE(bytes.isEmpty());
  const QString package = work.filePath(issue.uti + QStringLiteral(".mvu"));

  bool chosen = false;
  WhenShown::run<QFileDialog>([&](QFileDialog* d) {
    chosen = true;
    EXPECT_EQ(d->windowTitle(), text("TXT_UPDATE_FILE_CHOOSEFILE"));
    Desktop::shot("update-file-dialog");
    WhenShown::acceptFile(d, package);
  });
  bool walked = false;
  QList<int> progress;
  WhenShown::run<frmUpdatesFromFile>([&](frmUpdatesFromFile* w) {
    walked = true;
    QObject::connect(w->pb(), &QProgressBar::valueChanged, w, [&progress, w](int v) {
      if (w->isVisible()) progress << v;
    });
    // The work runs once the window is up; it is over when the stop button reads "Close".
    const QString close = QStringLiteral("Затвори");
    EXPECT_TRUE(Desktop::waitFor([w, close] { return w->cmdStop()->text() == close; }))
        << "the update never ended: " << w->lblStatus()->text().toStdString();
    expectUpdateWindowUsable(w, kFromFileTwips);
    EXPECT_EQ(w->lblStatus()->text(), text("TXT_UPDATE_FILE_DONE"));
    EXPECT_EQ(w->pb()->value(), 100);
    EXPECT_EQ(w->lbUpdates()->text(), QStringLiteral("100 %"));
    Desktop::shot("update-from-file");
    Desktop::click(w->cmdStop());
    EXPECT_FALSE(w->isVisible()) << "the close button left the window up";
    if (w->isVisible()) w->hide();
  });
  MsgAnswerer boxes;
  Desktop::clickMenu(QStringLiteral("mnuFile"), 0);
  WhenShown::dropAll();
  EXPECT_TRUE(chosen) << "no file dialog";
  ASSERT_TRUE(walked) << "no update window";
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('\n')).toStdString();
  ASSERT_FALSE(progress.isEmpty()) << "the window showed no progress";
  EXPECT_EQ(progress.last(), 100);
  EXPECT_TRUE(std::is_sorted(progress.cbegin(), progress.cend())) << "the progress went back";
  expectStartPageShows(issue);
  Desktop::shot("updated-from-file");
}

TEST(Updates, FromTheInternetTheListedUpdateIsApplied) {
  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  UpdateServer server;
  ASSERT_TRUE(server.ok()) << "the update server did not start";
  const Issue issue{902, QDate::currentDate(), QStringLiteral("D-INET-1")};
  const QByteArray bytes = buildPackage(work, issue);
  ASSERT_FALSE(bytes.isEmpty());
  server.setPackage(QStringLiteral("1"), bytes);
  server.setList(QStringLiteral("1|%1|%2|%3")
                     .arg(issue.code())
                     .arg(issue.number)
                     .arg(bytes.size())
                     .toLatin1());
  bool applierShown = false;
  QStringList boxes;
  const bool walked = walkFromTheInternet(
      server,
      [&](frmUpdatesFromInet* w) {
        EXPECT_TRUE(Desktop::waitFor([w] { return w->cmdUpdate()->isEnabled(); }))
            << "no update listed: " << w->lblStatus()->text().toStdString();
        ASSERT_EQ(w->lvUpdates()->topLevelItemCount(), 1);
        QTreeWidgetItem* item = w->lvUpdates()->topLevelItem(0);
        EXPECT_TRUE(item->text(0).contains(QStringLiteral("ДВ. %1 от").arg(issue.number)))
            << item->text(0).toStdString();
        expectUpdateWindowUsable(w, kFromInetTwips);
        Desktop::shot("update-from-internet-listed");
        // The applying window comes and goes by itself over this one.
        WhenShown::run<frmUpdatesFromFile>(
            [&](frmUpdatesFromFile* f) { applierShown = f->parentWidget() == w; });
        Desktop::click(w->cmdUpdate());
        EXPECT_EQ(frmUpdatesFromInet::itemIcon(item), 2) << item->text(0).toStdString();
        EXPECT_EQ(w->lblStatus()->text(), text("TXT_UPDATE_INET_ALLSUCCESS"));
        EXPECT_EQ(w->cmdCancel()->text(), text("TXT_UPDATE_INET_CLOSE"));
        expectUpdateWindowUsable(w, kFromInetTwips);
        Desktop::shot("update-from-internet-applied");
      },
      &boxes);
  ASSERT_TRUE(walked) << "no update window";
  EXPECT_TRUE(applierShown) << "the package was not applied in its own window";
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(server.requests().isEmpty()) << "the server was never asked";
  expectStartPageShows(issue);
  Desktop::shot("updated-from-internet");
}

TEST(Updates, FromTheInternetTheDownloadBarsFillAsTheyMove) {
  // 8 MB that flow without a pause: the bars must be on the screen as they stand, not only
  // when the transfer waits. The download is stopped at 60 %; nothing is applied.
  UpdateServer server;
  ASSERT_TRUE(server.ok()) << "the update server did not start";
  const QByteArray big(8 << 20, 'j');
  server.setPackage(QStringLiteral("1"), big);
  server.setList("1|" + encodeDate(QDate::currentDate().toString(Qt::ISODate)).toLatin1() +
                 "|903|" + QByteArray::number(big.size()));
  const QString before = lastApplied();

  QStringList stale;
  int looked = 0;
  QStringList boxes;
  const bool walked = walkFromTheInternet(
      server,
      [&](frmUpdatesFromInet* w) {
        ASSERT_TRUE(Desktop::waitFor([w] { return w->cmdUpdate()->isEnabled(); }))
            << "no update listed: " << w->lblStatus()->text().toStdString();
        Desktop::settle();
        // At 40, 50 and 60 % of each bar: the screen under the bar, at a fifth of its width (well
        // inside the filled part), must show what the bar paints there.
        for (int i = 0; i < 2; ++i) {
          QProgressBar* bar = w->pbUpdates(i);
          QObject::connect(bar, &QProgressBar::valueChanged, w, [&, w, bar, i](int v) {
            if (v != 40 && v != 50 && v != 60) return;
            ++looked;
            const QPoint at(bar->width() / 5, bar->height() / 2);
            const QPoint global = bar->mapToGlobal(at);
            const QImage screen = QGuiApplication::primaryScreen()
                                      ->grabWindow(0, global.x(), global.y(), 1, 1)
                                      .toImage();
            const QImage own = bar->grab().toImage();
            if (screen.pixel(0, 0) != own.pixel(at))
              stale << QStringLiteral("bar %1 at %2 %").arg(i).arg(v);
            // The stop goes in from the event loop, as a user's click does, not from inside
            // setValue.
            if (i == 1 && v == 60)
              QMetaObject::invokeMethod(
                  w, [w] { Desktop::click(w->cmdCancel()); }, Qt::QueuedConnection);
          });
        }
        Desktop::click(w->cmdUpdate());
        Desktop::shot("update-from-internet-stopped");
        EXPECT_EQ(w->lblStatus()->text(), text("TXT_UPDATE_INET_CANCEL"));
      },
      &boxes);
  ASSERT_TRUE(walked) << "no update window";
  EXPECT_EQ(looked, 6) << "the download did not reach the looks";
  EXPECT_TRUE(stale.isEmpty()) << "the screen showed an old bar: "
                               << stale.join(QStringLiteral(", ")).toStdString();
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(lastApplied(), before);
  Desktop::expectAlive();
}

}  // namespace
