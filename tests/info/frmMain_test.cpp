// The info window inside the real main window on offscreen Qt: the start-up failures that end
// the program, the splitter's restore and drag range, stored-file paths, the start page, the
// window's size in the work area and the caption timer of a document being built.
#include "frmMain.h"

#include <QFile>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "MainWinFixture.h"
#include "MainWinLoader.h"
#include "WebBrowser.h"
#include "cSingleInstance.h"
#include "cWindowTypes.h"
#include "cWindows.h"
#include "frmDocument.h"
#include "frmMDIForm.h"
#include "modMain.h"

namespace {

const QString kFatalStart = QStringLiteral(
    "Проблем при стартирането на Маровинтра 6\r\n"
    "Възможно е програмата да е била затворена неправилно. \r\n"
    "Моля рестартирайте компютъра си.\r\nГрешка # 9\r\n");

QString settingRow(const QString& key, const QString& value) {
  return QStringLiteral(
             "DELETE FROM Settings WHERE Key='%1';"
             "INSERT INTO Settings (Key, Value) VALUES ('%1', '%2');")
      .arg(key, value);
}

class InfoWindowTest : public MainWinFixture {
 protected:
  void SetUp() override {
    MainWinFixture::SetUp();
    gMDIClosed = false;
    cWindowTypes::add(QStringLiteral("frmMain"), [] { return new frmMain; });
    // What start-up does for the program folder.
    WebBrowser::setRootFolder(home.path());
  }
  void TearDown() override {
    MainWinLoader::unload(main);
    MainWinFixture::TearDown();
  }
  frmMDIForm::LoadResult load() {
    return MainWinLoader::load(main, QStringLiteral("mrv-info-test"));
  }
  frmMain* info() const { return dynamic_cast<frmMain*>(gInfoForm()); }
  // The next info window the main window makes is also kept in `window`.
  static void catchWindow(QPointer<frmMain>& window) {
    cWindowTypes::add(QStringLiteral("frmMain"), [&window] {
      auto* w = new frmMain;
      window = w;
      return w;
    });
  }
  // A loaded main window on the usual fixture, with these user settings added.
  void loadWith(const QString& userSql) {
    buildDocs(
        QStringLiteral("INSERT INTO bf (id, tid, nm, fn, tp) VALUES "
                       "(5, 1, 'zakon.pdf', 'x.doc', 'f'), (6, 1, 'a', 'obrazec.rtf', 'd'),"
                       "(7, 1, '/../../etc/passwd', '', 'f'),"
                       "(8, 1, 'a', '..\\..\\..\\x.rtf', 'd'), (9, 1, 'a', 'sub\\b.rtf', 'd');"));
    buildUser(QStringLiteral("UPDATE Settings SET Value='1' WHERE Key='ShowEvents';") + userSql);
    ASSERT_EQ(load(), frmMDIForm::Loaded);
    ASSERT_TRUE(info());
    main->show();
    main->sizeInfoWindow();
    QCoreApplication::processEvents();
  }

  QPointer<frmMDIForm> main;
};

}  // namespace

TEST_F(InfoWindowTest, StartUpThatCannotShowAnythingEndsAtOnceWithError9) {
  struct Case {
    const char* name;
    bool withIssue;
    int brokenFile;  // -1: all six files are databases
  } cases[] = {
      {"dv table empty", false, -1},
      {"file 0 is not a database", true, 0},
      {"file 4 is not a database", true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetOptionsForTesting();
    gMDIClosed = false;
    buildDocs(QString(), c.withIssue);
    buildUser();
    if (c.brokenFile >= 0) {
      QFile f(gDBPath + QString::number(c.brokenFile));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(QByteArray(4096, 'x'));
    }
    MsgAnswerer ok;
    QPointer<frmMain> window;
    catchWindow(window);
    EXPECT_NE(load(), frmMDIForm::Loaded);
    ASSERT_EQ(ok.texts.size(), 1) << ok.texts.join('|').toStdString();
    EXPECT_EQ(ok.titles.value(0), "Критична грешка");
    EXPECT_TRUE(ok.texts.value(0).startsWith("Проблем при стартирането"));
    EXPECT_TRUE(ok.texts.value(0).contains("Грешка # 9"));
    // No retry: the sequence ran once.
    if (window) {
      EXPECT_EQ(window->loadRuns(), 1);
    }
    // The main window unloaded, which ends the program.
    EXPECT_TRUE(gMDIClosed);
    EXPECT_TRUE(!main || !main->isVisible());
    delete main.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(InfoWindowTest, AStepThatKeepsFailingRunsSevenTimesThenEndsWithItsError) {
  // Without the calendar table the reminder count cannot be read.
  buildDocs(QStringLiteral("DROP TABLE tc;"));
  buildUser(QStringLiteral("UPDATE Settings SET Value='' WHERE Key='ShowEvents';"));
  MsgAnswerer ok;
  QPointer<frmMain> window;
  catchWindow(window);
  EXPECT_NE(load(), frmMDIForm::Loaded);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->loadRuns(), 7);
  ASSERT_EQ(ok.texts.size(), 1) << ok.texts.join('|').toStdString();
  EXPECT_TRUE(ok.texts.value(0).contains("Грешка # 9"));
  EXPECT_TRUE(gMDIClosed);
}

TEST_F(InfoWindowTest, StoredSplitterPositionIsRestoredOnlyWhenNumeric) {
  struct Case {
    QString stored;
    int bar;
  } cases[] = {{"", 200}, {"abc", 200}, {"12px", 200}, {"150", 150}, {"600", 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    resetOptionsForTesting();
    delete main.data();
    loadWith(settingRow("OPT_WinSplit", c.stored));
    frmMain* w = info();
    EXPECT_EQ(w->Frame1()->x(), c.bar);
    if (c.bar == 200) {
      EXPECT_EQ(w->wbInfo()->x(), 199);
    } else {
      EXPECT_EQ(w->TabStrip1()->width(), c.bar);
      EXPECT_EQ(w->tvCats()->width(), c.bar - 8);
      EXPECT_EQ(w->wbInfo()->x(), c.bar + w->Frame1()->width());
      EXPECT_EQ(w->wbInfo()->x() + w->wbInfo()->width(), w->width());
    }
  }
}

TEST_F(InfoWindowTest, SplitterDragKeepsToItsRangeButOneMoveMayCrossIt) {
  loadWith(settingRow("OPT_WinSplit", "80"));
  frmMain* w = info();
  QFrame* bar = w->Frame1();
  ASSERT_EQ(bar->x(), 80);
  // Without a press nothing moves.
  w->splitMove(30);
  EXPECT_EQ(bar->x(), 80);

  struct Step {
    int x, bar;
  } steps[] = {
      {-8, 80},   // below the range: leftwards is refused
      {12, 90},   // rightwards is applied
      {12, 100},  // into the range
      {-48, 50},  // inside the range one move may carry it past 100
      {-10, 50},  // and from there only rightwards counts
  };
  QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(2, 10));
  for (const Step& s : steps) {
    w->splitMove(s.x);
    EXPECT_EQ(bar->x(), s.bar) << "move to " << s.x;
    EXPECT_EQ(w->TabStrip1()->width(), bar->x());
    EXPECT_EQ(w->wbInfo()->x(), bar->x() + bar->width());
    EXPECT_EQ(w->wbInfo()->x() + w->wbInfo()->width(), w->width());
  }
  QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(2, 10));
  w->splitMove(40);
  EXPECT_EQ(bar->x(), 50);

  // Above the range only leftwards moves apply.
  w->splitPress(2);
  w->splitMove(452);
  ASSERT_EQ(bar->x(), 500);
  w->splitMove(20);
  EXPECT_EQ(bar->x(), 500);
  w->splitMove(-8);
  EXPECT_EQ(bar->x(), 490);
  w->splitRelease();

  // Closing stores the bar's place.
  ASSERT_TRUE(w->close());
  EXPECT_EQ(text("OPT_WinSplit"), "490");
}

TEST_F(InfoWindowTest, StoredFilePathsStayInTheFilesFolder) {
  loadWith(QString());
  const QString dataf = home.path() + QStringLiteral("/dataf/");
  struct Case {
    qint32 id;
    QString path;
  } cases[] = {
      {5, dataf + "5zakon.pdf"},    // tp "f": the name
      {6, dataf + "6obrazec.rtf"},  // otherwise the file name
      {9, dataf + "9sub/b.rtf"},    // a backslash is the separator
      {7, ""},                      // climbs out of the folder
      {8, ""},                      // climbs out of the folder
      {99, ""},                     // no such row
  };
  for (const Case& c : cases) {
    EXPECT_EQ(info()->getOutOfDB(c.id).toStdString(), c.path.toStdString()) << c.id;
  }
}

TEST_F(InfoWindowTest, StartPageShowsNoMarkersAsText) {
  loadWith(QString());
  frmMain* w = info();
  EXPECT_EQ(w->treeTag(), "info");
  EXPECT_TRUE(w->infoPageLoaded());
  EXPECT_EQ(w->windowTitle(), text("TXT_MAIN_TITLE"));
  const QString shown = w->wbInfo()->document()->toPlainText();
  EXPECT_TRUE(shown.contains("Изберете категория вляво")) << shown.toStdString() << "\n"
                                                          << w->wbInfo()->bodyHtml().toStdString();
  for (const char* marker : {"[startexp]", "[endexp]", "[new]", "[myfont]"})
    EXPECT_FALSE(shown.contains(QLatin1String(marker), Qt::CaseInsensitive)) << marker;
}

TEST_F(InfoWindowTest, FillsTheWorkAreaAndLaysOutItsControls) {
  loadWith(QString());
  main->show();
  main->sizeInfoWindow();
  QCoreApplication::processEvents();
  frmMain* w = info();
  QMdiSubWindow* sub = main->infoSubWindow();
  ASSERT_TRUE(sub);
  const QRect area = main->mdiArea()->contentsRect();
  EXPECT_EQ(sub->geometry(), QRect(QPoint(0, 0), area.size()));
  // The work area lies between the toolbar and the status bar.
  EXPECT_EQ(sub->height(), main->height() - main->menuBar()->height() - main->Toolbar1()->height() -
                               main->statusBar()->height());
  EXPECT_EQ(w->size(), sub->contentsRect().size());

  const int W = w->width();
  const int H = w->height();
  EXPECT_EQ(w->wbInfo()->width(), W - w->tvCats()->width() - 12);
  EXPECT_EQ(w->wbInfo()->height(), H - w->TabStrip1()->y() - 22);
  EXPECT_EQ(w->TabStrip1()->height(), H - w->TabStrip1()->y() - 15);
  EXPECT_EQ(w->Frame1()->height(), w->TabStrip1()->height());
  EXPECT_EQ(w->Frame1()->x(), w->TabStrip1()->width());

  // A smaller main window gives a smaller info window, laid out again.
  main->showNormal();
  main->resize(800, 600);
  QCoreApplication::processEvents();
  main->sizeInfoWindow();
  EXPECT_EQ(sub->size(), main->mdiArea()->contentsRect().size());
  EXPECT_EQ(w->wbInfo()->height(), w->height() - w->TabStrip1()->y() - 22);
}

TEST_F(InfoWindowTest, Timer1CountsDotsOnTheActiveDocumentWindowOnly) {
  loadWith(QString());
  main->show();
  QApplication::setActiveWindow(main.data());
  ASSERT_TRUE(QTest::qWaitForWindowActive(main.data()));
  auto* other = new frmDocument;
  cWindows::add(other);
  main->addChild(other)->show();
  other->setWindowTitle("Друг");
  auto* building = new frmDocument;
  cWindows::add(building);
  QMdiSubWindow* sub = main->addChild(building);
  sub->show();
  main->mdiArea()->setActiveSubWindow(sub);
  building->setWindowTitle("Закон Зареждане.");

  frmMain* w = info();
  auto* timer = w->findChild<QTimer*>(QStringLiteral("Timer1"));
  ASSERT_TRUE(timer);
  EXPECT_FALSE(w->timer1());
  w->setTimer1(true);
  EXPECT_TRUE(w->timer1());
  QSignalSpy ticks(timer, &QTimer::timeout);
  QStringList captions;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(ticks.wait(5000));
    captions << building->windowTitle();
  }
  w->setTimer1(false);
  EXPECT_FALSE(w->timer1());
  EXPECT_EQ(captions, QStringList({"Закон Зареждане..", "Закон Зареждане...", "Закон Зареждане.",
                                   "Закон Зареждане.."}));
  EXPECT_EQ(other->windowTitle(), "Друг");
}
